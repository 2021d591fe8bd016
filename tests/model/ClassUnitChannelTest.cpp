// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClassUnit.h"
#include "Errors.h"
#include "PlotTestSupport.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <vector>

using namespace ock;
using namespace ocktest;

namespace {

using Word = std::array<int, 8>; // bits 1 to 8

TSignal SignalWithWord(const Word& word)
{
    TSignal signal = StartUpSignal();
    for (int i = 1; i <= 8; ++i)
        signal.CodeWords[1][i] = static_cast<std::uint8_t>(word[i - 1]);
    return signal;
}

// Pixels of an axis-parallel line from (x0, y0) towards (x1, y1), end point left
// out, each point stamped as a pen `width` pixels wide stamps it: a square that
// starts (width - 1) / 2 pixels left of and above the point.
void AddWideLine(PixelSet& set, int x0, int y0, int x1, int y1, int width)
{
    const int back = (width - 1) / 2;
    const int sx = x1 > x0 ? 1 : (x1 < x0 ? -1 : 0);
    const int sy = y1 > y0 ? 1 : (y1 < y0 ? -1 : 0);
    for (int x = x0, y = y0; x != x1 || y != y1; x += sx, y += sy)
        for (int dy = 0; dy < width; ++dy)
            for (int dx = 0; dx < width; ++dx)
                set.insert({x - back + dx, y - back + dy});
}

void Stamp2(PixelSet& set, int x, int y)
{
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx)
            set.insert({x + dx, y + dy});
}

// The ripple of the arbitrary response, worked out apart from the plot: no
// column used comes near a half, so double precision gives the same rows.
int RippleRow(int base, int x) { return base - static_cast<int>(std::lround(2.0 * std::sin(x / 2.5))); }

PixelSet Clipped(const PixelSet& set, int width, int height)
{
    PixelSet out;
    for (const Pixel& p : set)
        if (InBox(p, 0, 0, width, height))
            out.insert(p);
    return out;
}

std::unique_ptr<TImage> ChannelImage()
{
    return PlotImage(193); // the window's plot image and the main window's lower one alike
}

struct LabelAt {
    int x, y;
    const char* text;
    TColor ink;
};

const LabelAt ChannelLabels[] = {
    {30, 0, "K(jw)-коэффициент передачи", clBlue},
    {240, 60, "w,кГц", clBlue},
    {30, 100, "ИКМ", clTeal},
    {253, 150, "t,mс", clTeal}, // Cyrillic es at the end
};

// --- DrawAChH --------------------------------------------------------------

struct WordCase {
    const char* name;
    Word word;
};

const WordCase Words[] = {
    {"never coded", {0, 0, 0, 0, 0, 0, 0, 0}},
    {"start-up word 1 0001100", {1, 0, 0, 0, 1, 1, 0, 0}},
    {"all ones", {1, 1, 1, 1, 1, 1, 1, 1}},
    {"any non-zero byte is a 1-bit", {0, 7, 0, 0, 0, 0, 0, 255}},
};

TEST(DrawAChH, ConstantResponseSlotsAndLabels)
{
    for (const WordCase& k : Words) {
        SCOPED_TRACE(k.name);
        auto image = ChannelImage();
        TSignal signal = SignalWithWord(k.word);
        signal.DrawAChH(*image, 1);
        const TCanvas& c = image->Canvas();

        // The response: a red line 3 pixels wide along row 35 from column 25 to 250.
        PixelSet response;
        AddWideLine(response, 25, 35, 250, 35, 3);
        EXPECT_EQ(PixelsOf(image->Bitmap(), clRed, 0, 20, 273, 55), response);

        // The word: 1-bits in slots 25 pixels apart, 0-bits 24 apart, every
        // segment blue and 2 pixels wide.
        PixelSet word;
        for (int i = 1; i <= 8; ++i) {
            if (k.word[i - 1] != 0) {
                const int a = 25 * (i - 1);
                AddWideLine(word, a + 33, 145, a + 33, 125, 2);
                AddWideLine(word, a + 33, 125, a + 47, 125, 2);
                AddWideLine(word, a + 47, 125, a + 47, 145, 2);
                EXPECT_TRUE(TextAt(c, a + 36, 147, QStringLiteral("1"), clRed)) << i;
            } else {
                const int b = 24 * (i - 1);
                AddWideLine(word, b + 33, 145, b + 47, 145, 2);
                EXPECT_TRUE(TextAt(c, b + 36, 147, QStringLiteral("0"), clRed)) << i;
            }
        }
        EXPECT_EQ(PixelsOf(image->Bitmap(), clBlue, 0, 105, 273, 193), word);

        for (const LabelAt& label : ChannelLabels)
            EXPECT_TRUE(TextAt(c, label.x, label.y, QString::fromUtf8(label.text), label.ink)) << label.text;
    }
}

