// SPDX-License-Identifier: GPL-3.0-or-later
// Starting and stopping the whole program inside a test: the seven windows in
// the order the program creates them, and the lesson state back at its start.
#pragma once

#include "MainUnit.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace ocktest {

// Lesson state as at program start, then the windows as main() creates them
// (the main window shows itself first, so its FormShow runs before the others exist).
inline void StartProgram()
{
    using namespace ock;
    PageNumber = QuestionNumber = Answer = 0;
    Score = 0;
    MainForm = new TMainForm();
    MainForm->show();
    CreateOtherWindows();
}

inline void StopProgram() { ock::DestroyWindows(); }

// Runs the steps on the next modal window to open; the steps close it.
inline void WhenModalOpens(std::function<void()> steps)
{
    QTimer::singleShot(0, [steps] {
        ASSERT_NE(QApplication::activeModalWidget(), nullptr);
        steps();
    });
}

} // namespace ocktest
