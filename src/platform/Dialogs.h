// SPDX-License-Identifier: GPL-3.0-or-later
// The program's message box, the standard error box, and the guard that every
// event handler runs under.
#pragma once

#include "Errors.h"

#include <QString>
#include <exception>
#include <functional>

namespace ock {

// The program file's name without folder and without everything from its first full stop.
QString ApplicationTitle();

// What a box shows of a text: a word longer than fits a box is cut in its
// middle with an ellipsis, a very long text at its end.
QString BoxShownText(const QString& text);

// Modal, centred on the screen, the text, OK, no icon, titled ApplicationTitle().
void ShowMessage(const QString& text);

// The text the error box shows: a full stop is added when it ends in a letter or digit.
QString ErrorBoxText(const QString& message);
// Modal error box: error icon, the text, OK.
void ShowErrorBox(const QString& message);

// Modal question box, centred like the others: the text, «Да» and «Нет».
// True when the student answers «Да»; closing the box is «Нет».
bool AskYesNo(const QString& text);

// Headless runs and tests route the boxes here instead of showing them. A
// question routed to the box hook is answered «Нет»; a question hook, when
// set, answers it instead.
enum class TBoxKind { Message, Error, Question };
using TBoxHook = std::function<void(TBoxKind kind, const QString& shownText)>;
void SetBoxHook(TBoxHook hook);
using TQuestionHook = std::function<bool(const QString& shownText)>;
void SetQuestionHook(TQuestionHook hook);

// Runs an event handler; an error ends it at that step and is reported in the
// error box, and the program goes on. The one place that catches.
template <class F> void Guarded(F&& handler)
{
    try {
        handler();
    } catch (const EError& e) {
        ShowErrorBox(e.Message());
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromLocal8Bit(e.what()));
    }
}

} // namespace ock