TEST(DrawAChH, SlotColumnsOfTheListedWords)
{
    // The first blue column on the time axis row of each slot, read off the plot.
    struct Case {
        Word word;
        std::vector<int> pulses, flats;
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0, 0, 0}, {}, {33, 57, 81, 105, 129, 153, 177, 201}},
        {{1, 0, 0, 0, 1, 1, 0, 0}, {33, 133, 158}, {57, 81, 105, 177, 201}},
        {{1, 1, 1, 1, 1, 1, 1, 1}, {33, 58, 83, 108, 133, 158, 183, 208}, {}},
    };
    for (const Case& k : cases) {
        auto image = ChannelImage();
        TSignal signal = SignalWithWord(k.word);
        signal.DrawAChH(*image, 1);
        const TCanvas& c = image->Canvas();
        std::vector<int> pulses, flats;
        for (int x = 25; x < 273; ++x) {
            if (c.Pixel(x, 130) == clBlue && c.Pixel(x - 1, 130) != clBlue && c.Pixel(x + 5, 125) == clBlue)
                pulses.push_back(x);
            if (c.Pixel(x, 145) == clBlue && c.Pixel(x - 1, 145) != clBlue && c.Pixel(x, 130) != clBlue)
                flats.push_back(x);
        }
        EXPECT_EQ(pulses, k.pulses);
        EXPECT_EQ(flats, k.flats);
    }
    // The last of eight pulses: its right edge stands on column 222.
    auto image = ChannelImage();
    TSignal signal = SignalWithWord({1, 1, 1, 1, 1, 1, 1, 1});
    signal.DrawAChH(*image, 1);
    EXPECT_EQ(image->Canvas().Pixel(222, 135), clBlue);
    EXPECT_EQ(image->Canvas().Pixel(221, 135), clWhite);
}

