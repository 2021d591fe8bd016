#include "Screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace ock {

namespace {
std::optional<int> widthOverride;
}

int ScreenWidth()
{
    if (widthOverride)
        return *widthOverride;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

void SetScreenWidthOverride(std::optional<int> width)
{
    widthOverride = width;
}

} // namespace ock
