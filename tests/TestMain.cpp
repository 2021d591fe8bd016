// Runs the suite on Qt's offscreen platform, with one application object.
#include "Dialogs.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A box left unhandled by a test would block the run; record it as a failure instead.
    ock::SetBoxHook([](ock::TBoxKind, const QString& text) {
        ADD_FAILURE() << "unexpected box: " << text.toStdString();
    });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
