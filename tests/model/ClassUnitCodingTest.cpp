// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClassUnit.h"
#include "Errors.h"
#include "PlotTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace ock;
using namespace ocktest;

namespace {

// Bit 1, the sign bit, comes first in the text. The bytes are added to '0' without being reduced
// to 0 or 1, so a stored byte such as 2 shows up as "2" and fails the comparison instead of
// passing for a 1-bit.
std::string Word(const TSignal& signal, int k)
{
    std::string out;
    for (int bit = 1; bit <= 8; ++bit)
        out += char('0' + signal.CodeWords[k][bit]);
    return out;
}

// Takes the same order as Word, so a string written here reads back unchanged. The string needs at
// least eight characters, since the loop reads bits[0] to bits[7] without checking the length.
void SetWord(TSignal& signal, int k, const std::string& bits)
{
    for (int bit = 1; bit <= 8; ++bit)
        signal.CodeWords[k][bit] = static_cast<std::uint8_t>(bits[bit - 1] - '0');
}

// Sampled and quantized as the lesson does it before coding.
TSignal Quantized(int variant = 1, double fd = 4.0, double delta = 1.3)
{
    // The order of calls matters: DrawAIM1 fills the sample instants, which DrawQuantization then
    // works on. The image and the grid are scratch targets that end with this function, and only
    // the state gathered in the signal goes on to the coding tests.
    TSignal signal = StartUpSignal();
    signal.Variant = static_cast<std::uint8_t>(variant);
    signal.Fd = fd;
    signal.Delta = delta;
    auto image = PlotImage(245);
    TStringGrid grid;
    grid.setColumnCount(5);
    grid.setRowCount(7);
    signal.DrawAIM1(*image);
    signal.DrawQuantization(*image, grid);
    return signal;
}

// --- DrawCode --------------------------------------------------------------

TEST(DrawCode, WordsCarryTheSignAndTheLevelHeightInPixels)
{
    struct Case {
        int variant;
        double fd, delta;
        int row;
        const char* word;
        const char* why;
    };
    // Bit 1 is 1 for a sample at or above zero and 0 below it. Bits 2 to 8 are the level's height
    // in pixels as a binary number, highest bit first: 12 = 8 + 4 gives 0001100, so the word is
    // 10001100, while 24 pixels below zero gives 0 and 0011000.
    const Case cases[] = {
        {1, 4.0, 1.3, 1, "10001100", "level 3 is 12 pixels high"},
        {1, 4.0, 1.3, 2, "10011000", "24"},
        {1, 4.0, 1.3, 5, "10110000", "48"},
        {1, 4.0, 1.3, 7, "10000110", "6"},
        {1, 4.0, 1.3, 8, "00011000", "below zero"},
        {1, 4.0, 1.3, 12, "10000000", "level 0 above zero"},
        {1, 4.0, 1.3, 15, "10000000", "row past the stored instants"},
        {1, 3.5, 1.3, 1, "00000011", "3 pixels below zero: the last bit from the remainder 1"},
        {6, 3.5, 1.3, 1, "10000000", "just below zero on level 0 keeps the sign bit 1"},
        {2, 4.0, 0.65, 11, "11000000", "64 at step 0.5"},
    };
    // A fresh signal is built for each case because DrawCode writes its words into the signal.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        TSignal signal = Quantized(k.variant, k.fd, k.delta);
        auto image = PlotImage(245);
        signal.DrawCode(*image);
        EXPECT_EQ(Word(signal, k.row), k.word);
    }
}

TEST(DrawCode, WritesOnlyTheSampledRows)
{
    TSignal signal = Quantized(1, 1.0); // SampleCount 4
    // The marker differs from both words expected below, so a row that still holds it was not
    // written, and a row that DrawCode should write can't pass by accident.
    for (int k = 1; k <= 15; ++k)
        SetWord(signal, k, "01010101");
    auto image = PlotImage(245);
    signal.DrawCode(*image);
    EXPECT_EQ(Word(signal, 1), "10011000"); // column 63, about 27.18: level 24
    EXPECT_EQ(Word(signal, 4), "10000000"); // instant 4 is not stored: column 0
    for (int k = 5; k <= 15; ++k)
        EXPECT_EQ(Word(signal, k), "01010101") << k;
}

