// SPDX-License-Identifier: GPL-3.0-or-later
// A one-line edit field with the two habits the lesson's windows rely on: it
// selects its whole text whenever it gets the focus from the keyboard or the
// program, and it reports when the focus leaves it for another control of its
// own window (not when the window merely loses activation).
#pragma once

#include <QLineEdit>

namespace ock {

class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget* parent = nullptr);

signals:
    // Emitted synchronously while the focus moves on, so a handler may put it back.
    void Exit();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The field had the focus when its window lost activation (to a box, or
    // another program): coming back is not a new entry, so the selection stays.
    bool returning_ = false;
};

} // namespace ock
