// SPDX-License-Identifier: GPL-3.0-or-later
// An up-down spinner bound to an edit field. Each step reads the field (when it
// holds an integer), moves one increment within Min..Max without wrapping,
// writes the position back into the field as decimal text, and then reports
// the click. The field stays a free text field: what is typed is not clamped.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace ock {

class TUpDown : public QWidget {
    Q_OBJECT
public:
    explicit TUpDown(QWidget* parent = nullptr);

    void SetAssociate(QLineEdit* edit);
    void SetRange(int min, int max);
    int Position() const { return position_; }
    void SetPosition(int position);

    void StepUp() { Step(+1); }
    void StepDown() { Step(-1); }

signals:
    void Click(bool up);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Step(int direction);

    QLineEdit* edit_ = nullptr;
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
};

} // namespace ock
