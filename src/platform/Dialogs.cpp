#include "Dialogs.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

namespace ock {

namespace {

TBoxHook boxHook;

void CentreOnScreen(QMessageBox& box)
{
    box.adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        box.move(area.center() - box.rect().center());
    }
}

void ShowBox(QMessageBox::Icon icon, const QString& text)
{
    QMessageBox box(icon, ApplicationTitle(), text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    CentreOnScreen(box);
    box.exec();
}

} // namespace

QString ApplicationTitle()
{
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    return name;
}

void ShowMessage(const QString& text)
{
    if (boxHook) {
        boxHook(TBoxKind::Message, text);
        return;
    }
    ShowBox(QMessageBox::NoIcon, text);
}

QString ErrorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back().isLetterOrNumber())
        return message + u'.';
    return message;
}

void ShowErrorBox(const QString& message)
{
    const QString text = ErrorBoxText(message);
    if (boxHook) {
        boxHook(TBoxKind::Error, text);
        return;
    }
    ShowBox(QMessageBox::Critical, text);
}

void SetBoxHook(TBoxHook hook)
{
    boxHook = std::move(hook);
}

} // namespace ock
