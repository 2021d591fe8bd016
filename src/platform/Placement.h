// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program's windows open. The lab was laid out for a 640 x 480
// screen that its main window fills; every other window has a place stored
// with it on that screen. On a larger screen the main window is centred, and
// the other windows keep their places over the same part of the main window.
//
// Places are said of a window's visible part: its client area and its title
// bar, that is its frame without the thin outer border, which may fall off the
// screen as it does for a window that fills it. A compositor that places
// windows itself (Wayland) overrules all of this; nothing relies on it.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class QWidget;

namespace ock {

// The window that every other window and box of the program belongs to: they
// stay above it, and their places are taken from it.
void SetMainWindow(QWidget* window);
QWidget* MainWindow();

// The window a new box or dialog belongs to: the modal window on top, else
// the active window, else the main window.
QWidget* OwnerWindow();

// The frame a window manager put round a window (none yet: null margins).
QMargins FrameOf(const QWidget& window);

// The top-left corner of the visible part of a window of the given client
// size and frame, placed at `want` and moved into `area` where it fits there;
// where it is larger than `area`, it starts at the area's top left.
QPoint VisibleCornerWithin(QPoint want, QSize client, const QMargins& frame, const QRect& area);

// The visible part of the main window as it stands (its size alone, at
// `area`'s top left, before it has a place).
QRect MainWindowVisiblePart();

// The main window's place in a free screen area: centred where the area holds
// it with its frame (or, before it has one, with `room` for one), otherwise at
// the area's top left (on 640 x 480 it fills the screen).
QPoint MainWindowCorner(QSize client, const QMargins& frame, const QRect& area, QSize room);

// Puts a top-level window, now and again as the window manager frames and
// settles it (for at most a second and a half, until it has stood there a
// fifth of a second), where `corner` says its visible part goes, given the
// window's frame and the screen's free area.
using TCornerRule = std::function<QPoint(const QMargins& frame, const QRect& area)>;
void KeepPlaced(QWidget& window, TCornerRule corner);

// The rules of the program's three kinds of window: the main window; a window
// whose frame's corner is stored relative to the main window's visible part,
// which on 640 x 480 is the screen's corner; and a box centred over the main
// window.
void PlaceMainWindow(QWidget& window);
void PlaceOverMainWindow(QWidget& window, QPoint stored);
void CentreOverMainWindow(QWidget& window);

} // namespace ock