TEST(DrawAChH, ArbitraryResponseRippleCarriesOntoThePulseTops)
{
    for (const WordCase& k : Words) {
        SCOPED_TRACE(k.name);
        auto image = ChannelImage();
        TSignal signal = SignalWithWord(k.word);
        signal.DrawAChH(*image, 2);
        const TCanvas& c = image->Canvas();
        const QImage& bitmap = image->Bitmap();

        // The response: 2 pixels wide through rows 35 - Round(2 sin(x / 2.5)) of
        // columns 25 to 280, from a start on row 35, clipped at the edge.
        PixelSet ripple;
        Stamp2(ripple, 25, 35);
        for (int x = 25; x < 280; ++x)
            Stamp2(ripple, x, RippleRow(35, x));
        EXPECT_EQ(PixelsOf(bitmap, clRed, 0, 20, 273, 55), Clipped(ripple, 273, 193));

        for (int i = 1; i <= 8; ++i) {
            if (k.word[i - 1] != 0) {
                const int a = 25 * (i - 1);
                // Between its edges a pulse top is the response curve above it,
                // 95 rows lower.
                for (int x = a + 35; x <= a + 46; ++x)
                    for (int y = 28; y <= 42; ++y)
                        EXPECT_EQ(c.Pixel(x, y + 95) == clBlue, c.Pixel(x, y) == clRed) << x << "," << y + 95;
                for (int y = 132; y <= 144; ++y) {
                    EXPECT_EQ(c.Pixel(a + 33, y), clBlue) << i << " left edge " << y;
                    EXPECT_EQ(c.Pixel(a + 47, y), clBlue) << i << " right edge " << y;
                }
                EXPECT_TRUE(TextAt(c, a + 34, 147, QStringLiteral("1"), clRed)) << i;
            } else {
                const int b = 24 * (i - 1);
                PixelSet flat;
                AddWideLine(flat, b + 33, 145, b + 47, 145, 2);
                for (const Pixel& p : flat)
                    EXPECT_EQ(c.Pixel(p.first, p.second), clBlue) << i;
                EXPECT_EQ(c.Pixel(b + 40, 140), clWhite) << i;
                EXPECT_TRUE(TextAt(c, b + 36, 147, QStringLiteral("0"), clRed)) << i;
            }
        }
        // The tops keep to the ripple's rows, well below the 20-pixel pulses of kind 1.
        for (int x = 25; x < 273; ++x)
            EXPECT_NE(c.Pixel(x, 125), clBlue) << x;
        for (const LabelAt& label : ChannelLabels)
            EXPECT_TRUE(TextAt(c, label.x, label.y, QString::fromUtf8(label.text), label.ink)) << label.text;
    }
}

TEST(DrawAChH, OtherKindsDrawTheFramesAndLabelsOnly)
{
    auto zero = ChannelImage();
    TSignal signal = SignalWithWord({1, 0, 0, 0, 1, 1, 0, 1});
    signal.DrawAChH(*zero, 0);
    const TCanvas& c = zero->Canvas();
    for (std::uint8_t kind : {3, 255}) {
        auto other = ChannelImage();
        signal.DrawAChH(*other, kind);
        EXPECT_EQ(other->Bitmap(), zero->Bitmap()) << int(kind);
    }
    // Nothing but black frames and the four labels.
    for (int y = 0; y < 193; ++y)
        for (int x = 0; x < 273; ++x) {
            const TColor p = c.Pixel(x, y);
            if (p == clWhite || p == clBlack)
                continue;
            bool inLabel = false;
            for (const LabelAt& label : ChannelLabels) {
                const QString text = QString::fromUtf8(label.text);
                inLabel |= InBox({x, y}, label.x, label.y, label.x + c.TextWidth(text), label.y + c.TextHeight(text));
            }
            EXPECT_TRUE(inLabel) << x << "," << y;
        }
    for (const LabelAt& label : ChannelLabels)
        EXPECT_TRUE(TextAt(c, label.x, label.y, QString::fromUtf8(label.text), label.ink)) << label.text;

    // The axes, each one pixel wide.
    for (auto [top, bottom, zeroRow] : {std::array{15, 95, 55}, std::array{105, 185, 145}}) {
        for (int y = top; y <= bottom; ++y) {
            EXPECT_EQ(c.Pixel(20, y), clBlack) << y;
            if (y != zeroRow) {
                EXPECT_EQ(c.Pixel(23, y), clWhite) << y;
            }
        }
        EXPECT_EQ(c.Pixel(20, bottom + 1), clWhite);
        for (int x = 0; x <= 270; ++x)
            EXPECT_EQ(c.Pixel(x, zeroRow), clBlack) << x;
        EXPECT_EQ(c.Pixel(271, zeroRow), clWhite);
        EXPECT_EQ(c.Pixel(100, zeroRow + 1), clWhite);
        // Arrowheads without their end pixels.
        EXPECT_EQ(c.Pixel(21, top + 3), clBlack);
        EXPECT_EQ(c.Pixel(19, top + 3), clBlack);
        EXPECT_EQ(c.Pixel(22, top + 5), clWhite);
        EXPECT_EQ(c.Pixel(266, zeroRow - 2), clBlack);
        EXPECT_EQ(c.Pixel(266, zeroRow + 2), clBlack);
        EXPECT_EQ(c.Pixel(265, zeroRow - 2), clWhite);
    }
}

