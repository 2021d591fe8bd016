// Starting and stopping the whole program inside a test: the seven windows in
// the order the program creates them, and the lesson state back at its start.
#pragma once

#include "AChHUnit.h"
#include "AHUnit.h"
#include "EnterDeltaUnit.h"
#include "EnterFdUnit.h"
#include "EnterSignalUnit.h"
#include "ErrorUnit.h"
#include "MainUnit.h"

#include <initializer_list>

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

inline void StopProgram()
{
    using namespace ock;
    for (QWidget* w : std::initializer_list<QWidget*>{ErrorForm, AHForm, AChHForm, EnterDeltaForm, EnterFdForm,
                                                      EnterSignalForm, MainForm})
        delete w;
    MainForm = nullptr;
    EnterSignalForm = nullptr;
    EnterFdForm = nullptr;
    EnterDeltaForm = nullptr;
    AChHForm = nullptr;
    AHForm = nullptr;
    ErrorForm = nullptr;
    delete Signal;
    Signal = nullptr;
}

} // namespace ocktest