// The code row of one word: a 2-pixel pulse 12 wide for a 1, a flat stroke for a 0.
PixelSet CodeRow(const std::string& word)
{
    // Ones and zeros share a pitch of 24 columns here, so the slot of bit i starts at 24 * (i - 1)
    // + 33 whatever the word: bit 1 at column 33, bit 5 at 129, bit 8 at 201. The gaps between
    // slots stay empty because each slot is a path of its own.
    PixelSet out;
    for (int i = 1; i <= 8; ++i) {
        const int a = 24 * (i - 1);
        if (word[i - 1] == '1')
            AddPath(out, {{a + 33, 218}, {a + 33, 200}, {a + 45, 200}, {a + 45, 218}}, 2);
        else
            AddPath(out, {{a + 33, 218}, {a + 45, 218}}, 2);
    }
    return out;
}

TEST(DrawCode, StartUpFigure)
{
    TSignal signal = Quantized();
    auto image = PlotImage(245);
    // A colour the figure doesn't use, so the blue found in the font at the end must have been set
    // by DrawCode and can't be left from before.
    image->Canvas().Font.Color = clFuchsia;
    signal.DrawCode(*image);
    const TCanvas& c = image->Canvas();
    const QImage& bitmap = image->Bitmap();

    // Upper part: a red outline 4 wide from the zero line to each level, up or
    // down by the sign; a level-0 sample leaves a stroke on the zero line.
    PixelSet pulses;
    for (int k = 1; k <= 15; ++k) {
        const int x = signal.SampleX[k];
        const int n = signal.LevelNumber[k];
        // Levels is indexed by the size of the level number and the sign is applied afterwards.
        // Level 3, 12 pixels high, gives row 96 - 12 = 84; level -3 would give row 96 + 12 = 108.
        const int top = ZeroY - (n < 0 ? -signal.Levels[-n] : signal.Levels[n]);
        AddPath(pulses, {{x, ZeroY}, {x, top}, {x + 4, top}, {x + 4, ZeroY}});
    }
    // Row 1, 12 pixels above zero: up from row 96 to 84 over columns 47 to 51.
    for (auto [x, y] : std::vector<Pixel>{{47, 96}, {47, 85}, {47, 84}, {50, 84}, {51, 84}, {51, 95}})
        EXPECT_EQ(c.Pixel(x, y), clRed) << x << "," << y;
    // The closing stroke leaves out its end point, so the right edge stops at row 95 while the
    // left edge starts on row 96 itself.
    EXPECT_NE(c.Pixel(51, 96), clRed);
    EXPECT_NE(c.Pixel(47, 83), clRed);
    EXPECT_EQ(PixelsOf(bitmap, clRed, 0, 0, 273, 186), pulses);
    const QString name = QStringLiteral("Uкв,mB");
    EXPECT_TRUE(TextAt(c, 30, 0, name, clBlue));

    // Only the pulses and the name change the frame above the code row.
    auto frame = PlotImage(245);
    // The bare frame is the reference for the comparison below. The box of the name is exempt
    // there, because its text differs between a figure with pulses and one without.
    signal.ClearImage(*frame);
    signal.DrawAxes(*frame);
    for (const Pixel& p : Differences(bitmap, frame->Bitmap()))
        if (p.second < 186 && !pulses.count(p) && !InBox(p, 30, 0, 30 + c.TextWidth(name), c.TextHeight(name)))
            ADD_FAILURE() << "stray pixel at " << p.first << "," << p.second;

    // Code row of word 1, 1 0001100, with its digits in blue.
    EXPECT_EQ(PixelsOf(bitmap, clBlue, 0, 194, 273, 220), CodeRow("10001100"));
    // The digits start on row 220, just below the area compared above, so their blue does not mix
    // with that of the pulses. Each stands two columns right of its slot's left edge.
    for (int i = 1; i <= 8; ++i)
        EXPECT_TRUE(TextAt(c, 24 * (i - 1) + 35, 220,
                           i == 1 || i == 5 || i == 6 ? QStringLiteral("1") : QStringLiteral("0"), clBlue))
            << i;
    EXPECT_TRUE(TextAt(c, 30, 186, QStringLiteral("ИКМ"), clGreen));
    // The code row's time axis ends in an arrowhead that crosses "t,mc".
    EXPECT_TRUE(TextAt(c, 253, 205, QStringLiteral("t,mc"), clGreen, {{269, 216}, {270, 217}, {271, 217}}));
    // The axis is checked from column 230 only, because the blue strokes lie on the same row 218
    // and the last slot reaches to about column 214.
    for (int x = 230; x < 272; ++x)
        EXPECT_EQ(c.Pixel(x, 218), clBlack) << x;
    for (int y = 198; y <= 243; ++y)
        EXPECT_EQ(c.Pixel(20, y), clBlack) << y;

    EXPECT_EQ(c.Pen.Color, clBlack);
    EXPECT_EQ(c.Pen.Width, 1);
    EXPECT_EQ(c.Font.Color, clBlue);
}

