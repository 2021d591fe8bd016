#include "AChHUnit.h"
#include "AHUnit.h"
#include "Application.h"
#include "EnterDeltaUnit.h"
#include "EnterFdUnit.h"
#include "EnterSignalUnit.h"
#include "ErrorUnit.h"
#include "MainUnit.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    ock::InitApplication();
    // The main window shows itself, maximized, as part of its creation: its
    // FormShow runs before the parameter windows exist.
    ock::MainForm = new ock::TMainForm();
    ock::MainForm->showMaximized();
    ock::EnterSignalForm = new ock::TEnterSignalForm();
    ock::EnterFdForm = new ock::TEnterFdForm();
    ock::EnterDeltaForm = new ock::TEnterDeltaForm();
    ock::AChHForm = new ock::TAChHForm();
    ock::AHForm = new ock::TAHForm();
    ock::ErrorForm = new ock::TErrorForm();
    return app.exec();
}
