// SPDX-License-Identifier: GPL-3.0-or-later
#include "Screen.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace ock {

namespace {
std::optional<int> widthOverride;

// The lab's own size.
constexpr int MainWidth = 640;
constexpr int MainHeight = 461;
} // namespace

int ScreenWidth()
{
    if (widthOverride)
        return *widthOverride;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? int(std::lround(screen->geometry().width() * screen->devicePixelRatio())) : 0;
}

void SetScreenWidthOverride(std::optional<int> width) { widthOverride = width; }

int WholeZoom()
{
    if (qgetenv("OCKLAB_ZOOM") == "1")
        return 1;
    for (const char* chosen : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING",
                               "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_USE_PHYSICAL_DPI"})
        if (qEnvironmentVariableIsSet(chosen))
            return 1;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? WholeZoomFor(screen->availableGeometry(), screen->devicePixelRatio()) : 1;
}

int WholeZoomFor(const QRect& available, double platformScale)
{
    if (platformScale != 1.0)
        return 1;
    const int zoom = std::min((available.width() - FrameRoomWidth) / MainWidth,
                              (available.height() - FrameRoomHeight) / MainHeight);
    return zoom >= 2 ? zoom : 1;
}

} // namespace ock