TEST(DrawCode, WithoutRowsTheDigitsStayRed)
{
    // Never sampled: no pulse changes the font to blue, so the digits of the
    // word left from before come out in the red of the labels.
    TSignal signal = StartUpSignal();
    // With no sampled rows DrawCode has nothing to encode, so this word survives the call and is
    // the one the code row shows.
    SetWord(signal, 1, "01000001");
    auto image = PlotImage(245);
    signal.DrawCode(*image);
    const TCanvas& c = image->Canvas();
    EXPECT_EQ(Word(signal, 1), "01000001");
    EXPECT_EQ(PixelsOf(image->Bitmap(), clBlue, 0, 194, 273, 220), CodeRow("01000001"));
    for (int i = 1; i <= 8; ++i)
        EXPECT_TRUE(
            TextAt(c, 24 * (i - 1) + 35, 220, i == 2 || i == 8 ? QStringLiteral("1") : QStringLiteral("0"), clRed))
            << i;
    // The name changes to "Uкв,mB" only in a figure with rows; here it keeps its earlier text.
    EXPECT_TRUE(TextAt(c, 30, 0, QStringLiteral("Uc,mB"), clBlue));
    EXPECT_TRUE(PixelsOf(image->Bitmap(), clRed, 0, 0, 273, 186).empty());
}

TEST(DrawCode, RepeatingGivesTheSamePictureAndWords)
{
    // The second call starts from what the first one left: a blue font and words already filled
    // in. Neither may show in the result.
    TSignal signal = Quantized();
    auto image = PlotImage(245);
    signal.DrawCode(*image);
    const QImage once = image->Bitmap();
    const auto words = signal.CodeWords;
    signal.DrawCode(*image);
    EXPECT_EQ(Differences(image->Bitmap(), once), PixelSet{});
    EXPECT_EQ(signal.CodeWords, words);
}

TEST(DrawCode, RowsOrLevelNumbersBeyondTheTablesRaise)
{
    {
        TSignal signal = Quantized();
        // One more than the 15 rows of the table. Word 1 is still zero afterwards, so the count is
        // rejected before any row is coded, unlike a bad level number, which is noticed only when
        // its row is reached.
        signal.SampleCount = 16;
        auto image = PlotImage(245);
        EXPECT_THROW(signal.DrawCode(*image), ERangeError);
        EXPECT_EQ(Word(signal, 1), "00000000");
    }
    // Both signs are tried because a negative number looks up its height under the opposite,
    // positive index. Rows coded before the failure are not rolled back.
    for (int n : {17, -17}) {
        TSignal signal = Quantized();
        signal.LevelNumber[2] = n;
        auto image = PlotImage(245);
        EXPECT_THROW(signal.DrawCode(*image), ERangeError) << n;
        EXPECT_EQ(Word(signal, 1), "10001100"); // row 1 was done before row 2 failed
        EXPECT_EQ(Word(signal, 2), "00000000");
    }
}

