#include "ClassUnit.h"
#include "PlotTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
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
        {1, {1, 0, 0, 0, 1, 1, 0, 0}, 1, 1},
        {1, {0, 0, 0, 0, 0, 0, 0, 1}, 1, 2}, // a last 1-bit leaves the pulse pen
        {1, {1, 1, 1, 1, 1, 1, 1, 1}, 1, 2},
        {1, {1, 1, 1, 1, 1, 1, 1, 0}, 2, 1},
        {2, {1, 1, 1, 1, 1, 1, 1, 1}, 2, 1},
        {2, {0, 0, 0, 0, 0, 0, 0, 0}, 1, 1},
        {0, {1, 1, 1, 1, 1, 1, 1, 1}, 2, 2}, // as found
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

} // namespace
