// SPDX-License-Identifier: GPL-3.0-or-later
#include "Placement.h"
#include "QtPrinters.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

using namespace ock;

namespace {
// The client height is chosen so that 461 plus a title bar of 19 is exactly 480.
const QSize Lab(640, 461);
const QMargins Openbox(1, 20, 1, 1); // a border of 1, a title bar of 19
} // namespace

TEST(MainWindowPlace, FillsASmallScreenAndIsCentredOnALargerOne)
{
    // The expected corner is that of the title bar inside the border, so 19 counts in the height
    // and the border does not. At 1366 x 768 that gives (1366 - 640) / 2 = 363 and (768 - 461 -
    // 19) / 2 = 144. Without a frame, 307 / 2 = 153.5 rounds up to 154.
    const struct {
        const char* what;
        QRect area;
        QMargins frame;
        QPoint corner;
    } cases[] = {
        {"640 x 480 framed: the title bar at the top, the border off the screen", {0, 0, 640, 480}, Openbox, {0, 0}},
        {"640 x 480, no window manager", {0, 0, 640, 480}, {}, {0, 0}},
        {"1366 x 768", {0, 0, 1366, 768}, Openbox, {363, 144}},
        {"1366 x 768, before the frame is known", {0, 0, 1366, 768}, {}, {363, 154}},
        {"1366 x 768 less a panel at the top", {0, 32, 1366, 736}, Openbox, {363, 160}},
        {"wide enough, too low for the frame", {0, 0, 800, 481}, Openbox, {80, 0}},
        {"an odd space is shared by rounding", {0, 0, 853, 480}, {0, 7, 0, 0}, {107, 6}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MainWindowCorner(Lab, c.frame, c.area, QSize(16, 48)), c.corner) << c.what;
}

TEST(WindowPlace, MovesIntoTheFreeAreaWhatFitsThereAndShowsTheTopLeftOfWhatDoesNot)
{
    // The area ends at y = 768, below a panel of 24. Each axis is settled by itself: a client 1100
    // wide goes to the left edge but keeps y = 100.
    const QRect area(0, 24, 1024, 744);
    const struct {
        QPoint want;
        QSize client;
        QPoint corner;
    } cases[] = {
        {{132, 199}, {495, 208}, {132, 199}}, {{900, 700}, {495, 208}, {1024 - 495, 768 - 208 - 19}},
        {{-40, 0}, {495, 208}, {0, 24}},      {{100, 100}, {1100, 208}, {0, 100}},
        {{100, 100}, {300, 800}, {100, 24}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VisibleCornerWithin(c.want, c.client, Openbox, area), c.corner) << c.want.x() << "," << c.want.y();
}

// The places as the program asks them of a real window: a stored place
// follows the main window and stays on the screen; a box is centred over it.
TEST(WindowPlace, FollowsTheMainWindow)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget main;
    main.setGeometry(area.left() + 50, area.top() + 40, 300, 200);
    SetMainWindow(&main);
    QWidget dialog;
    dialog.resize(120, 80);
    // The stored place is an offset from the main window: 50 + 30 and 40 + 20.
    PlaceOverMainWindow(dialog, QPoint(30, 20));
    EXPECT_EQ(dialog.geometry().topLeft(), area.topLeft() + QPoint(80, 60));

    // At the offset the dialog would overrun the area on both axes, so it is pushed back until the
    // bottom right corners meet.
    main.move(area.right() - 40, area.bottom() - 40);
    PlaceOverMainWindow(dialog, QPoint(30, 20));
    EXPECT_EQ(dialog.geometry().bottomRight(), area.bottomRight());

    main.setGeometry(area.left() + 50, area.top() + 40, 300, 200);
    CentreOverMainWindow(dialog);
    EXPECT_EQ(dialog.geometry().center(), main.geometry().center());
    // The main window is a local of this test, so it is withdrawn before it is destroyed.
    SetMainWindow(nullptr);
}