TEST(DrawAChH, PenAndFontItLeaves)
{
    struct Case {
        std::uint8_t kind;
        Word word;
        int widthBefore, widthAfter;
    };
    const Case cases[] = {
        {1, {1, 0, 0, 0, 1, 1, 0, 0}, 1, 1}, {1, {0, 0, 0, 0, 0, 0, 0, 1}, 1, 2}, // a last 1-bit leaves the pulse pen
        {1, {1, 1, 1, 1, 1, 1, 1, 1}, 1, 2}, {1, {1, 1, 1, 1, 1, 1, 1, 0}, 2, 1}, {2, {1, 1, 1, 1, 1, 1, 1, 1}, 2, 1},
        {2, {0, 0, 0, 0, 0, 0, 0, 0}, 1, 1}, {0, {1, 1, 1, 1, 1, 1, 1, 1}, 2, 2}, // as found
        {3, {1, 1, 1, 1, 1, 1, 1, 1}, 1, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(k.kind) << ", width before " << k.widthBefore);
        auto image = ChannelImage();
        TCanvas& c = image->Canvas();
        c.Pen.Width = k.widthBefore;
        c.Pen.Color = clLime;
        c.Brush.Color = clYellow;
        TSignal signal = SignalWithWord(k.word);
        signal.DrawAChH(*image, k.kind);
        EXPECT_EQ(c.Pen.Width, k.widthAfter);
        EXPECT_EQ(c.Pen.Color, clBlack);
        EXPECT_EQ(c.Pen.Style, TPenStyle::Solid);
        EXPECT_EQ(c.Font.Color, clRed); // for every kind
        EXPECT_EQ(c.Brush.Color, clWhite);
        // The frames are drawn with the pen as found, in its colour.
        EXPECT_EQ(c.Pixel(20, 60), clLime);
        EXPECT_EQ(c.Pixel(21, 60), k.widthBefore == 2 ? clLime : clWhite);
    }
}

TEST(DrawAChH, AWideLastPulsePenWidensTheNextFrames)
{
    auto image = ChannelImage();
    TSignal signal = SignalWithWord({1, 0, 0, 0, 1, 1, 0, 1});
    signal.DrawAChH(*image, 1);
    signal.DrawAChH(*image, 1);
    const TCanvas& c = image->Canvas();
    for (int y : {40, 60, 90, 120, 180}) {
        EXPECT_EQ(c.Pixel(20, y), clBlack) << y;
        EXPECT_EQ(c.Pixel(21, y), clBlack) << y;
    }
    // Both time axes, clear of the slots.
    for (int x : {5, 25, 255}) {
        EXPECT_EQ(c.Pixel(x, 56), clBlack) << x;
        EXPECT_EQ(c.Pixel(x, 146), clBlack) << x;
    }
    // Kind 2 starts from the same wide pen but leaves it 1 pixel wide.
    signal.DrawAChH(*image, 2);
    EXPECT_EQ(c.Pixel(21, 60), clBlack);
    signal.DrawAChH(*image, 2);
    EXPECT_EQ(c.Pixel(21, 60), clWhite);
}

// --- DrawAH ----------------------------------------------------------------

// The amplitude-characteristic window's plot image.
std::unique_ptr<TImage> CharacteristicImage()
{
    auto image = std::make_unique<TImage>();
    image->resize(313, 213);
    return image;
}

TSignal VariantAt(int variant, double fd = 4.0)
{
    TSignal signal = StartUpSignal();
    signal.Variant = static_cast<std::uint8_t>(variant);
    signal.Fd = fd;
    return signal;
}

QImage CharacteristicPlot(TSignal signal, std::uint8_t kind)
{
    auto image = CharacteristicImage();
    signal.DrawAH(*image, kind);
    return image->Bitmap();
}

int TopmostIn(const TCanvas& c, TColor colour, int x, int y0, int y1)
{
    for (int y = y0; y < y1; ++y)
        if (c.Pixel(x, y) == colour)
            return y;
    return -1;
}

