#include "Dialog.h"

#include "Dialogs.h"
#include "Image.h"

#include <QKeyEvent>
#include <QShowEvent>

namespace ock {

TDialog::TDialog(QWidget* parent) : QDialog(parent) {}

void TDialog::SetDesign(int clientWidth, int clientHeight, int screenLeft, int screenTop, bool minimizeButton)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint;
    if (minimizeButton)
        flags |= Qt::WindowMinimizeButtonHint;
    setWindowFlags(flags);
    setFixedSize(clientWidth, clientHeight);
    move(screenLeft, screenTop);
}

void TDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous() && OnShow)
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

void LoadFormPicture(TImage& image, const QString& name, bool decodeNow)
{
    image.LoadBuiltInPicture(QStringLiteral(":/forms/") + name, decodeNow);
}

} // namespace ock
