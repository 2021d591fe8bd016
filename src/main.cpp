#include "Application.h"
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
    ock::CreateOtherWindows();
    return app.exec();
}
