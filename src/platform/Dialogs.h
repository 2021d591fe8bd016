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

// Headless runs and tests route the boxes here instead of showing them.
enum class TBoxKind { Message, Error };
using TBoxHook = std::function<void(TBoxKind kind, const QString& shownText)>;
void SetBoxHook(TBoxHook hook);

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