int CountIn(const TCanvas& c, TColor colour, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += c.Pixel(x, y) == colour;
    return n;
}

TEST(DrawAH, NonlinearCurveRowsIncludingTheHalves)
{
    auto image = CharacteristicImage();
    TSignal signal = VariantAt(1);
    signal.DrawAH(*image, 2);
    const TCanvas& c = image->Canvas();
    // The curve climbs to the right, so a column's topmost lime pixel is the
    // curve's own point there. Columns 35, 85 and 135 lie on or at a rounding
    // error from a half: 133, 62 (not 63, as a double evaluation gives) and 27.
    const std::pair<int, int> rows[] = {{30, 141}, {35, 133}, {55, 100}, {70, 80}, {85, 62}, {100, 48}, {135, 27}};
    for (auto [x, y] : rows)
        EXPECT_EQ(TopmostIn(c, clLime, x, 0, 213), y) << "column " << x;
    // From column 30 to the end of the curve's last segment.
    EXPECT_EQ(CountIn(c, clLime, 0, 0, 30, 213), 0);
    EXPECT_GT(CountIn(c, clLime, 150, 0, 152, 213), 0);
    EXPECT_EQ(CountIn(c, clLime, 152, 0, 313, 213), 0);
}

struct PulseCase {
    int variant;
    std::array<int, 3> v; // Round(SignalValue) at columns 47, 63 and 79
};

const PulseCase Pulses[] = {{1, {-12, -27, -23}}, {2, {-45, -29, 23}}, {6, {-19, -60, -21}}, {7, {-38, -65, 10}}};

TEST(DrawAH, PulsesStandAtTheFixedInstants)
{
    for (const PulseCase& k : Pulses) {
        SCOPED_TRACE(testing::Message() << "variant " << k.variant);
        auto image = CharacteristicImage();
        TSignal signal = VariantAt(k.variant);
        signal.DrawAH(*image, 0); // the pulses without the construction over them
        const TCanvas& c = image->Canvas();
        const int sampleX[] = {47, 63, 79};
        for (int i = 0; i < 3; ++i) {
            const int x = sampleX[i], o = 15 * i, v = k.v[i];
            ASSERT_EQ(static_cast<int>(Round(signal.SignalValue(x))), v);
            // Output: 8 columns wide from the time axis at row 80 to row 80 + v.
            const int left = o + x + 165;
            EXPECT_EQ(c.Pixel(left + 4, 80 + v), clRed) << "output " << i;
            EXPECT_NE(c.Pixel(left + 4, v < 0 ? 79 + v : 82 + v), clRed) << "output " << i;
            for (int y = std::min(80, 80 + v) + 1; y < std::max(80, 80 + v); ++y) {
                EXPECT_EQ(c.Pixel(left, y), clRed) << "output " << i << " row " << y;
                EXPECT_EQ(c.Pixel(left + 9, y), clRed) << "output " << i << " row " << y;
                EXPECT_EQ(c.Pixel(left + 10, y), clWhite) << "output " << i << " row " << y;
            }
            // Input: 8 rows tall, from column 72 out to column 72 - v.
            const int top = o + x + 70;
            EXPECT_EQ(c.Pixel(72 - v, top + 4), clRed) << "input " << i;
            EXPECT_NE(c.Pixel(v < 0 ? 74 - v : 71 - v, top + 4), clRed) << "input " << i;
            for (int y = top; y <= top + 9; ++y)
                EXPECT_EQ(c.Pixel(v < 0 ? 73 - v : 72 - v, y), clRed) << "input " << i << " row " << y;
            EXPECT_NE(c.Pixel(72 - v, top - 1), clRed) << "input " << i;
            EXPECT_NE(c.Pixel(72 - v, top + 10), clRed) << "input " << i;
        }
        // The constructions only ever cover parts of the pulses.
        const PixelSet pulses = PixelsOf(image->Bitmap(), clRed);
        for (std::uint8_t kind : {1, 2}) {
            const PixelSet red = PixelsOf(CharacteristicPlot(VariantAt(k.variant), kind), clRed);
            EXPECT_TRUE(std::includes(pulses.begin(), pulses.end(), red.begin(), red.end())) << int(kind);
            EXPECT_GT(red.size(), pulses.size() * 3 / 4) << int(kind);
        }
    }
}

