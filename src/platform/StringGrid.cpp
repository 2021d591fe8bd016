// SPDX-License-Identifier: GPL-3.0-or-later
#include "StringGrid.h"

#include "Errors.h"
#include "Graphics.h"

#include <QHeaderView>

#include <algorithm>

namespace ock {

// Keeps text by column and row in two stores. Cells inside the table's current size are items
// created on first write, and cells beyond it live in the hidden_ hash. SetCell and Cell choose
// the store from the size at the moment of the call, and text does not move across when the size
// changes, so the grid needs its size before it is filled.
TStringGrid::TStringGrid(QWidget* parent) : QTableWidget(parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    // A cell too narrow for its text shows what fits, cut at the edge, without an ellipsis.
    setTextElideMode(Qt::ElideNone);
    setWordWrap(false);
    // Display only: disabled cells keep the ordinary text colour.
    QPalette pal = palette();
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor::fromRgb(clWindowText));
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor::fromRgb(clWindowText));
    setPalette(pal);
}

void TStringGrid::SetCell(int column, int row, const QString& text)
{
    if (column < 0 || row < 0)
        throw ERangeError(QStringLiteral("Grid index out of range"));
    // With 7 rows, row 6 is the last to become an item; row 7 goes to hidden_, replacing what was
    // stored there.
    if (column >= columnCount() || row >= rowCount()) {
        hidden_.insert({column, row}, text);
        return;
    }
    QTableWidgetItem* cell = item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem();
        cell->setFlags(Qt::ItemIsEnabled);
        // The header colour is decided once, when the item is created, so SetFixed has to come
        // before the first write to a header cell.
        if (column < fixedCols_ || row < fixedRows_)
            cell->setBackground(QColor::fromRgb(clBtnFace));
        // The table owns the item from here on. Qt takes row before column, the reverse of this
        // class.
        setItem(row, column, cell);
    }
    cell->setText(text);
}

QString TStringGrid::Cell(int column, int row) const
{
    if (column >= columnCount() || row >= rowCount())
        return hidden_.value({column, row});
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

void TStringGrid::ClearRows(int first)
{
    // takeItem hands ownership back, hence the delete; a cell never written yields null, which
    // delete ignores.
    for (int row = std::max(first, 0); row < rowCount(); ++row)
        for (int column = 0; column < columnCount(); ++column)
            delete takeItem(row, column);
    // Keys are {column, row}, so second is the row. With first = 1 the header row 0 survives in
    // both stores.
    hidden_.removeIf([first](const auto& cell) { return cell.key().second >= first; });
}

void TStringGrid::SetFixed(int columns, int rows)
{
    fixedCols_ = columns;
    fixedRows_ = rows;
}

} // namespace ock
