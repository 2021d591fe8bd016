// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the suite on Qt's offscreen platform, with one application object.
#include "Application.h"
#include "Dialogs.h"
#include "TestSupport.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ock::InitApplication();
    // What the program remembers (the student's name) goes here, never into
    // the user's own settings.
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    // A box left unhandled by a test would block the run; record it as a failure instead.
    ocktest::InstallFailingBoxHook();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
