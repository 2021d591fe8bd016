// SPDX-License-Identifier: GPL-3.0-or-later
// The lab's start-up, window for window as the program itself starts, ending at
// the first complete frame of the main window (page 1).
#include "Application.h"
#include "Dialogs.h"
#include "FirstPaint.h"
#include "MainUnit.h"
#include "Screen.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    ock::InitApplication();
    // The screen the lab is made for, so no resolution warning holds up the
    // start; any other box would block a headless run, so it ends the run.
    ock::SetScreenWidthOverride(640);
    ock::SetBoxHook([](ock::TBoxKind, const QString& text) {
        std::fprintf(stderr, "box at start-up: %s\n", text.toUtf8().constData());
        std::_Exit(3);
    });
    ock::MainForm = new ock::TMainForm();
    ockbench::TFirstPaintExit probe(ock::MainForm);
    ock::MainForm->showMaximized();
    ock::CreateOtherWindows();
    return app.exec();
}