// --- DrawChPI --------------------------------------------------------------

std::unique_ptr<TImage> ChPIImage()
{
    auto image = PlotImage(193);
    // DrawChPI draws its axes with the pen it finds, so the colour is fixed here to keep the axes
    // out of the blue pixels that the tests collect.
    image->Canvas().Pen.Color = clBlack;
    return image;
}

// The blue of both rows for one word: PCM pulses at 25 per 1 slot and flat
// strokes at 24 per 0 slot; with AMI, marks alternating from positive.
PixelSet ChPIRows(const std::string& word, bool ami)
{
    PixelSet out;
    // The polarity turns over only on a 1-bit, and zeros in between leave it alone. In 10001100
    // bit 1 goes up to row 125, bit 5 down to row 165 and bit 6 up again, 20 rows to either side
    // of the axis at 145.
    bool positive = true;
    for (int i = 1; i <= 8; ++i) {
        if (word[i - 1] == '1') {
            // The slot's position depends on the bit's own value and not on its neighbours: bit 8
            // starts at column 208 as a 1 but at 201 as a 0.
            const int a = 25 * (i - 1);
            AddPath(out, {{a + 33, 55}, {a + 33, 35}, {a + 47, 35}, {a + 47, 55}}, 2);
            if (ami) {
                const int level = positive ? 125 : 165;
                AddPath(out, {{a + 33, 145}, {a + 33, level}, {a + 47, level}, {a + 47, 145}}, 2);
                positive = !positive;
            }
        } else {
            const int a = 24 * (i - 1);
            AddPath(out, {{a + 33, 55}, {a + 47, 55}}, 2);
            if (ami)
                AddPath(out, {{a + 33, 145}, {a + 47, 145}}, 2);
        }
    }
    return out;
}

// Digits of both rows, in red.
void ExpectDigits(const TCanvas& c, const std::string& word, bool ami)
{
    // Must start and turn over exactly as in ChPIRows, or the digits would disagree with the
    // marks. A mark's digit stands at a + 34 for both polarities, two columns left of the PCM
    // digit of the same bit.
    bool positive = true;
    for (int i = 1; i <= 8; ++i) {
        SCOPED_TRACE(testing::Message() << "bit " << i);
        if (word[i - 1] == '1') {
            const int a = 25 * (i - 1);
            EXPECT_TRUE(TextAt(c, a + 36, 57, QStringLiteral("1"), clRed));
            if (ami) {
                EXPECT_TRUE(TextAt(c, a + 34, 175, positive ? QStringLiteral("1") : QStringLiteral("-1"), clRed));
                positive = !positive;
            }
        } else {
            const int a = 24 * (i - 1);
            EXPECT_TRUE(TextAt(c, a + 36, 57, QStringLiteral("0"), clRed));
            if (ami) {
                EXPECT_TRUE(TextAt(c, a + 36, 175, QStringLiteral("0"), clRed));
            }
        }
    }
}