TEST(DrawAH, LinearConstructionOfVariantOne)
{
    auto image = CharacteristicImage();
    TSignal signal = VariantAt(1);
    signal.DrawAH(*image, 1);
    const TCanvas& c = image->Canvas();

    // The characteristic: row 150 - c, 2 pixels wide, from (25, 125) to (145, 5).
    for (int x : {25, 40, 60, 110, 130, 144})
        EXPECT_EQ(c.Pixel(x, 150 - x), clLime) << x;
    EXPECT_NE(c.Pixel(24, 126), clLime);
    EXPECT_NE(c.Pixel(146, 4), clLime);

    // Navy dashes rise at columns 84, 99 and 95 and turn right on rows 68, 53
    // and 57: the only columns and rows with long navy runs.
    std::vector<int> columns, rows;
    for (int x = 0; x < 313; ++x)
        if (CountIn(c, clNavy, x, 0, x + 1, 213) >= 20)
            columns.push_back(x);
    for (int y = 0; y < 213; ++y)
        if (CountIn(c, clNavy, 0, y, 313, y + 1) >= 20)
            rows.push_back(y);
    EXPECT_EQ(columns, (std::vector<int>{84, 95, 99}));
    EXPECT_EQ(rows, (std::vector<int>{53, 57, 68}));
    // Dashed: the gaps are white, the lines 1 pixel wide.
    EXPECT_GT(CountIn(c, clWhite, 84, 69, 85, 113), 0);
    EXPECT_EQ(CountIn(c, clNavy, 85, 69, 86, 113), 0);
    // The first one starts 5 rows above its input pulse and ends at its output pulse.
    EXPECT_EQ(c.Pixel(84, 112), clNavy);
    EXPECT_NE(c.Pixel(84, 113), clNavy);
    EXPECT_EQ(CountIn(c, clNavy, 212, 68, 213, 69), 0);
    EXPECT_EQ(CountIn(c, clGreen, 0, 0, 313, 213), 0);

    EXPECT_EQ(c.Pen.Color, clNavy);
    EXPECT_EQ(c.Pen.Width, 1);
    EXPECT_EQ(c.Pen.Style, TPenStyle::Solid);
}

