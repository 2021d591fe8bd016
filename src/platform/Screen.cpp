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
// While this holds a value, ScreenWidth returns it without asking Qt for a screen; passing nullopt
// to the setter brings back the measured width.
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
    // geometry() is in device-independent pixels: 1280 wide at a ratio of 1.5 gives 1920.
    return screen ? int(std::lround(screen->geometry().width() * screen->devicePixelRatio())) : 0;
}

void SetScreenWidthOverride(std::optional<int> width) { widthOverride = width; }

int WholeZoom()
{
    if (qgetenv("OCKLAB_ZOOM") == "1")
        return 1;
    // A variable that is set but empty counts here too, unlike in DropUnusableScaleFactor.
    for (const char* chosen : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING",
                               "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_USE_PHYSICAL_DPI"})
        if (qEnvironmentVariableIsSet(chosen))
            return 1;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? WholeZoomFor(screen->availableGeometry(), screen->devicePixelRatio()) : 1;
}

std::optional<QString> DropUnusableScaleFactor()
{
    // Empty is as good as unset, to Qt as well.
    const QByteArray value = qgetenv("QT_SCALE_FACTOR");
    if (value.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double factor = value.toDouble(&ok);
    if (ok && std::isfinite(factor) && factor >= 0.5 && factor <= 8)
        return std::nullopt;
    qunsetenv("QT_SCALE_FACTOR");
    return QStringLiteral("Масштаб окон QT_SCALE_FACTOR=%1 не подходит: нужно число от 0,5 до 8. "
                          "Программа показана без него.")
        .arg(QString::fromLocal8Bit(value));
}

int WholeZoomFor(const QRect& available, double platformScale)
{
    if (platformScale != 1.0)
        return 1;
    // The frame is not scaled, so its room comes off before dividing. 1920x1080 gives min(1904 /
    // 640, 1032 / 461) = 2; at 1366x768 the height allows only 1.
    const int zoom = std::min((available.width() - FrameRoomWidth) / MainWidth,
                              (available.height() - FrameRoomHeight) / MainHeight);
    // An area too small for the window gives 0 or less, which also becomes 1.
    return zoom >= 2 ? zoom : 1;
}

} // namespace ock
