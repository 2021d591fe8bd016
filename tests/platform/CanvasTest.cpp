// SPDX-License-Identifier: GPL-3.0-or-later
#include "Canvas.h"
#include "CpuTime.h"
#include "Errors.h"
#include "QtPrinters.h"

#include <QFontDatabase>
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <utility>
#include <vector>

using namespace ock;

namespace {

using Points = std::set<std::pair<int, int>>;

constexpr TColor Background = RGB(200, 200, 200);

// A small bitmap on a grey ground, so white gaps and boxes show apart from it.
class CanvasTest : public ::testing::Test {
protected:
    CanvasTest() : image(40, 30, QImage::Format_RGB32), canvas(&image) { image.fill(Background); }

    Points PixelsOf(TColor colour) const
    {
        Points found;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (canvas.Pixel(x, y) == colour)
                    found.insert({x, y});
        return found;
    }
    Points Changed() const
    {
        Points found;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (canvas.Pixel(x, y) != Background)
                    found.insert({x, y});
        return found;
    }
    static Points Box(int left, int top, int right, int bottom)
    {
        Points box;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                box.insert({x, y});
        return box;
    }

    QImage image;
    TCanvas canvas;
};

struct LineCase {
    const char* name;
    QPoint from, to;
    Points expected;
};

TEST_F(CanvasTest, LineLeavesOutItsEndPixel)
{
    const std::vector<LineCase> cases = {
        {"right", {2, 5}, {6, 5}, {{2, 5}, {3, 5}, {4, 5}, {5, 5}}},
        {"left", {6, 5}, {2, 5}, {{6, 5}, {5, 5}, {4, 5}, {3, 5}}},
        {"down", {3, 1}, {3, 4}, {{3, 1}, {3, 2}, {3, 3}}},
        {"up", {3, 4}, {3, 1}, {{3, 4}, {3, 3}, {3, 2}}},
        {"diagonal", {1, 1}, {4, 4}, {{1, 1}, {2, 2}, {3, 3}}},
        {"one pixel", {7, 7}, {8, 7}, {{7, 7}}},
        {"to the current point", {9, 9}, {9, 9}, {}},
        // At an exact half the minor coordinate has already stepped toward the end.
        {"shallow with a tie", {0, 0}, {4, 1}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {"shallow with a tie, reversed", {4, 1}, {0, 0}, {{4, 1}, {3, 1}, {2, 0}, {1, 0}}},
        {"steep", {10, 0}, {12, 5}, {{10, 0}, {10, 1}, {11, 2}, {11, 3}, {12, 4}}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        image.fill(Background);
        canvas.MoveTo(c.from.x(), c.from.y());
        canvas.LineTo(c.to.x(), c.to.y());
        EXPECT_EQ(PixelsOf(clBlack), c.expected);
        EXPECT_EQ(Changed(), c.expected);
        EXPECT_EQ(canvas.PenPos(), c.to);
    }
}

TEST_F(CanvasTest, PolylineDrawsEachCornerOnceAndLeavesOutOnlyTheLastPoint)
{
    canvas.MoveTo(1, 1);
    canvas.LineTo(1, 1);
    canvas.LineTo(4, 1);
    canvas.LineTo(4, 3);
    EXPECT_EQ(Changed(), (Points{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}}));
}

struct FillCase {
    const char* name;
    TRect rect;
    Points expected;
};

TEST_F(CanvasTest, FillRectCoversLeftTopButNotRightBottomInBothOrientations)
{
    const std::vector<FillCase> cases = {
        {"normal", {2, 3, 5, 6}, Box(2, 3, 5, 6)},
        {"upside down: rows bottom+1 .. top", {2, 6, 5, 3}, Box(2, 4, 5, 7)},
        {"right to left: columns right+1 .. left", {5, 3, 2, 6}, Box(3, 3, 6, 6)},
        {"both reversed", {5, 6, 2, 3}, Box(3, 4, 6, 7)},
        {"top equals bottom", {2, 4, 9, 4}, {}},
        {"left equals right", {4, 2, 4, 9}, {}},
        {"clipped at every edge", {-5, -7, 100, 100}, Box(0, 0, 40, 30)},
        {"clipped upside down", {38, 100, 100, 27}, Box(38, 28, 40, 30)},
        {"far away", {INT_MIN, INT_MIN, -1, -1}, {}},
        {"huge", {INT_MIN, INT_MAX, INT_MAX, INT_MIN}, Box(0, 0, 40, 30)},
    };
    canvas.Brush.Color = clRed;
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        image.fill(Background);
        canvas.FillRect(c.rect);
        EXPECT_EQ(PixelsOf(clRed), c.expected);
        EXPECT_EQ(Changed(), c.expected);
    }
    image.fill(Background);
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.FillRect({0, 0, 10, 10});
    EXPECT_TRUE(Changed().empty());
}

// Expected colour at each position along a 60-pixel line, from the pattern.
std::vector<TColor> Pattern(TPenStyle style, TColor pen, TColor gap, int length, int phase = 0)
{
    std::vector<TColor> colours;
    for (int i = 0; i < length; ++i) {
        const int p = (phase + i) % 24;
        const bool on = style == TPenStyle::Dash ? p < 18 : (p < 9 || (p >= 15 && p < 18));
        colours.push_back(on ? pen : gap);
    }
    return colours;
}

TEST(CanvasDash, PatternsPaintGapsInBrushColourAndRunOnAcrossLineTo)
{
    for (TPenStyle style : {TPenStyle::Dash, TPenStyle::DashDot}) {
        SCOPED_TRACE(style == TPenStyle::Dash ? "dash" : "dash-dot");
        QImage image(80, 80, QImage::Format_RGB32);
        image.fill(Background);
        TCanvas canvas(&image);
        canvas.Pen.Color = clMaroon;
        canvas.Pen.Style = style;

        // One line, left to right, gaps white.
        canvas.MoveTo(0, 1);
        canvas.LineTo(60, 1);
        // Vertical, counted along its own length, gaps in another brush colour.
        canvas.Brush.Color = clAqua;
        canvas.MoveTo(70, 0);
        canvas.LineTo(70, 60);
        // Split into two LineTo calls: the pattern runs on.
        canvas.MoveTo(0, 3);
        canvas.LineTo(13, 3);
        canvas.LineTo(60, 3);
        // MoveTo between the parts starts the pattern again.
        canvas.MoveTo(0, 5);
        canvas.LineTo(13, 5);
        canvas.MoveTo(13, 5);
        canvas.LineTo(60, 5);
        // A clear brush leaves the gaps as they were.
        canvas.Brush.Style = TBrushStyle::Clear;
        canvas.MoveTo(0, 7);
        canvas.LineTo(60, 7);
        // Entering from far outside keeps the phase of the whole length.
        canvas.Brush.Style = TBrushStyle::Solid;
        canvas.MoveTo(-1000, 9);
        canvas.LineTo(60, 9);

        const auto white = Pattern(style, clMaroon, clWhite, 60);
        const auto aqua = Pattern(style, clMaroon, clAqua, 60);
        const auto clear = Pattern(style, clMaroon, Background, 60);
        const auto restarted = Pattern(style, clMaroon, clAqua, 13);
        const auto rest = Pattern(style, clMaroon, clAqua, 47);
        const auto shifted = Pattern(style, clMaroon, clAqua, 1060);
        for (int i = 0; i < 60; ++i) {
            EXPECT_EQ(image.pixel(i, 1), white[i]) << i;
            EXPECT_EQ(image.pixel(70, i), aqua[i]) << i;
            EXPECT_EQ(image.pixel(i, 3), aqua[i]) << i;
            EXPECT_EQ(image.pixel(i, 5), i < 13 ? restarted[i] : rest[i - 13]) << i;
            EXPECT_EQ(image.pixel(i, 7), clear[i]) << i;
            EXPECT_EQ(image.pixel(i, 9), shifted[i + 1000]) << i;
        }
        EXPECT_EQ(image.pixel(60, 1), Background);
        EXPECT_EQ(image.pixel(70, 60), Background);
    }
}

TEST_F(CanvasTest, WidePenStampsSquaresSolidEvenWhenDashed)
{
    canvas.Pen.Width = 2;
    canvas.Pen.Style = TPenStyle::Dash;
    // Each point of the line gets a 2 x 2 square extending right and down; the
    // end point gets none.
    canvas.MoveTo(5, 5);
    canvas.LineTo(35, 5);
    EXPECT_EQ(Changed(), Box(5, 5, 36, 7));

    image.fill(Background);
    canvas.Pen.Width = 3; // odd widths are centred on the line
    canvas.MoveTo(10, 10);
    canvas.LineTo(10, 13);
    EXPECT_EQ(Changed(), Box(9, 9, 12, 14));

    image.fill(Background);
    canvas.Pen.Width = 2;
    canvas.MoveTo(39, 29); // the square is clipped at the bitmap's corner
    canvas.LineTo(30, 29);
    EXPECT_EQ(Changed(), Box(31, 29, 40, 30));

    canvas.Pen.Width = 10000;
    EXPECT_THROW(canvas.LineTo(0, 0), ERangeError);
}

TEST_F(CanvasTest, PenBrushFontAndCurrentPointPersist)
{
    canvas.Pen.Color = clBlue;
    canvas.Brush.Color = clLime;
    canvas.Font.Color = clRed;
    canvas.MoveTo(2, 2);
    canvas.LineTo(10, 2);
    canvas.TextOut(0, 10, QStringLiteral("x")); // text leaves the current point alone
    canvas.LineTo(10, 8);
    canvas.FillRect({30, 20, 32, 22});
    EXPECT_EQ(canvas.PenPos(), QPoint(10, 8));
    EXPECT_EQ(canvas.Pixel(10, 2), clBlue);
    EXPECT_EQ(canvas.Pixel(10, 7), clBlue);
    EXPECT_EQ(canvas.Pixel(31, 21), clLime);
    EXPECT_EQ(canvas.Pen.Color, clBlue);
    EXPECT_EQ(canvas.Brush.Color, clLime);
    EXPECT_EQ(canvas.Font.Color, clRed);

    // The state belongs to the canvas, not the bitmap it draws on.
    QImage other(5, 5, QImage::Format_RGB32);
    other.fill(clWhite);
    canvas.SetTarget(&other);
    canvas.LineTo(2, 0); // from (10, 8), entering at the far corner
    EXPECT_EQ(canvas.Pixel(4, 2), clBlue);
    EXPECT_EQ(canvas.Pixel(3, 1), clBlue);
    EXPECT_EQ(canvas.Pixel(2, 0), clWhite);
}

TEST_F(CanvasTest, FarAwayCoordinatesAreClippedQuickly)
{
    // Slope 1/2 over four billion pixels: on the bitmap, column x is at row
    // round(x / 2) with halves stepping on.
    canvas.MoveTo(-2000000000, -1000000000);
    canvas.LineTo(2000000000, 1000000000);
    Points expected;
    for (int x = 0; x < 40; ++x)
        expected.insert({x, (x + 1) / 2});
    EXPECT_EQ(Changed(), expected);

    image.fill(Background);
    canvas.MoveTo(INT_MIN, INT_MIN);
    canvas.LineTo(INT_MAX, INT_MAX);
    expected.clear();
    for (int k = 0; k < 30; ++k)
        expected.insert({k, k});
    EXPECT_EQ(Changed(), expected);

    image.fill(Background);
    const double began = ocktest::ProcessCpuSeconds();
    canvas.Pen.Style = TPenStyle::DashDot;
    for (int i = 0; i < 200; ++i) {
        canvas.Pen.Width = 1 + i % 3;
        canvas.MoveTo(INT_MIN + i, INT_MIN + 2 * i);
        canvas.LineTo(INT_MAX - i, INT_MAX - i); // crosses the bitmap
        canvas.MoveTo(INT_MIN, 5 + i);
        canvas.LineTo(INT_MIN + 1000000000, INT_MIN); // misses it
        canvas.TextOut(INT_MAX - 3, INT_MIN + i, QStringLiteral("far"));
        canvas.FillRect({INT_MIN, INT_MIN, INT_MAX, INT_MIN + 1});
    }
    // Walking those lines pixel by pixel would take hours.
    EXPECT_LT(ocktest::ProcessCpuSeconds() - began, 3.0);
    EXPECT_FALSE(Changed().empty());
}

TEST_F(CanvasTest, TextSitsOnAnOpaqueBrushBoxWithItsCellAtThePoint)
{
    struct Case {
        int height;
        int cell;
    };
    // A negative height is the em size: the cell is ascent plus descent of the
    // font (1854 + 434 of 2048 units), 12 rows at 11 pixels. A positive height
    // is the cell itself.
    for (const Case c : {Case{-11, 12}, Case{30, 30}, Case{8, 8}}) {
        SCOPED_TRACE(c.height);
        QImage big(200, 60, QImage::Format_RGB32);
        big.fill(Background);
        TCanvas text(&big);
        text.Font.Height = c.height;
        text.Font.Color = clRed;
        text.Brush.Color = clWhite;
        EXPECT_EQ(text.TextHeight(QStringLiteral("Hg")), c.cell);
        const int width = text.TextWidth(QStringLiteral("Hg"));
        ASSERT_GT(width, 0);
        text.TextOut(7, 5, QStringLiteral("Hg"));

        int red = 0, inkTop = INT_MAX, inkBottom = -1;
        for (int y = 0; y < big.height(); ++y)
            for (int x = 0; x < big.width(); ++x) {
                const bool inBox = x >= 7 && x < 7 + width && y >= 5 && y < 5 + c.cell;
                const TColor p = big.pixel(x, y);
                if (!inBox) {
                    ASSERT_EQ(p, Background) << x << "," << y;
                } else {
                    ASSERT_TRUE(p == clWhite || p == clRed) << x << "," << y;
                    if (p == clRed && x < 7 + width / 2) { // the "H"
                        inkTop = std::min(inkTop, y);
                        inkBottom = std::max(inkBottom, y);
                    }
                    red += p == clRed;
                }
            }
        EXPECT_GT(red, c.cell);
        // A capital stands about 0.69 em high; the em is the height itself when
        // negative, and cell / 1.117 when positive.
        const double em = c.height < 0 ? -c.height : c.height * 2048.0 / 2288.0;
        EXPECT_NEAR(inkBottom - inkTop + 1, em * 1409 / 2048, 1.0);
    }
}

TEST_F(CanvasTest, TextWithClearBrushDrawsOnlyGlyphs)
{
    canvas.Font.Color = clNavy;
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.TextOut(2, 2, QStringLiteral("W"));
    const Points changed = Changed();
    EXPECT_FALSE(changed.empty());
    EXPECT_EQ(changed, PixelsOf(clNavy));
}

TEST(CanvasText, SameTextGivesSamePixelsAndWidthAddsUp)
{
    QImage a(120, 20, QImage::Format_RGB32), b(120, 20, QImage::Format_RGB32);
    a.fill(clWhite);
    b.fill(clWhite);
    TCanvas ca(&a), cb(&b);
    ca.TextOut(3, 2, QStringLiteral("+Uогр,mB"));
    cb.TextOut(3, 2, QStringLiteral("+Uогр"));
    cb.TextOut(3 + cb.TextWidth(QStringLiteral("+Uогр")), 2, QStringLiteral(",mB"));
    EXPECT_EQ(a, b);
    EXPECT_EQ(ca.TextWidth(QStringLiteral("+Uогр,mB")),
              ca.TextWidth(QStringLiteral("+Uогр")) + ca.TextWidth(QStringLiteral(",mB")));
    // Cyrillic letters come from the bundled font, not a missing-glyph box: the
    // Cyrillic "о" looks like the Latin "o".
    EXPECT_EQ(ca.TextWidth(QStringLiteral("о")), ca.TextWidth(QStringLiteral("o")));

    ca.Font.Height = 100000;
    EXPECT_THROW(ca.TextOut(0, 0, QStringLiteral("x")), ERangeError);
}

TEST(CanvasText, BundledFamilyIsRegisteredForWidgets)
{
    const QString family = BundledFontFamily();
    EXPECT_TRUE(QFontDatabase::families().contains(family)) << family;
    EXPECT_TRUE(QFontDatabase::styles(family).contains(QStringLiteral("Bold Italic")));
}

TEST(CanvasPixel, SetPixelAndPixelIgnoreTheOutside)
{
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(clWhite);
    TCanvas canvas(&image);
    canvas.SetPixel(1, 2, clTeal);
    canvas.SetPixel(-1, 0, clTeal);
    canvas.SetPixel(3, 0, clTeal);
    EXPECT_EQ(canvas.Pixel(1, 2), clTeal);
    EXPECT_EQ(canvas.Pixel(-1, 0), clWhite);
    EXPECT_EQ(canvas.Pixel(0, INT_MAX), clWhite);
    int teal = 0;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            teal += image.pixel(x, y) == clTeal;
    EXPECT_EQ(teal, 1);
}

} // namespace
