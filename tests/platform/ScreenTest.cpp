// SPDX-License-Identifier: GPL-3.0-or-later
#include "Screen.h"
#include "QtPrinters.h"

#include <QRect>
#include <gtest/gtest.h>

using namespace ock;

TEST(WholeZoom, IsTheLargestWholeFactorAtWhichTheLabAndAFrameFit)
{
    // Available areas as desktops leave them: full screens, and screens less a panel.
    const struct {
        QRect area;
        double scale;
        int zoom;
    } cases[] = {
        {{0, 0, 640, 480}, 1.0, 1},
        {{0, 0, 1024, 768}, 1.0, 1},
        {{0, 0, 1366, 768}, 1.0, 1},
        {{0, 0, 1280, 1024}, 1.0, 1},
        {{0, 0, 1920, 1080}, 1.0, 2},
        {{0, 32, 1920, 1016}, 1.0, 2},
        {{0, 0, 1600, 900}, 1.0, 1},
        {{0, 0, 2560, 1440}, 1.0, 3},
        {{0, 0, 2560, 1400}, 1.0, 2},
        {{0, 0, 3840, 2160}, 1.0, 4},
        {{0, 0, 1296, 969}, 1.0, 1},
        {{0, 0, 1295, 970}, 1.0, 1},
        {{0, 0, 1296, 970}, 1.0, 2},
        // A scale the user set on the platform wins.
        {{0, 0, 1920, 1080}, 2.0, 1},
        {{0, 0, 3840, 2160}, 1.5, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WholeZoomFor(c.area, c.scale), c.zoom)
            << c.area.width() << "x" << c.area.height() << " at " << c.scale;
}