TEST(DrawAH, BandsBetweenTheLinearAndTheNonlinearOutput)
{
    struct Case {
        int variant, pulse;
        int left, top, bottom; // band columns left .. left + 9, rows top .. bottom
    };
    const Case cases[] = {
        {1, 1, 211, 62, 66},   {1, 2, 242, 48, 51},
        {1, 3, 273, 51, 55},   {6, 2, 242, 20, 27}, // over the top of a pulse the nonlinear channel cuts off
        {2, 3, 273, 103, 108}, // below the axis, reaching further down
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "variant " << k.variant << ", pulse " << k.pulse);
        auto image = CharacteristicImage();
        TSignal signal = VariantAt(k.variant);
        signal.DrawAH(*image, 2);
        const TCanvas& c = image->Canvas();
        for (int x = k.left; x <= k.left + 9; ++x)
            for (int y = k.top; y <= k.bottom; ++y)
                EXPECT_EQ(c.Pixel(x, y), clGreen) << x << "," << y;
        for (int x = k.left + 2; x <= k.left + 7; ++x) {
            EXPECT_NE(c.Pixel(x, k.top - 1), clGreen) << x;
            EXPECT_NE(c.Pixel(x, k.bottom + 1), clGreen) << x;
        }
        EXPECT_NE(c.Pixel(k.left - 1, (k.top + k.bottom) / 2), clGreen);
        EXPECT_NE(c.Pixel(k.left + 10, (k.top + k.bottom) / 2), clGreen);
    }
    // No band where the two outputs meet: variant 3's first sample, r = B = 36.
    // Only the dashed projection crosses there, on row 36.
    {
        auto image = CharacteristicImage();
        TSignal signal = VariantAt(3);
        signal.DrawAH(*image, 2);
        EXPECT_EQ(CountIn(image->Canvas(), clGreen, 211, 30, 221, 36), 0);
        EXPECT_EQ(CountIn(image->Canvas(), clGreen, 211, 37, 221, 43), 0);
    }
    // The pulses of the last pass are drawn while the pen is still dashed, and
    // come out solid: variant 2's third sample, below the axis.
    auto image = CharacteristicImage();
    TSignal signal = VariantAt(2);
    signal.DrawAH(*image, 2);
    const TCanvas& c = image->Canvas();
    for (int y = 81; y <= 102; ++y)
        EXPECT_EQ(c.Pixel(274, y), clRed) << y;
    for (int x = 49; x <= 73; ++x)
        EXPECT_EQ(c.Pixel(x, 179), clRed) << x;
    EXPECT_EQ(c.Pen.Color, clGreen);
    EXPECT_EQ(c.Pen.Width, 1);
    EXPECT_EQ(c.Pen.Style, TPenStyle::Solid);
    EXPECT_EQ(c.Brush.Color, clWhite);
    EXPECT_EQ(c.Font.Color, clTeal);
}

TEST(DrawAH, OtherKindsDrawFramesLabelsAndPulses)
{
    auto image = CharacteristicImage();
    TSignal signal = VariantAt(1);
    TCanvas& c = image->Canvas();
    signal.DrawAH(*image, 0);
    EXPECT_EQ(CharacteristicPlot(VariantAt(1), 7), image->Bitmap());
    for (TColor colour : {clLime, clNavy, clGreen})
        EXPECT_EQ(CountIn(c, colour, 0, 0, 313, 213), 0) << std::hex << colour;
    EXPECT_GT(CountIn(c, clRed, 0, 0, 313, 213), 0);

    const LabelAt labels[] = {
        {60, 62, "0", clTeal},      {78, 2, "Uвых,B", clTeal},  {150, 83, "Uвх,B", clTeal},
        {75, 195, "t,mc", clTeal},  {150, 95, "Uвх,B", clTeal}, {60, 97, "0", clTeal},
        {190, 2, "Uвых,B", clTeal}, {290, 65, "t,mc", clTeal},  {185, 82, "0", clTeal},
    };
    for (const LabelAt& label : labels)
        EXPECT_TRUE(TextAt(c, label.x, label.y, QString::fromUtf8(label.text), label.ink)) << label.text;

    // The characteristic's frame black, the signals' frames blue.
    for (auto [x, y, colour] : {std::tuple{70, 6, clBlack},
                                {70, 99, clBlack},
                                {41, 80, clBlack},
                                {169, 80, clBlack},
                                {70, 106, clBlue},
                                {70, 199, clBlue},
                                {61, 110, clBlue},
                                {169, 110, clBlue},
                                {180, 6, clBlue},
                                {180, 89, clBlue},
                                {176, 80, clBlue},
                                {309, 80, clBlue}})
        EXPECT_EQ(c.Pixel(x, y), colour) << x << "," << y;
    for (auto [x, y] : {std::pair{70, 101}, {70, 201}, {180, 91}, {311, 80}, {171, 80}, {171, 110}, {39, 80}})
        EXPECT_EQ(c.Pixel(x, y), clWhite) << x << "," << y;

    EXPECT_EQ(c.Pen.Color, clRed);
    EXPECT_EQ(c.Pen.Width, 2);
    EXPECT_EQ(c.Pen.Style, TPenStyle::Solid);
    EXPECT_EQ(c.Font.Color, clTeal);
}

