// SPDX-License-Identifier: GPL-3.0-or-later
#include "Placement.h"

#include "Screen.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace ock {

namespace {

QPointer<QWidget> mainWindow;

// Mapped by the window system: only then may it have a frame.
bool IsOnScreen(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    return handle && handle->isExposed();
}

// The title bar's height: the frame's top less the border, which is taken to
// be as wide at the top as at the left.
int TitleHeight(const QMargins& frame) { return std::max(0, frame.top() - frame.left()); }

// The size of a window's visible part: its client area and title bar.
QSize VisibleSize(QSize client, const QMargins& frame) { return client.grownBy(QMargins(0, TitleHeight(frame), 0, 0)); }

int Within(int want, int length, int areaStart, int areaLength)
{
    if (length > areaLength)
        return areaStart;
    return std::clamp(want, areaStart, areaStart + areaLength - length);
}

// The screen's free area where the program's windows go: the main window's
// screen once it has one.
QRect FreeArea(const QWidget& window)
{
    const QWidget* main = MainWindow();
    const QScreen* screen = main ? main->screen() : window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Places a window at its rule's corner and, for a while, again as its frame
// becomes known and the window manager settles it: a window manager may still
// be placing a window it has just mapped, and overrule a move asked meanwhile.
class TPlacer : public QTimer {
public:
    TPlacer(QWidget& window, TCornerRule rule) : QTimer(&window), window_(window), rule_(std::move(rule))
    {
        setObjectName(QStringLiteral("ockPlacer"));
        setInterval(20);
        connect(this, &QTimer::timeout, this, [this] { Poll(); });
        // Before the window has a frame of its own, the frame of a window of
        // the program already on screen is the best guess of it.
        QMargins guess = FrameOf(window);
        for (const QWidget* other : {MainWindow(), QApplication::activeWindow()})
            if (guess.isNull() && other && other != &window)
                guess = FrameOf(*other);
        Place(guess);
        start();
    }

private:
    void Poll()
    {
        if (!window_.isVisible()) {
            stop();
            deleteLater();
            return;
        }
        // The time runs from the window's mapping: the main window waits
        // unmapped while the warning before the first page is read.
        if (!IsOnScreen(window_))
            return;
        const QMargins frame = FrameOf(window_);
        steadyPolls_ = !frame.isNull() && Place(frame) ? steadyPolls_ + 1 : 0;
        if (steadyPolls_ >= 10 || ++polls_ >= 75) {
            stop();
            deleteLater();
        }
    }

    // True when the window already stood there.
    bool Place(const QMargins& frame)
    {
        const QRect area = FreeArea(window_);
        if (area.isEmpty())
            return true;
        const QPoint corner = rule_(frame, area);
        // Said of the client area outright: a move() at this point places the
        // frame on some platforms and the client area on others.
        const QRect place(corner + QPoint(0, TitleHeight(frame)), window_.size());
        if (place == window_.geometry())
            return true;
        window_.setGeometry(place);
        return false;
    }

    QWidget& window_;
    TCornerRule rule_;
    int polls_ = 0;
    int steadyPolls_ = 0;
};

} // namespace

void SetMainWindow(QWidget* window) { mainWindow = window; }

QWidget* MainWindow() { return mainWindow; }

QWidget* OwnerWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return MainWindow();
}

QMargins FrameOf(const QWidget& window)
{
    // Asked of the window system: a widget learns of its frame only when it
    // is moved, and a window framed where it stands is never moved.
    if (IsOnScreen(window))
        return window.windowHandle()->frameMargins();
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

QPoint VisibleCornerWithin(QPoint want, QSize client, const QMargins& frame, const QRect& area)
{
    const QSize visible = VisibleSize(client, frame);
    return QPoint(Within(want.x(), visible.width(), area.left(), area.width()),
                  Within(want.y(), visible.height(), area.top(), area.height()));
}

QRect MainWindowVisiblePart()
{
    const QWidget* main = MainWindow();
    if (!main)
        return QRect();
    const int title = TitleHeight(FrameOf(*main));
    return main->geometry().adjusted(0, -title, 0, 0);
}

QPoint MainWindowCorner(QSize client, const QMargins& frame, const QRect& area, QSize room)
{
    if (!frame.isNull())
        room = QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize visible = VisibleSize(client, frame);
    auto axis = [](int length, int whole, int areaStart, int areaLength) {
        return whole <= areaLength ? areaStart + (areaLength - length + 1) / 2 : areaStart;
    };
    return QPoint(axis(visible.width(), client.width() + room.width(), area.left(), area.width()),
                  axis(visible.height(), client.height() + room.height(), area.top(), area.height()));
}

void KeepPlaced(QWidget& window, TCornerRule corner)
{
    // A compositor of Wayland places every window itself and tells no program where.
    if (QGuiApplication::platformName().startsWith(QStringLiteral("wayland")))
        return;
    for (QObject* earlier : window.findChildren<QTimer*>(QStringLiteral("ockPlacer"), Qt::FindDirectChildrenOnly))
        delete earlier;
    new TPlacer(window, std::move(corner));
}

void PlaceMainWindow(QWidget& window)
{
    // The room a frame takes is said in the screen's pixels: the window
    // manager draws it unscaled, whatever zoom the lab is shown at.
    const qreal scale = window.devicePixelRatioF();
    const QSize room(int(std::ceil(FrameRoomWidth / scale)), int(std::ceil(FrameRoomHeight / scale)));
    KeepPlaced(window, [&window, room](const QMargins& frame, const QRect& area) {
        return MainWindowCorner(window.size(), frame, area, room);
    });
}

void PlaceOverMainWindow(QWidget& window, QPoint stored)
{
    KeepPlaced(window, [&window, stored](const QMargins& frame, const QRect& area) {
        const QRect main = MainWindowVisiblePart();
        const QPoint origin = main.isNull() ? QPoint(0, 0) : main.topLeft();
        // The stored place is the frame's outer corner, border included.
        const QPoint want = origin + stored + QPoint(frame.left(), frame.left());
        return VisibleCornerWithin(want, window.size(), frame, area);
    });
}

void CentreOverMainWindow(QWidget& window)
{
    KeepPlaced(window, [&window](const QMargins& frame, const QRect& area) {
        // Over the part of the main window on the screen: on 640 x 480 that is the screen.
        QRect over = MainWindowVisiblePart().intersected(area);
        if (over.isEmpty())
            over = area;
        const QSize visible = VisibleSize(window.size(), frame);
        const QPoint want(over.left() + (over.width() - visible.width()) / 2,
                          over.top() + (over.height() - visible.height()) / 2);
        return VisibleCornerWithin(want, window.size(), frame, area);
    });
}

} // namespace ock
