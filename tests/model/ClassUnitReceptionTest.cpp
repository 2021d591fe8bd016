// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClassUnit.h"
#include "Errors.h"
#include "PlotTestSupport.h"
#include "StringGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

using namespace ock;
using namespace ocktest;

namespace {

// Page 17's plot image.
std::unique_ptr<TImage> PathImage()
{
    auto image = std::make_unique<TImage>();
    image->resize(275, 400);
    return image;
}

constexpr int Rows = 12; // samples the start-up sampling stores

// The stages as the start-up values leave them: variant 1, typed frequency 8,
// step 1, coded.
TSignal CodedStartUp()
{
    TSignal signal = StartUpSignal();
    const std::array<int, Rows> x = {47, 63, 79, 94, 110, 126, 142, 158, 173, 189, 205, 220};
    const std::array<int, Rows> n = {3, 4, 4, 4, 5, 5, 2, -4, -4, 2, 4, 0};
    signal.SampleCount = 15;
    for (int k = 1; k <= Rows; ++k) {
        signal.SampleX[k] = x[k - 1];
        signal.LevelNumber[k] = n[k - 1];
    }
    signal.Levels = {0, 3, 6, 12, 24, 48};
    signal.LevelCount = 5;
    signal.CodeWords[1] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
    return signal;
}

QImage PathPlot(TSignal signal, int ip, int d, int fnch, int is)
{
    auto image = PathImage();
    signal.DrawTP(*image, static_cast<std::uint8_t>(ip), static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(fnch),
                  static_cast<std::uint8_t>(is));
    return image->Bitmap();
}

// The fixture is what the stages really leave.
TEST(DrawTP, FixtureMatchesTheStagesAtStartUp)
{
    TSignal signal = StartUpSignal();
    auto scratch = PlotImage(245);
    TStringGrid grid;
    signal.DrawAIM1(*scratch);
    signal.DrawQuantization(*scratch, grid);
    signal.DrawCode(*scratch);
    const TSignal fixture = CodedStartUp();
    EXPECT_EQ(signal.SampleCount, fixture.SampleCount);
    EXPECT_EQ(signal.SampleX, fixture.SampleX);
    EXPECT_EQ(signal.LevelNumber, fixture.LevelNumber);
    EXPECT_EQ(signal.Levels, fixture.Levels);
    EXPECT_EQ(signal.CodeWords[1], fixture.CodeWords[1]);
    EXPECT_EQ(PathPlot(signal, 1, 1, 1, 1), PathPlot(fixture, 1, 1, 1, 1));
}

TEST(DrawTP, AllOffShowsTheTransmittedWordAlone)
{
    TSignal signal = CodedStartUp();
    auto image = PathImage();
    TCanvas& c = image->Canvas();
    c.Pen.Color = clRed; // whatever an earlier figure left
    c.Font.Color = clLime;
    signal.DrawTP(*image, 0, 0, 0, 0);

    auto chpi = PathImage();
    chpi->Canvas().Pen.Color = clBlack;
    signal.DrawChPI(*chpi, 1);
    const TCanvas& ref = chpi->Canvas();

    // The PCM row as the AMI plot draws it, with its axes cut back and its new name.
    const int nameRight = 30 + c.TextWidth(QStringLiteral("ИКМисх"));
    const int nameBottom = 10 + c.TextHeight(QStringLiteral("ИКМисх"));
    for (const Pixel& p : Differences(image->Bitmap(), chpi->Bitmap())) {
        const bool cutAxis = (p.first == 20 && p.second >= 61 && p.second <= 95) || (p.second == 55 && p.first < 10);
        EXPECT_TRUE(cutAxis || InBox(p, 30, 10, nameRight, nameBottom)) << p.first << "," << p.second;
    }
    for (int y = 61; y <= 95; ++y)
        EXPECT_EQ(c.Pixel(20, y), clWhite) << y;
    EXPECT_EQ(c.Pixel(20, 60), clBlack);
    EXPECT_EQ(ref.Pixel(20, 80), clBlack);
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(c.Pixel(x, 55), clWhite) << x;
    EXPECT_EQ(c.Pixel(10, 55), clBlack);
    EXPECT_TRUE(TextAt(c, 30, 10, QStringLiteral("ИКМисх"), clGreen));
    // Nothing below the first row.
    EXPECT_EQ(PixelsOf(image->Bitmap(), clWhite, 0, 75, 275, 400).size(), size_t(275 * 325));

    EXPECT_EQ(c.Pen.Color, clBlack);
    EXPECT_EQ(c.Pen.Width, 1);
    EXPECT_EQ(c.Font.Color, clGreen);
}

TEST(DrawTP, ReceivedWordHasItsSignBitKnockedOut)
{
    struct Case {
        std::array<std::uint8_t, 8> sent;
    };
    const Case cases[] = {
        {{1, 0, 0, 0, 1, 1, 0, 0}}, // start-up: only bits 5 and 6 arrive
        {{0, 0, 0, 1, 1, 0, 0, 0}}, // a negative sample arrives unharmed
        {{1, 1, 1, 1, 1, 1, 1, 1}},
        {{0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& k : cases) {
        TSignal signal = CodedStartUp();
        for (int i = 1; i <= 8; ++i)
            signal.CodeWords[1][i] = k.sent[i - 1];
        const auto sent = signal.CodeWords[1];
        for (int d : {0, 1}) {
            SCOPED_TRACE(testing::Message()
                         << "bit 1 sent " << int(k.sent[0]) << ", bit 2 " << int(k.sent[1]) << ", with decoder " << d);
            auto image = PathImage();
            signal.DrawTP(*image, 1, static_cast<std::uint8_t>(d), 0, 0);
            const TCanvas& c = image->Canvas();
            EXPECT_EQ(signal.CodeWords[1], sent);

            // Every slot 25 pixels on from the last, 2 pixels wide, blue.
            PixelSet word;
            auto wide = [&word](int x0, int y0, int x1, int y1) {
                for (int x = x0, y = y0; x != x1 || y != y1; x += (x1 > x) - (x1 < x), y += (y1 > y) - (y1 < y))
                    word.insert({x, y}), word.insert({x + 1, y}), word.insert({x, y + 1}), word.insert({x + 1, y + 1});
            };
            for (int i = 1; i <= 8; ++i) {
                const int a = 25 * (i - 1);
                const bool one = i > 1 && k.sent[i - 1] == 1;
                if (one) {
                    wide(a + 33, 115, a + 33, 97);
                    wide(a + 33, 97, a + 47, 97);
                    wide(a + 47, 97, a + 47, 115);
                } else {
                    wide(a + 33, 115, a + 47, 115);
                }
                EXPECT_TRUE(TextAt(c, a + 35, 120, one ? QStringLiteral("1") : QStringLiteral("0"), clRed)) << i;
            }
            EXPECT_EQ(PixelsOf(image->Bitmap(), clBlue, 0, 80, 275, 130), word);

            // Its frame: axis from column 10, name and time label in green.
            EXPECT_EQ(c.Pixel(10, 115), clBlack);
            EXPECT_EQ(c.Pixel(9, 115), clWhite);
            EXPECT_EQ(c.Pixel(270, 115), clBlack);
            EXPECT_EQ(c.Pixel(271, 115), clWhite);
            for (int y = 75; y <= 120; ++y)
                EXPECT_EQ(c.Pixel(20, y), clBlack) << y;
            EXPECT_EQ(c.Pixel(20, 121), clWhite);
            EXPECT_EQ(c.Pixel(20, 70), clWhite); // the first row's axis stays cut
            EXPECT_TRUE(TextAt(c, 30, 75, QStringLiteral("ИКМиск"), clGreen));
            EXPECT_TRUE(TextAt(c, 255, 100, QStringLiteral("t,mc"), clGreen));
        }
    }
}

// The fuchsia outline of a decoded pulse at column x reaching row y, as 1-pixel lines.
void AddPulse(PixelSet& set, int x, int y)
{
    AddColumn(set, x, 210, y);
    AddRow(set, y, x, x + 4);
    AddColumn(set, x + 4, y, 210);
}

TEST(DrawTP, DecodedSamplesOfTheStartUpSignal)
{
    TSignal signal = CodedStartUp();
    auto image = PathImage();
    signal.DrawTP(*image, 0, 1, 0, 0);
    const TCanvas& c = image->Canvas();

    // The first sample lay 12 pixels above zero, but its received sign bit is
    // 0: down to row 222. Then the levels of samples 2 to 12 with the source's
    // sign; 13 to 15 stand at column 0 with height 0, wiped off the zero line.
    PixelSet expected;
    AddPulse(expected, 47, 222);
    const std::array<int, Rows> row = {0, 186, 186, 186, 162, 162, 204, 234, 234, 204, 186, 210};
    for (int k = 2; k <= Rows; ++k)
        AddPulse(expected, signal.SampleX[k], row[k - 1]);
    EXPECT_EQ(PixelsOf(image->Bitmap(), clFuchsia), expected);
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(c.Pixel(x, 210), clWhite) << x;
    EXPECT_EQ(c.Pixel(10, 210), clBlack);
    EXPECT_EQ(c.Pixel(224, 210), clBlack); // after the flat stroke of sample 12

    for (int y = 141; y <= 260; ++y)
        EXPECT_EQ(c.Pixel(20, y), clBlack) << y;
    EXPECT_EQ(c.Pixel(20, 261), clWhite);
    EXPECT_TRUE(TextAt(c, 30, 138, QStringLiteral("АИМиск"), clBlue));
    EXPECT_TRUE(TextAt(c, 255, 194, QStringLiteral("t,mc"), clBlue));
    EXPECT_TRUE(TextAt(c, 25, 195, QStringLiteral("0"), clBlue));
    EXPECT_EQ(c.Pen.Color, clWhite);
    EXPECT_EQ(c.Pen.Width, 1);
}

TEST(DrawTP, DecodedPolarity)
{
    // The first pulse goes down whatever was sent; later ones follow the source
    // at their column (sample 2 lies above zero), not the level number's sign.
    struct Case {
        int signBit1, level1, level2;
        int bottom1, end2;
    };
    const Case cases[] = {
        {1, 3, 4, 222, 186},
        {0, -3, 4, 222, 186},
        {1, 3, -4, 222, 186},
        {0, -5, 0, 258, 210},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.signBit1 << " " << k.level1 << " " << k.level2);
        TSignal signal = CodedStartUp();
        signal.CodeWords[1][1] = static_cast<std::uint8_t>(k.signBit1);
        signal.LevelNumber[1] = k.level1;
        signal.LevelNumber[2] = k.level2;
        signal.SampleCount = 2;
        PixelSet expected;
        AddPulse(expected, 47, k.bottom1);
        AddPulse(expected, 63, k.end2);
        EXPECT_EQ(PixelsOf(PathPlot(signal, 0, 1, 0, 0), clFuchsia), expected);
    }
}

TEST(DrawTP, RestoredSignalStopsThreeSamplesShort)
{
    TSignal signal = CodedStartUp();
    auto image = PathImage();
    signal.DrawTP(*image, 0, 0, 1, 0);
    const TCanvas& c = image->Canvas();

    // From the right edge of the first decoded pulse, (51, 342), through the
    // left edge of samples 2 to 12, 2 pixels wide.
    const std::vector<std::pair<int, int>> points
        = {{51, 342},  {63, 306},  {79, 306},  {94, 306},  {110, 282}, {126, 282},
           {142, 324}, {158, 354}, {173, 354}, {189, 324}, {205, 306}};
    for (auto [x, y] : points) {
        EXPECT_EQ(c.Pixel(x, y), clBlue) << x << "," << y;
        EXPECT_EQ(c.Pixel(x + 1, y + 1), clBlue) << x << "," << y;
    }
    const QString name = QStringLiteral("Uc*,mB");
    int top = 400, bottom = 0, left = 275, right = 0;
    for (const Pixel& p : PixelsOf(image->Bitmap(), clBlue, 40, 275, 275, 400)) {
        if (InBox(p, 30, 270, 30 + c.TextWidth(name), 270 + c.TextHeight(name)))
            continue;
        top = std::min(top, p.second), bottom = std::max(bottom, p.second);
        left = std::min(left, p.first), right = std::max(right, p.first);
    }
    EXPECT_EQ(top, 282);
    EXPECT_EQ(bottom, 355);
    EXPECT_EQ(left, 51);
    EXPECT_EQ(right, 220); // ends at sample 12, column 220, not at sample 15

    EXPECT_EQ(c.Pixel(20, 266), clBlack);
    EXPECT_EQ(c.Pixel(20, 394), clBlack);
    EXPECT_EQ(c.Pixel(20, 396), clWhite);
    EXPECT_EQ(c.Pixel(21, 300), clWhite);
    EXPECT_EQ(c.Pixel(10, 330), clBlack);
    EXPECT_EQ(c.Pixel(9, 330), clWhite);
    EXPECT_TRUE(TextAt(c, 30, 270, QStringLiteral("Uc*,mB"), clBlue));
    EXPECT_TRUE(TextAt(c, 255, 314, QStringLiteral("t,mc"), clGreen));
    EXPECT_TRUE(TextAt(c, 25, 315, QStringLiteral("0"), clGreen));
    EXPECT_EQ(c.Pen.Color, clBlue);
    EXPECT_EQ(c.Pen.Width, 1);
}

// Typed 6,82 to 6,85 and 7,76 to 7,99 count more rows than they store
// instants: the restored line ends at the last stored one, never running back
// to column 0.
TEST(DrawTP, RestoredSignalEndsAtTheLastStoredInstant)
{
    const struct {
        double fd;
        int stored;
        int lastX;
    } cases[] = {
        {7.8 / 2, 11, 210},
        {6.84 / 2, 10, 203},
        {7.99 / 2, 11, 205},
    };
    for (const auto& t : cases) {
        TSignal signal = StartUpSignal();
        signal.Fd = t.fd;
        auto scratch = PlotImage(245);
        TStringGrid grid;
        signal.DrawAIM1(*scratch);
        signal.DrawQuantization(*scratch, grid);
        signal.DrawCode(*scratch);
        ASSERT_EQ(signal.SampleX[t.stored], t.lastX) << t.fd;
        ASSERT_EQ(signal.SampleX[t.stored + 1], 0) << t.fd;
        ASSERT_GT(signal.SampleCount - 3, t.stored) << t.fd;
        auto image = PathImage();
        signal.DrawTP(*image, 0, 0, 1, 0);
        const TCanvas& c = image->Canvas();
        int left = 275, right = 0;
        for (const Pixel& p : PixelsOf(image->Bitmap(), clBlue, 0, 275, 275, 400)) {
            if (InBox(p, 30, 270, 30 + c.TextWidth(QStringLiteral("Uc*,mB")),
                      270 + c.TextHeight(QStringLiteral("Uc*,mB"))))
                continue;
            left = std::min(left, p.first), right = std::max(right, p.first);
        }
        EXPECT_EQ(left, signal.SampleX[1] + 4) << t.fd;
        // The 2-pixel pen reaches one column past the last point.
        EXPECT_EQ(right, t.lastX) << t.fd;
        // The stroke back to (0, 330) would leave blue left of the axis.
        EXPECT_EQ(c.Pixel(5, 330), clWhite) << t.fd;
    }
}

TEST(DrawTP, FewerThanFiveSamplesRestoreNothingAndLeaveAWidePen)
{
    // Typed frequency 2: four samples counted, three stored.
    TSignal signal = CodedStartUp();
    signal.SampleCount = 4;
    signal.SampleX = {0, 63, 126, 189};
    signal.LevelNumber = {0, 4, 5, -4};
    auto image = PathImage();
    signal.DrawTP(*image, 0, 0, 1, 0);
    const TCanvas& c = image->Canvas();
    EXPECT_TRUE(PixelsOf(image->Bitmap(), clBlue, 40, 285, 275, 400).empty());
    EXPECT_TRUE(TextAt(c, 30, 270, QStringLiteral("Uc*,mB"), clBlue));
    EXPECT_EQ(c.Pen.Color, clBlue);
    EXPECT_EQ(c.Pen.Width, 2);

    // With the source signal too, that pen draws the shared axes again 2 wide.
    auto both = PathImage();
    signal.DrawTP(*both, 0, 0, 1, 1);
    EXPECT_EQ(both->Canvas().Pixel(21, 300), clBlack);
    EXPECT_EQ(both->Canvas().Pixel(15, 331), clBlack);
    EXPECT_EQ(both->Canvas().Pen.Width, 1);
    // The next call on the same image draws its first row's axes with it too.
    signal.DrawTP(*image, 0, 0, 0, 0);
    EXPECT_EQ(image->Canvas().Pixel(21, 40), clBlack);
}

TEST(DrawTP, SourceSignalAloneAndWithTheRestoredOne)
{
    TSignal signal = CodedStartUp();
    auto source = PathImage();
    signal.DrawTP(*source, 0, 0, 0, 1);
    const TCanvas& c = source->Canvas();

    // The signal plot's curve, 234 rows lower, 2 pixels wide.
    for (int x = 33; x < 220; ++x)
        EXPECT_EQ(c.Pixel(x, CurveRow(signal, x) + 234), clRed) << x;
    EXPECT_TRUE(PixelsOf(source->Bitmap(), clBlue, 40, 285, 275, 400).empty()); // no restored line
    EXPECT_TRUE(PixelsOf(source->Bitmap(), clRed, 0, 285, 33, 400).empty());
    EXPECT_TRUE(TextAt(c, 30, 257, QStringLiteral("Uc,mB"), clRed));
    EXPECT_EQ(c.Pixel(21, 300), clWhite);
    EXPECT_EQ(c.Pen.Color, clRed);
    EXPECT_EQ(c.Pen.Width, 1);
    EXPECT_EQ(c.Font.Color, clBlue);

    // Both: one set of axes, both names, the red curve over the blue line.
    auto both = PathImage();
    signal.DrawTP(*both, 0, 0, 1, 1);
    const TCanvas& b = both->Canvas();
    EXPECT_TRUE(TextAt(b, 30, 257, QStringLiteral("Uc,mB"), clRed));
    EXPECT_TRUE(TextAt(b, 30, 270, QStringLiteral("Uc*,mB"), clBlue));
    const QImage restored = PathPlot(signal, 0, 0, 1, 0);
    for (const Pixel& p : Differences(both->Bitmap(), source->Bitmap())) {
        const TColor was = restored.pixel(p.first, p.second) | 0xff000000u;
        EXPECT_TRUE(was == b.Pixel(p.first, p.second) && was != clWhite) << p.first << "," << p.second;
    }
    for (const Pixel& p : PixelsOf(source->Bitmap(), clRed, 0, 275, 275, 400))
        EXPECT_EQ(b.Pixel(p.first, p.second), clRed) << p.first << "," << p.second;
    EXPECT_FALSE(PixelsOf(both->Bitmap(), clBlue, 40, 285, 275, 400).empty());
}

TEST(DrawTP, RowsAreIndependentOfEachOther)
{
    // Each row lies in its own band of the plot and looks the same whatever
    // else is switched on; every call starts from a white image.
    TSignal signal = CodedStartUp();
    const QImage all = PathPlot(signal, 1, 1, 1, 1);
    struct Band {
        int ip, d, fnch, is, top, bottom;
    };
    // Row 4's upper name reaches into the decoder's band; its axis starts below.
    const Band bands[] = {{1, 0, 0, 0, 70, 135}, {0, 1, 0, 0, 136, 256}, {0, 0, 1, 1, 261, 400}};
    for (const Band& band : bands) {
        const QImage alone = PathPlot(signal, band.ip, band.d, band.fnch, band.is);
        EXPECT_EQ(alone.copy(0, band.top, 275, band.bottom - band.top),
                  all.copy(0, band.top, 275, band.bottom - band.top))
            << band.top;
    }
    auto image = PathImage();
    signal.DrawTP(*image, 1, 1, 1, 1);
    signal.DrawTP(*image, 0, 0, 0, 0);
    EXPECT_EQ(image->Bitmap(), PathPlot(signal, 0, 0, 0, 0));
}

TEST(DrawTP, TablesOverrunsAreReported)
{
    struct Case {
        const char* name;
        int sampleCount, level3;
    };
    const Case cases[] = {
        {"more samples than rows", 16, 4},
        {"a level number past the table", 15, 17},
        {"a negative one past it", 15, -17},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TSignal signal = CodedStartUp();
        signal.SampleCount = static_cast<std::uint8_t>(k.sampleCount);
        signal.LevelNumber[3] = k.level3;
        EXPECT_THROW(PathPlot(signal, 0, 1, 0, 0), ERangeError);
        EXPECT_THROW(PathPlot(signal, 0, 0, 1, 0), ERangeError);
        // The rows that read no samples draw as usual.
        EXPECT_NO_THROW(PathPlot(signal, 1, 0, 0, 1));
    }
}

} // namespace
