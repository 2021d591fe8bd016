// SPDX-License-Identifier: GPL-3.0-or-later
// Starting and stopping the whole program inside a test: the seven windows in
// the order the program creates them, and the lesson state back at its start.
#pragma once

#include "MainUnit.h"
#include "Screen.h"

#include <QApplication>
#include <QDir>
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

// The program as a student starts it: in the real lesson folder, on a screen
// 640 pixels wide. Stopped, and the working folder given back, on leaving.
class TLessonRun {
public:
    TLessonRun()
    {
        EXPECT_TRUE(QDir::setCurrent(QStringLiteral(OCK_SOURCE_DIR "/lesson")));
        ock::SetScreenWidthOverride(640);
        StartProgram();
    }
    ~TLessonRun()
    {
        StopProgram();
        ock::SetScreenWidthOverride(std::nullopt);
        QDir::setCurrent(saved_);
    }
    TLessonRun(const TLessonRun&) = delete;
    TLessonRun& operator=(const TLessonRun&) = delete;

private:
    QString saved_ = QDir::currentPath();
};

// Runs the steps on the next modal window to open; the steps close it.
inline void WhenModalOpens(std::function<void()> steps)
{
    QTimer::singleShot(0, [steps] {
        ASSERT_NE(QApplication::activeModalWidget(), nullptr);
        steps();
    });
}

} // namespace ocktest
