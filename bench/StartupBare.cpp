// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the start-up figure: a Qt Widgets program that shows one empty
// maximized window.
#include "FirstPaint.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    ockbench::TFirstPaintExit probe(&window);
    window.showMaximized();
    return app.exec();
}