TEST(DrawChPI, WordsInBothRows)
{
    struct Case {
        const char* word;
        const char* why;
    };
    const Case cases[] = {
        {"10001100", "start-up word: marks +, -, +"},
        {"10110000", "marks +, -, + on bits 1, 3, 4"},
        {"00000000", "never coded: flat strokes, no mark"},
        {"11111111", "all ones: strict alternation"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        TSignal signal = StartUpSignal();
        // Filling in row 1 is enough for DrawChPI, so these cases need no sampling or coding
        // first.
        SetWord(signal, 1, k.word);
        auto image = ChPIImage();
        signal.DrawChPI(*image, 2);
        const TCanvas& c = image->Canvas();
        // Labels are green and digits red, so the blue of the whole image is just the pulses and
        // strokes of both rows.
        EXPECT_EQ(PixelsOf(image->Bitmap(), clBlue), ChPIRows(k.word, true));
        ExpectDigits(c, k.word, true);
        EXPECT_TRUE(TextAt(c, 30, 10, QStringLiteral("ИКМ"), clGreen));
        EXPECT_TRUE(TextAt(c, 253, 40, QStringLiteral("t,mc"), clGreen));
        EXPECT_TRUE(TextAt(c, 30, 100, QStringLiteral("ЧПИ-код"), clGreen));
        EXPECT_TRUE(TextAt(c, 253, 130, QStringLiteral("t,mc"), clGreen));
        EXPECT_EQ(c.Pen.Color, clBlack);
        EXPECT_EQ(c.Pen.Width, 1);
        EXPECT_EQ(c.Font.Color, clRed);
    }
}

TEST(DrawChPI, StartUpWordAfterCoding)
{
    TSignal signal = Quantized();
    auto code = PlotImage(245);
    signal.DrawCode(*code);
    auto image = ChPIImage();
    signal.DrawChPI(*image, 2);
    EXPECT_EQ(PixelsOf(image->Bitmap(), clBlue), ChPIRows("10001100", true));
    // Bit 5 is the negative mark: down to row 165 over columns 133 to 148.
    EXPECT_EQ(image->Canvas().Pixel(140, 166), clBlue);
    // A positive mark would have its top on this row, so white here shows that the bit was drawn
    // downwards only.
    EXPECT_EQ(image->Canvas().Pixel(140, 125), clWhite);
}

TEST(DrawChPI, AnyModeButTwoDrawsThePcmRowOfModeTwoOnly)
{
    TSignal signal = StartUpSignal();
    SetWord(signal, 1, "10001100");
    auto both = ChPIImage();
    signal.DrawChPI(*both, 2);
    for (int mode : {1, 0, 3, 255}) {
        SCOPED_TRACE(mode);
        auto image = ChPIImage();
        signal.DrawChPI(*image, static_cast<std::uint8_t>(mode));
        // The upper vertical axis ends on row 95, so the first 96 rows hold the whole PCM half.
        // The rest must be blank, without even the axes of the lower row.
        EXPECT_EQ(image->Bitmap().copy(0, 0, 273, 96), both->Bitmap().copy(0, 0, 273, 96));
        EXPECT_TRUE(PixelsOf(image->Bitmap(), clWhite, 0, 96).size() == 273u * (193 - 96));
        EXPECT_EQ(PixelsOf(image->Bitmap(), clBlue), ChPIRows("10001100", false));
        ExpectDigits(image->Canvas(), "10001100", false);
    }
}

TEST(DrawChPI, AxesTakeThePenTheCallerLeft)
{
    TSignal signal = StartUpSignal();
    auto image = ChPIImage();
    TCanvas& c = image->Canvas();
    c.Pen.Color = clTeal;
    signal.DrawChPI(*image, 2);
    // These points lie on the axes and an arrowhead of both rows, clear of the slots, where the
    // blue strokes would cover the time axis.
    for (auto [x, y] :
         std::vector<Pixel>{{20, 95}, {20, 15}, {21, 17}, {5, 55}, {260, 55}, {20, 185}, {5, 145}, {260, 145}})
        EXPECT_EQ(c.Pixel(x, y), clTeal) << x << "," << y;
    EXPECT_EQ(c.Pixel(20, 96), clWhite);
    EXPECT_EQ(c.Pen.Color, clBlack);
}

TEST(DrawChPI, PolarityStartsPositiveOnEveryCall)
{
    // Three ones leave the last mark positive; the next call starts over.
    TSignal signal = StartUpSignal();
    // The odd number of ones matters: a polarity carried over would turn bit 1 negative in the
    // second picture, while after an even number it would be back at positive and go unnoticed.
    SetWord(signal, 1, "10001100");
    auto image = ChPIImage();
    signal.DrawChPI(*image, 2);
    const QImage once = image->Bitmap();
    signal.DrawChPI(*image, 2);
    EXPECT_EQ(Differences(image->Bitmap(), once), PixelSet{});
}

} // namespace
