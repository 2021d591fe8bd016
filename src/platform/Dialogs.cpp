// SPDX-License-Identifier: GPL-3.0-or-later
#include "Dialogs.h"

#include "Dialog.h"
#include "Placement.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>

namespace ock {

namespace {

TBoxHook boxHook;
TQuestionHook questionHook;

// A word of a box's text longer than this is cut in its middle, and the whole
// text after this many characters: a quoted answer or file may be of any length,
// and a box must stay on the screen with its OK button.
constexpr qsizetype MaxBoxWord = 80;
constexpr qsizetype MaxBoxText = 1000;

// The program's boxes: centred over the main window once their text is laid
// out, and with a close box only, since a minimized modal box would leave every
// window of the program blocked with nothing on screen to answer. A box
// belongs to the window it comes from, so that no click can bring that window
// above it.
class TMessageBox : public QMessageBox {
public:
    TMessageBox(Icon icon, const QString& text, StandardButtons buttons = Ok)
        : QMessageBox(icon, ApplicationTitle(), BoxShownText(text), buttons, OwnerWindow())
    {
        setTextFormat(Qt::PlainText);
        setWindowFlags(DialogBorder);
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
        CentreOverMainWindow(*this);
    }
};

// Without a window manager nobody gives the keyboard back to the window a
// box came from once it closes, and on some compositors it goes to whichever
// window was clicked last: the student's next keys would be lost.
void GiveKeyboardBack(QWidget* owner)
{
    if (owner && owner->isVisible()) {
        owner->activateWindow();
        if (QWidget* focus = owner->focusWidget())
            focus->setFocus(Qt::ActiveWindowFocusReason);
    }
}

int ExecBox(TMessageBox& box)
{
    const QPointer<QWidget> owner = box.parentWidget();
    const int result = box.exec();
    GiveKeyboardBack(owner);
    return result;
}

void ShowBox(QMessageBox::Icon icon, const QString& text)
{
    TMessageBox box(icon, text);
    ExecBox(box);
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

bool AskYesNo(const QString& text)
{
    if (questionHook)
        return questionHook(text);
    if (boxHook) {
        boxHook(TBoxKind::Question, text);
        return false;
    }
    TMessageBox box(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No);
    // In Russian whatever translations the machine has.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return ExecBox(box) == QMessageBox::Yes;
}

void SetBoxHook(TBoxHook hook) { boxHook = std::move(hook); }

void SetQuestionHook(TQuestionHook hook) { questionHook = std::move(hook); }

} // namespace ock
