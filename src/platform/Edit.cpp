// SPDX-License-Identifier: GPL-3.0-or-later
#include "Edit.h"

#include <QFocusEvent>
#include <QShowEvent>

namespace ock {

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) { }

void TEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    const bool activation = event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
    // Under a window manager the focus a window gives its field as it opens
    // arrives only when the window is activated; that is still a new entry.
    if (event->reason() != Qt::MouseFocusReason && !(activation && returning_))
        selectAll();
    returning_ = false;
}

void TEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) {
        returning_ = true;
        return;
    }
    emit Exit();
}

void TEdit::showEvent(QShowEvent* event)
{
    QLineEdit::showEvent(event);
    // A window shown again by the program is entered anew, whatever focus its
    // field had when it was hidden.
    if (!event->spontaneous())
        returning_ = false;
}

} // namespace ock
