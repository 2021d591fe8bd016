// SPDX-License-Identifier: GPL-3.0-or-later
#include "Dialogs.h"

#include "Dialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>

namespace ock {

namespace {

TBoxHook boxHook;

// A word of a box's text longer than this is cut in its middle, and the whole
// text after this many characters: a quoted answer or file may be of any length,
// and a box must stay on the screen with its OK button.
constexpr qsizetype MaxBoxWord = 80;
constexpr qsizetype MaxBoxText = 1000;

// The program's boxes: centred on the screen once their text is laid out, and
// with a close box only, since a minimized modal box would leave every window
// of the program blocked with nothing on screen to answer.
class TMessageBox : public QMessageBox {
public:
    TMessageBox(Icon icon, const QString& text) : QMessageBox(icon, ApplicationTitle(), BoxShownText(text), Ok)
    {
        setTextFormat(Qt::PlainText);
        setWindowFlags(DialogBorder);
        awaitFrame_.setInterval(20);
        // Until the box has stood centred in its own frame for a fifth of a
        // second, or for a second and a half: a window manager may still be
        // placing a box it has just mapped, and overrule a move asked meanwhile.
        connect(&awaitFrame_, &QTimer::timeout, this, [this] {
            const QMargins frame = FrameOf(*this);
            framedPolls_ = !frame.isNull() && Centre(frame) ? framedPolls_ + 1 : 0;
            if (framedPolls_ >= 10 || ++framePolls_ >= 75)
                awaitFrame_.stop();
        });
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
        // The frame is not known before the window manager maps the box; the
        // frame of a window already on screen is the best guess of it.
        const QWidget* shown = QApplication::activeWindow();
        Centre(shown ? FrameOf(*shown) : QMargins());
        // The first box of a run has nothing to guess from: it takes its own
        // frame into account as soon as the window manager has put one round it.
        if (!shown)
            awaitFrame_.start();
    }

private:
    static QMargins FrameOf(const QWidget& window)
    {
        const QRect inner = window.geometry();
        const QRect outer = window.frameGeometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                        outer.bottom() - inner.bottom());
    }

    // True when the box already stood there.
    bool Centre(const QMargins& frame)
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            return true;
        const QSize outer = size().grownBy(frame);
        const QRect area = screen->geometry();
        // Centred, and wholly on the screen's free area where the box fits
        // there; where it does not, its top left corner stays in sight.
        const QRect free = screen->availableGeometry();
        QPoint corner(area.left() + (area.width() - outer.width()) / 2,
                      area.top() + (area.height() - outer.height()) / 2);
        corner.setX(std::max(free.left(), std::min(corner.x(), free.right() + 1 - outer.width())));
        corner.setY(std::max(free.top(), std::min(corner.y(), free.bottom() + 1 - outer.height())));
        // Said of the client area outright: a move() at this point places the
        // frame on some platforms and the client area on others.
        const QRect place(corner + QPoint(frame.left(), frame.top()), size());
        if (place == geometry())
            return true;
        setGeometry(place);
        return false;
    }

    QTimer awaitFrame_;
    int framePolls_ = 0;
    int framedPolls_ = 0;
};

void ShowBox(QMessageBox::Icon icon, const QString& text)
{
    TMessageBox box(icon, text);
    box.exec();
}

} // namespace

QString BoxShownText(const QString& text)
{
    static const QChar ellipsis(0x2026);
    QString shown;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !text[end].isSpace())
            ++end;
        const QStringView word = QStringView(text).mid(start, end - start);
        if (word.size() > MaxBoxWord) {
            const qsizetype half = (MaxBoxWord - 1) / 2;
            QStringView head = word.left(half);
            QStringView tail = word.right(MaxBoxWord - 1 - half);
            // A surrogate pair is kept whole or left out whole.
            if (head.back().isHighSurrogate())
                head.chop(1);
            if (tail.front().isLowSurrogate())
                tail = tail.mid(1);
            shown += head;
            shown += ellipsis;
            shown += tail;
        } else {
            shown += word;
        }
        while (end < text.size() && text[end].isSpace())
            shown += text[end++];
        start = end;
    }
    if (shown.size() > MaxBoxText) {
        shown.truncate(MaxBoxText - 1);
        if (shown.back().isHighSurrogate())
            shown.chop(1);
        shown += ellipsis;
    }
    return shown;
}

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

void SetBoxHook(TBoxHook hook) { boxHook = std::move(hook); }

} // namespace ock
