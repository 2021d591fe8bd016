// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"
#include "Dialogs.h"
#include "MainUnit.h"
#include "Screen.h"

#include <QApplication>

#include <memory>

int main(int argc, char* argv[])
{
    const std::optional<QString> scaleWarning = ock::DropUnusableScaleFactor();
    auto app = std::make_unique<QApplication>(argc, argv);
    // Laid out for 640 x 480, the lab is a patch in a corner of today's screens.
    // Qt takes its scale factor only when the application object is made, and
    // the screen is known only after that: so, on a screen that holds the lab
    // at twice its size or more, the application object is made again at the
    // largest whole factor, which keeps every plot's pixels square and crisp.
    if (const int zoom = ock::WholeZoom(); zoom > 1) {
        app.reset();
        qputenv("QT_SCALE_FACTOR", QByteArray::number(zoom));
        app = std::make_unique<QApplication>(argc, argv);
    }
    // Where the student's name is remembered between runs.
    QCoreApplication::setOrganizationName(QStringLiteral("ocklab"));
    QCoreApplication::setApplicationName(QStringLiteral("ocklab"));
    ock::InitApplication();
    if (scaleWarning)
        ock::ShowMessage(*scaleWarning);
    // The main window shows itself as part of its creation: its FormShow runs
    // before the parameter windows exist. It is not maximized: a compositor
    // may refuse a fixed-size window that asks for a size it cannot take, and
    // it fills a 640 x 480 screen of itself.
    ock::MainForm = new ock::TMainForm();
    ock::MainForm->show();
    ock::CreateOtherWindows();
    return app->exec();
}
