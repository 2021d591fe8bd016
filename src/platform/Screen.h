// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

class QRect;

namespace ock {

// Room for a window manager's frame round a window (title bar and borders,
// which the window manager draws unscaled): a window is taken to fit an area
// only with this much to spare.
constexpr int FrameRoomWidth = 16;
constexpr int FrameRoomHeight = 48;

// Width of the primary screen in device pixels, whatever zoom the program or
// the user set.
int ScreenWidth();

// Lets a headless run pretend to have a screen of a given width.
void SetScreenWidthOverride(std::optional<int> width);

// The whole-number zoom the lab should be shown at on the primary screen: the
// largest factor at which the main window and a window manager's frame fit the
// screen's available area, or 1 when even twice does not fit. 1 too when the
// user chose a scale (QT_SCALE_FACTOR and its kin, or a platform scale), or
// turned the zoom off with OCKLAB_ZOOM=1. Needs the application object.
int WholeZoom();

// The zoom for a screen whose available area and platform scale are given,
// the user's environment aside.
int WholeZoomFor(const QRect& available, double platformScale);

// Qt takes QT_SCALE_FACTOR as any number: 0, a negative one or nan leave the
// window black, 1000 a grey screen. Where it is not a finite number from 0.5
// to 8 this removes it from the environment, to be called before the
// application object is made, and returns the warning to show once the boxes
// can be; nothing when it is unset or usable.
std::optional<QString> DropUnusableScaleFactor();

} // namespace ock
