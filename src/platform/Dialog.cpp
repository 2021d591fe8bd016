// SPDX-License-Identifier: GPL-3.0-or-later
#include "Dialog.h"

#include "Dialogs.h"
#include "Image.h"
#include "Placement.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

namespace ock {

TDialog::TDialog(QWidget* parent) : QDialog(parent) { }

void TDialog::SetDesign(int clientWidth, int clientHeight, int screenLeft, int screenTop)
{
    setWindowFlags(DialogBorder);
    setFixedSize(clientWidth, clientHeight);
    stored_ = QPoint(screenLeft, screenTop);
    move(stored_);
    for (QPushButton* button : findChildren<QPushButton*>())
        button->installEventFilter(this);
}

void TDialog::StoreAndCloseBy(QAbstractButton* button, QWidget* field, std::function<bool()> inRange,
                              std::function<void()> store)
{
    connect(button, &QAbstractButton::clicked, this, [this, field, inRange, store] {
        if (field->hasFocus())
            return;
        bool refused = false;
        Guarded([&] {
            refused = !inRange();
            if (!refused)
                store();
        });
        if (!refused)
            accept();
    });
}

void TDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    PlaceOverMainWindow(*this, stored_);
    if (OnShow)
        Guarded(OnShow);
}

void TDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    KeepModalWindowShown(*this, *event);
}

void KeepModalWindowShown(QWidget& window, const QEvent& event)
{
    if (event.type() != QEvent::WindowStateChange || !window.isModal() || !window.isMinimized())
        return;
    // After the window manager has finished minimizing, or it undoes the undo.
    QTimer::singleShot(0, &window, [w = &window] {
        if (!w->isVisible() || !w->isMinimized())
            return;
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        w->show();
        w->raise();
        w->activateWindow();
    });
}

bool TDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A real press first moves the focus to the button. When a field's check
    // refused that move (its box came and went in between), the press is not
    // carried out, and the button must not be left drawn pressed either.
    if (event->type() == QEvent::MouseButtonPress && event->spontaneous()) {
        auto* button = static_cast<QPushButton*>(watched);
        if ((button->focusPolicy() & Qt::ClickFocus) && focusWidget() != button)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void LoadFormPicture(TImage& image, const QString& name, bool decodeNow)
{
    image.LoadBuiltInPicture(QStringLiteral(":/forms/") + name, decodeNow);
}

} // namespace ock
