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

// A scale Qt cannot use is taken out before the application object sees it,
// with one warning; a usable one, and none, are left to Qt.
TEST(ScaleFactor, OneThatCannotBeUsedIsDroppedWithAWarning)
{
    const QByteArray saved = qgetenv("QT_SCALE_FACTOR");
    const bool wasSet = qEnvironmentVariableIsSet("QT_SCALE_FACTOR");
    for (const char* unusable : {"0", "-1", "nan", "inf", "-inf", "1000", "0.49", "8.01", "1e400", "two", "2x"}) {
        SCOPED_TRACE(unusable);
        qputenv("QT_SCALE_FACTOR", unusable);
        const std::optional<QString> warning = DropUnusableScaleFactor();
        ASSERT_TRUE(warning.has_value());
        EXPECT_TRUE(warning->contains(QStringLiteral("QT_SCALE_FACTOR=") + QString::fromLatin1(unusable)));
        EXPECT_TRUE(warning->contains(QStringLiteral("от 0,5 до 8")));
        EXPECT_FALSE(qEnvironmentVariableIsSet("QT_SCALE_FACTOR"));
    }
    for (const char* usable : {"0.5", "1", "1.25", " 2", "8"}) {
        SCOPED_TRACE(usable);
        qputenv("QT_SCALE_FACTOR", usable);
        EXPECT_EQ(DropUnusableScaleFactor(), std::nullopt);
        EXPECT_EQ(qgetenv("QT_SCALE_FACTOR"), QByteArray(usable));
    }
    qunsetenv("QT_SCALE_FACTOR");
    EXPECT_EQ(DropUnusableScaleFactor(), std::nullopt);
    EXPECT_FALSE(qEnvironmentVariableIsSet("QT_SCALE_FACTOR"));
    if (wasSet)
        qputenv("QT_SCALE_FACTOR", saved);
}