TEST(DrawAH, TheFrameTakesThePenWidthAsFound)
{
    auto image = CharacteristicImage();
    TCanvas& c = image->Canvas();
    c.Pen.Width = 2;
    TSignal signal = VariantAt(1);
    signal.DrawAH(*image, 1);
    EXPECT_EQ(c.Pixel(71, 50), clBlack);
    signal.DrawAH(*image, 1); // kind 1 left it 1 pixel wide
    EXPECT_EQ(c.Pixel(71, 50), clWhite);
}

TEST(DrawAH, HandsBackTheStudentsSampling)
{
    const QImage atEight = CharacteristicPlot(VariantAt(3, 4.0), 2);
    for (double fd : {1.0, 1.5, 2.0, 3.5, 4.0}) {
        SCOPED_TRACE(testing::Message() << "Fd " << fd);
        TSignal signal = VariantAt(3, fd);
        signal.SampleCount = 99; // left from some earlier frequency
        signal.SampleX.fill(999);
        auto image = CharacteristicImage();
        signal.DrawAH(*image, 2);
        EXPECT_EQ(image->Bitmap(), atEight);

        TSignal sampled = VariantAt(3, fd);
        auto scratch = PlotImage();
        sampled.DrawAIM1(*scratch);
        EXPECT_EQ(signal.Fd, fd);
        EXPECT_EQ(signal.SampleCount, sampled.SampleCount);
        EXPECT_EQ(signal.SampleX, sampled.SampleX);
    }
    TSignal signal = VariantAt(1, 1.0);
    auto image = CharacteristicImage();
    signal.DrawAH(*image, 1);
    EXPECT_EQ(signal.SampleCount, 4);
    EXPECT_EQ(signal.SampleX[1], 63);
    EXPECT_EQ(signal.SampleX[3], 189);
    EXPECT_EQ(signal.SampleX[4], 0);
}

TEST(DrawAH, FailuresLeaveTheStudentsFrequencyAndSampling)
{
    struct Case {
        const char* name;
        int variant;
        double fd;
        bool drawn; // whether the figure was complete when the error came
    };
    const Case cases[] = {
        {"variant 0 fails in the first sampling", 0, 1.5, false},
        {"a frequency the sampling rejects fails after the figure", 1, 5.0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TSignal signal = VariantAt(k.variant, k.fd);
        signal.SampleCount = 4;
        signal.SampleX.fill(0);
        signal.SampleX[1] = 63;
        const TSignal before = signal;
        auto image = CharacteristicImage();
        image->Canvas().Brush.Color = clYellow;
        image->Canvas().FillRect({0, 0, 313, 213});
        const QImage untouched = image->Bitmap();
        EXPECT_THROW(signal.DrawAH(*image, 2), EError);
        EXPECT_EQ(signal.Fd, k.fd);
        EXPECT_EQ(signal.SampleCount, before.SampleCount);
        EXPECT_EQ(signal.SampleX, before.SampleX);
        if (k.drawn) {
            EXPECT_EQ(image->Bitmap(), CharacteristicPlot(VariantAt(k.variant), 2));
        } else {
            EXPECT_EQ(image->Bitmap(), untouched);
        }
    }
    TSignal broken = VariantAt(0, 2.0);
    auto image = CharacteristicImage();
    EXPECT_THROW(broken.DrawAH(*image, 1), EZeroDivide);
}

// Records every widget shown while it lives.
class ShowWatcher : public QObject {
public:
    ShowWatcher() { qApp->installEventFilter(this); }
    ~ShowWatcher() override { qApp->removeEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show && object->isWidgetType())
            ++shown;
        return false;
    }
};

TEST(DrawAH, SamplesOffScreenWithoutShowingAnything)
{
    const qsizetype before = QApplication::topLevelWidgets().size();
    ShowWatcher watcher;
    auto image = CharacteristicImage();
    TSignal signal = VariantAt(1, 2.0);
    signal.DrawAH(*image, 1);
    signal.DrawAH(*image, 2);
    QApplication::processEvents();
    EXPECT_EQ(watcher.shown, 0);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), before + 1); // our own image only
}

} // namespace
