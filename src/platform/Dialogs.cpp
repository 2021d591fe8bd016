#include "Dialogs.h"

#include "Dialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>

namespace ock {

namespace {

TBoxHook boxHook;

// The program's boxes: centred on the screen once their text is laid out, and
// with a close box only, since a minimized modal box would leave every window
// of the program blocked with nothing on screen to answer.
class TMessageBox : public QMessageBox {
public:
    TMessageBox(Icon icon, const QString& text) : QMessageBox(icon, ApplicationTitle(), text, Ok)
    {
        setTextFormat(Qt::PlainText);
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                       | Qt::WindowCloseButtonHint);
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QMessageBox::changeEvent(event);
        KeepModalWindowShown(*this, *event);
    }

    void showEvent(QShowEvent* event) override
    {
        // QMessageBox sizes itself to its wrapped text only here, after any earlier move.
        QMessageBox::showEvent(event);
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        // The frame is not known before the window manager maps the box; the
        // frame of a window already on screen is the best guess of it.
        QMargins frame;
        if (const QWidget* shown = QApplication::activeWindow())
            frame = QMargins(shown->geometry().left() - shown->frameGeometry().left(),
                             shown->geometry().top() - shown->frameGeometry().top(),
                             shown->frameGeometry().right() - shown->geometry().right(),
                             shown->frameGeometry().bottom() - shown->geometry().bottom());
        const QSize outer = size().grownBy(frame);
        const QRect area = screen->geometry();
        const QPoint corner(area.left() + (area.width() - outer.width()) / 2,
                            area.top() + (area.height() - outer.height()) / 2);
        // Said of the client area outright: a move() at this point places the
        // frame on some platforms and the client area on others.
        setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), size()));
    }
};

void ShowBox(QMessageBox::Icon icon, const QString& text)
{
    TMessageBox box(icon, text);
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
