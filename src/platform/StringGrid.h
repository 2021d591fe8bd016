// SPDX-License-Identifier: GPL-3.0-or-later
// A display-only table addressed by column, then row. Cells beyond the rows the
// control shows are still stored, as the code filling it may write them.
#pragma once

#include <QHash>
#include <QPair>
#include <QString>
#include <QTableWidget>

namespace ock {

class TStringGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit TStringGrid(QWidget* parent = nullptr);

    void SetCell(int column, int row, const QString& text);
    QString Cell(int column, int row) const;
    // Empties every row from `first` on, shown or not, as a grid never written has them.
    void ClearRows(int first);

    // The first FixedCols columns and FixedRows rows are header cells.
    void SetFixed(int columns, int rows);

private:
    QHash<QPair<int, int>, QString> hidden_; // cells outside rowCount x columnCount
    int fixedCols_ = 1;
    int fixedRows_ = 1;
};

} // namespace ock
