// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClassUnit.h"
#include "Errors.h"
#include "PlotTestSupport.h"
#include "QtPrinters.h"
#include "Round.h"
#include "Variants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

using namespace ock;

namespace {

// The default 193 rows are the plain plot height; tests that need the taller canvas pass 245. The
// width stays 273, the right edge that the pixel loops and the clipped "t,mc" label count on.
std::unique_ptr<TImage> PlotImage(int height = 193)
{
    auto image = std::make_unique<TImage>();
    image->resize(273, height);
    return image;
}

// Only the variant is set here. The tests that go on to sample, quantize or code build a TStaged
// instead, which also sets Fd and Delta.
TSignal SignalOf(int variant)
{
    TSignal signal;
    signal.Variant = static_cast<std::uint8_t>(variant);
    return signal;
}

// Models the pen pattern as a 24-pixel period: Dash paints 18 and skips 6, DashDot paints 9, skips
// 6, paints 3, skips 6. The phase is counted from the line's first pixel and must not be negative,
// since % keeps the sign and every negative phase would count as painted. Phase 40 becomes 16:
// painted in both styles, as part of the dash in one and as the dot in the other.
bool DashOn(TPenStyle style, int phase)
{
    phase %= 24;
    return style == TPenStyle::Dash ? phase < 18 : (phase < 9 || (phase >= 15 && phase < 18));
}

// SignalValue is an offset in pixels that grows downwards, so it is added to the zero line before
// rounding. For variant 1 at column 33 the offset is about 6.76, and 96 + 6.76 rounds to row 103,
// the first entry of Curves.
std::int32_t CurveRow(const TSignal& signal, int x)
{
    return static_cast<std::int32_t>(Round(Extended(signal.SignalValue(x)) + ZeroY));
}

// --- SignalValue -----------------------------------------------------------

TEST(SignalValue, FollowsTheFormulaFromColumnTenOn)
{
    // One signal through every variant and back to the first: a value kept
    // from an earlier variant would show here.
    TSignal signal = SignalOf(1);
    std::vector<int> variants;
    for (int variant = FirstVariant; variant <= VariantCount; ++variant)
        variants.push_back(variant);
    variants.push_back(FirstVariant);
    for (int variant : variants) {
        signal.Variant = static_cast<std::uint8_t>(variant);
        SCOPED_TRACE(variant);
        // Left of column 10 the value is exactly zero, so equality is tested here, while the
        // formula's columns get a tolerance. Columns -100 and 5000 lie off the plot and show that
        // the function doesn't limit x to the canvas.
        for (int x : {-100, 0, 9})
            EXPECT_EQ(signal.SignalValue(x), 0.0) << x;
        for (int x : {10, 33, 126, 220, 5000}) {
            // The same signal in upward pixels, written the other way round.
            const double up = 25 * (std::sin(x * variant / 53.0) - std::sin(x / 12.0) + std::cos(x / (16.0 * variant)));
            // The minus sign turns upward pixels into the downward ones SignalValue returns. The
            // terms are written in another order than a direct copy would have, so the last bits
            // may differ and 1e-9 absorbs that.
            EXPECT_NEAR(signal.SignalValue(x), -up, 1e-9) << x;
        }
    }
}

TEST(SignalValue, VariantZeroIsADivisionByZero)
{
    const TSignal signal = SignalOf(0);
    // Column 0 yields plain zero for a valid variant, yet must raise here too: the division by the
    // variant counts even where the curve is flat.
    for (int x : {0, 10, 33}) {
        try {
            signal.SignalValue(x);
            ADD_FAILURE() << "no error at " << x;
        } catch (const EZeroDivide& error) {
            EXPECT_EQ(error.Message(), QStringLiteral("Floating point division by zero"));
        }
    }
}

// --- ClearImage ------------------------------------------------------------

TEST(ClearImage, FillsTheControlWhiteAndLeavesTheBrushWhite)
{
    auto image = PlotImage();
    TSignal signal = SignalOf(1);
    TCanvas& canvas = image->Canvas();
    // The red ground makes any pixel that ClearImage misses visible. The pen gets a blue colour
    // and a width of 2 so that a reset by ClearImage would show in the last two checks.
    canvas.Brush.Color = clRed;
    canvas.FillRect({0, 0, 273, 193});
    canvas.Pen.Color = clBlue;
    canvas.Pen.Width = 2;
    signal.ClearImage(*image);
    const QImage& bitmap = image->Bitmap();
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            ASSERT_EQ(bitmap.pixel(x, y), clWhite) << x << "," << y;
    EXPECT_EQ(canvas.Brush.Color, clWhite);
    EXPECT_EQ(canvas.Pen.Color, clBlue);
    EXPECT_EQ(canvas.Pen.Width, 2);
}

TEST(ClearImage, CoversTheControlNotABiggerBitmap)
{
    auto image = PlotImage(193);
    // Grows only the bitmap, so control and bitmap now differ by 52 rows. Row 192 is the last one
    // inside the control and must turn white; row 193 is the first beyond it and keeps the red.
    image->SetBitmapHeight(245);
    TCanvas& canvas = image->Canvas();
    canvas.Brush.Color = clRed;
    canvas.FillRect({0, 0, 273, 245});
    SignalOf(1).ClearImage(*image);
    EXPECT_EQ(canvas.Pixel(272, 192), clWhite);
    EXPECT_EQ(canvas.Pixel(0, 193), clRed);
}

// --- DrawAxes --------------------------------------------------------------

struct Label {
    // The top left corner of the label's box, not its baseline: the tests scan the text's width
    // and height to the right and down from here.
    int x, y;
    QString text;
    TColor ink;
};

std::vector<Label> AxisLabels()
{
    std::vector<Label> labels = {
        {208, 10, QStringLiteral("+Uогр,mB"), clPurple},
        {208, 162, QStringLiteral("-Uогр,mB"), clPurple},
        {30, 0, QStringLiteral("Uc,mB"), clBlue},
        {253, 79, QStringLiteral("t,mc"), clBlue},
    };
    // Thirteen rows stand for 10 mV, from 60 at the top to -60 at the bottom. Each label starts 8
    // rows above its tick: i = 6 gives "0" at row 88 beside the tick on row 96, the zero line.
    for (int i = 0; i <= 12; ++i)
        labels.push_back({0, 13 * i + 10, QString::number(60 - 10 * i), clBlack});
    // One time unit is 63 columns. The labels start 3 columns left of their ticks: n = 1 stands at
    // 71 under the tick at 74.
    for (int n = 1; n <= 4; ++n)
        labels.push_back({63 * n + 8, 100, QString::number(n), clBlack});
    return labels;
}

// ClearImage has to come first, because DrawAxes paints no background of its own and the white
// pixels expected below come from the cleared canvas and its white brush.
TEST(DrawAxes, DrawsTheFrame)
{
    auto image = PlotImage();
    TSignal signal = SignalOf(1);
    signal.ClearImage(*image);
    signal.DrawAxes(*image);
    TCanvas& c = image->Canvas();

    // Axis lines: the time axis is covered at its left end by the "0" label and
    // crossed by the two window lines.
    for (int x = c.TextWidth(QStringLiteral("0")); x < 273; ++x)
        EXPECT_EQ(c.Pixel(x, ZeroY), (x == 33 || x == 220) ? clMaroon : clBlack) << x;
    for (int y = 0; y < 193; ++y)
        EXPECT_EQ(c.Pixel(20, y), clBlack) << y;
    // Arrowheads, each without its end pixel.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{272, 96},
                                                        {271, 97},
                                                        {269, 98},
                                                        {266, 99},
                                                        {271, 95},
                                                        {266, 93},
                                                        {21, 2},
                                                        {22, 7},
                                                        {19, 2},
                                                        {18, 7},
                                                        {20, 0}})
        EXPECT_EQ(c.Pixel(x, y), clBlack) << x << "," << y;
    // The pixels just past the arrow strokes. A line here leaves out its end point, so a stroke
    // drawn one pixel too long would blacken one of these.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{265, 99}, {265, 93}, {18, 8}, {19, 0}, {21, 0}})
        EXPECT_EQ(c.Pixel(x, y), clWhite) << x << "," << y;

    // Voltage ticks on columns 20..24, time ticks on rows 91..96.
    for (int i = 0; i <= 12; ++i) {
        const int row = 13 * i + 18;
        for (int x = 20; x <= 24; ++x)
            EXPECT_EQ(c.Pixel(x, row), clBlack) << x << "," << row;
        // The tick at i = 6 falls on row 96, where the time axis runs on through column 25, so
        // only the other ticks can be seen to end at column 24.
        if (row != ZeroY) {
            EXPECT_EQ(c.Pixel(25, row), clWhite) << row;
        }
    }
    for (int x : {74, 137, 200, 263}) {
        for (int y = 91; y <= 96; ++y)
            EXPECT_EQ(c.Pixel(x, y), clBlack) << x << "," << y;
        EXPECT_NE(c.Pixel(x, 90), clBlack) << x;
    }

    // Limit lines: dashed with white gaps, from column 20 up to 219. The upper
    // one is interrupted by the "Uc,mB" box.
    const int afterName = 30 + c.TextWidth(QStringLiteral("Uc,mB"));
    // The pattern starts at column 20, so the first gap covers columns 38 to 43 and the next dash
    // begins at 44. Column 220 is the line's end point and stays unpainted, whatever the pattern
    // says.
    for (int x = 20; x <= 220; ++x) {
        const TColor expected = x == 220 ? clWhite : DashOn(TPenStyle::Dash, x - 20) ? clBlack : clWhite;
        EXPECT_EQ(c.Pixel(x, 180), expected) << x;
        if (x < 30 || (x >= afterName && x < 208)) {
            EXPECT_EQ(c.Pixel(x, 8), expected) << x;
        }
    }
    // Window lines: dash-dotted maroon on white from row 20 up to 159; the top
    // of the right one lies under the "+Uогр,mB" box.
    const int belowLabel = 10 + c.TextHeight(QStringLiteral("+Uогр,mB"));
    // The crossing with the time axis needs no exception: row 96 has phase 76, which is 4 within
    // the period and so inside a dash, and maroon covers the black axis there.
    for (int y = 20; y <= 160; ++y) {
        const TColor expected = y == 160 ? clWhite : DashOn(TPenStyle::DashDot, y - 20) ? clMaroon : clWhite;
        EXPECT_EQ(c.Pixel(33, y), expected) << y;
        if (y >= belowLabel) {
            EXPECT_EQ(c.Pixel(220, y), expected) << y;
        }
    }
    EXPECT_EQ(c.Pixel(33, 19), clWhite);
}

// ClearImage is left out on purpose: it would turn both ground and brush white, and label boxes
// could no longer be told from untouched canvas. The pen and font start with odd colours to show
// that DrawAxes ends with its own black ones.
TEST(DrawAxes, LabelsStandOnBoxesOfTheBrushThatItLeavesAlone)
{
    // On a yellow ground with an aqua brush, aqua shows exactly the label boxes
    // and the gaps of the dashed lines.
    auto image = PlotImage();
    TSignal signal = SignalOf(1);
    TCanvas& c = image->Canvas();
    c.Brush.Color = clYellow;
    c.FillRect({0, 0, 273, 193});
    c.Brush.Color = clAqua;
    c.Pen.Color = clLime;
    c.Font.Color = clRed;
    signal.DrawAxes(*image);

    EXPECT_EQ(c.Brush.Color, clAqua);
    EXPECT_EQ(c.Brush.Style, TBrushStyle::Solid);
    EXPECT_EQ(c.Pen.Color, clBlack);
    EXPECT_EQ(c.Pen.Style, TPenStyle::Solid);
    EXPECT_EQ(c.Pen.Width, 1);
    EXPECT_EQ(c.Font.Color, clBlack);

    // Collects where the brush colour is allowed, not where it is required: text ink and crossing
    // lines may cover these points. The final loop therefore checks one direction only, that no
    // aqua pixel lies outside the set.
    std::set<std::pair<int, int>> mayBeAqua;
    for (const Label& label : AxisLabels()) {
        SCOPED_TRACE(label.text);
        const int w = c.TextWidth(label.text), h = c.TextHeight(label.text);
        int ink = 0;
        for (int y = label.y; y < label.y + h; ++y)
            for (int x = label.x; x < std::min(label.x + w, 273); ++x) { // "t,mc" runs off the edge
                const TColor p = c.Pixel(x, y);
                // A label box may hold nothing but brush and ink, so a line of another colour
                // showing through means that the label was drawn too early or without its opaque
                // background.
                EXPECT_TRUE(p == clAqua || p == label.ink) << x << "," << y;
                ink += p == label.ink;
                mayBeAqua.insert({x, y});
            }
        // Without this count a box filled with brush colour and no text would pass the pixel test
        // above.
        EXPECT_GT(ink, 2);
    }
    for (int x = 20; x < 220; ++x)
        if (!DashOn(TPenStyle::Dash, x - 20))
            mayBeAqua.insert({x, 8}), mayBeAqua.insert({x, 180});
    for (int y = 20; y < 160; ++y)
        if (!DashOn(TPenStyle::DashDot, y - 20))
            mayBeAqua.insert({33, y}), mayBeAqua.insert({220, y});
    for (int y = 0; y < 193; ++y)
        for (int x = 0; x < 273; ++x)
            if (c.Pixel(x, y) == clAqua) {
                ASSERT_TRUE(mayBeAqua.count({x, y})) << x << "," << y;
            }
}

TEST(DrawAxes, IsTheSameOnATallerCanvasAndWhenDrawnTwice)
{
    auto small = PlotImage(193);
    auto tall = PlotImage(245);
    TSignal signal = SignalOf(1);
    signal.ClearImage(*small);
    signal.DrawAxes(*small);
    signal.ClearImage(*tall);
    signal.DrawAxes(*tall);

    const QImage once = small->Bitmap();
    EXPECT_EQ(tall->Bitmap().copy(0, 0, 273, 193), once);
    // Below, only the foot of the voltage axis at row 193.
    for (int y = 193; y < 245; ++y)
        for (int x = 0; x < 273; ++x)
            ASSERT_EQ(tall->Bitmap().pixel(x, y), (x == 20 && y == 193) ? clBlack : clWhite) << x << "," << y;

    // Drawn over the finished frame without clearing. The result can stay the same only because
    // label boxes are opaque and the lines fall on their own earlier pixels.
    signal.DrawAxes(*small);
    EXPECT_EQ(small->Bitmap(), once);
}

// --- DrawSignal ------------------------------------------------------------

struct CurveCase {
    // All numbers from at33 on are canvas rows, which grow downwards: highest is the smallest row
    // the curve touches and lowest the largest. For variant 1 the curve spans rows 55 to 134.
    int variant;
    int at33, at47, at126, at220;
    int highest, lowest;
};

const CurveCase Curves[] = {
    {1, 103, 84, 57, 95, 55, 134},  {2, 69, 51, 116, 40, 21, 158}, {3, 62, 53, 77, 90, 53, 152},
    {4, 69, 70, 86, 127, 68, 145},  {5, 82, 82, 90, 83, 61, 152},  {6, 96, 77, 43, 106, 35, 133},
    {7, 105, 58, 83, 111, 25, 141},
};

TEST(DrawSignal, CurveRowsOfAllVariantsOnBothCanvasHeights)
{
    for (int height : {193, 245}) {
        for (const CurveCase& k : Curves) {
            SCOPED_TRACE(testing::Message() << "height " << height << ", variant " << k.variant);
            auto image = PlotImage(height);
            TSignal signal = SignalOf(k.variant);
            signal.DrawSignal(*image);
            const TCanvas& c = image->Canvas();

            // Fixed rows test CurveRow itself before it is used to find pixels, so an error shared
            // by SignalValue and the helper can't hide.
            EXPECT_EQ(CurveRow(signal, 33), k.at33);
            EXPECT_EQ(CurveRow(signal, 47), k.at47);
            EXPECT_EQ(CurveRow(signal, 126), k.at126);
            EXPECT_EQ(CurveRow(signal, 220), k.at220);
            EXPECT_EQ(c.Pixel(33, k.at33), clRed);
            EXPECT_EQ(c.Pixel(47, k.at47), clRed);
            EXPECT_EQ(c.Pixel(126, k.at126), clRed);
            EXPECT_EQ(c.Pixel(219, CurveRow(signal, 219)), clRed);
            EXPECT_NE(c.Pixel(220, k.at220), clRed); // the end of the last segment

            // The frame uses black, maroon, purple and blue but no red, so a scan for red finds
            // the curve alone. The columns start out reversed, so that an empty picture fails the
            // checks.
            int highest = INT_MAX, lowest = -1, left = INT_MAX, right = -1;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < 273; ++x)
                    if (c.Pixel(x, y) == clRed) {
                        highest = std::min(highest, y);
                        lowest = std::max(lowest, y);
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            EXPECT_EQ(highest, k.highest);
            EXPECT_EQ(lowest, k.lowest);
            EXPECT_EQ(left, 33);
            // A bound and not an exact column: the last segment leaves out its end point, but a
            // steep one can still have other pixels in column 220.
            EXPECT_LE(right, 220);
            EXPECT_EQ(c.Pen.Color, clRed);
        }
    }
}

TEST(DrawSignal, StartsFromAFreshFrame)
{
    auto fresh = PlotImage();
    auto stepped = PlotImage();
    TSignal signal = SignalOf(3);
    signal.DrawSignal(*fresh);
    TSignal other = SignalOf(7);
    other.DrawSignal(*stepped);
    // DrawAxes fills label boxes and dash gaps with whatever brush it finds, so this red would
    // show in the picture unless DrawSignal made the brush white again first.
    stepped->Canvas().Brush.Color = clRed; // as a quantization plot would leave it
    signal.DrawSignal(*stepped);
    EXPECT_EQ(stepped->Bitmap(), fresh->Bitmap());
}

TEST(DrawSignal, VariantZeroStopsAfterTheFrame)
{
    auto image = PlotImage();
    auto frame = PlotImage();
    TSignal broken = SignalOf(0);
    EXPECT_THROW(broken.DrawSignal(*image), EZeroDivide);
    TSignal signal = SignalOf(1);
    signal.ClearImage(*frame);
    signal.DrawAxes(*frame);
    EXPECT_EQ(image->Bitmap(), frame->Bitmap());
    // The pen is already red when the first curve value raises, so the failure comes after the
    // frame is complete and before any segment is drawn.
    EXPECT_EQ(image->Canvas().Pen.Color, clRed);
}

// --- Stages that belong together ---------------------------------------------

// A signal with the plot image and table its stages draw on.
struct TStaged {
    // The members' own initializers run before this body, so image and grid exist by then. Fd is
    // the sampling frequency and Delta the quantization step in pixels: 13 rows per 10 mV make 1.3
    // a step of 1 mV.
    TStaged(int variant, double fd, double delta)
    {
        signal.Variant = static_cast<std::uint8_t>(variant);
        signal.Fd = fd;
        signal.Delta = delta;
    }
    // The stages build on one another through the signal's stored results, so they run in the
    // order Sample, Quantize, Code. All three draw on the same image.
    void Sample() { signal.DrawAIM1(*image); }
    void Quantize() { signal.DrawQuantization(*image, *grid); }
    void Code() { signal.DrawCode(*image); }

    TSignal signal;
    std::unique_ptr<TImage> image = PlotImage(245);
    std::unique_ptr<TStringGrid> grid = ocktest::QuantizationGrid();
};

// A student's steps, each changing one parameter or running one stage, and
// which stages then still belong to the present variant, N and step.
TEST(Stages, EachKnowsWhetherItBelongsToThePresentParameters)
{
    // The steps share this one signal and each starts from what the last one left, so moving or
    // removing a row changes what the later rows must expect. In the row names N is twice Fd and a
    // step of 0,5 is a Delta of 0.65.
    TStaged s(2, 4.0, 1.3);
    TSignal& signal = s.signal;
    struct Step {
        const char* what;
        std::function<void()> act;
        bool sampled, quantized, coded;
    };
    const Step steps[] = {
        {"new signal", [] {}, false, false, false},
        {"sampled", [&] { s.Sample(); }, true, false, false},
        {"quantized", [&] { s.Quantize(); }, true, true, false},
        {"coded", [&] { s.Code(); }, true, true, true},
        {"variant 7", [&] { signal.Variant = 7; }, true, false, false},
        {"variant 2 again", [&] { signal.Variant = 2; }, true, true, true},
        {"N = 2 typed", [&] { signal.Fd = 1.0; }, false, false, false},
        {"N = 2 sampled", [&] { s.Sample(); }, true, false, false},
        {"quantized at N = 2", [&] { s.Quantize(); }, true, true, false},
        {"N = 8 sampled", [&] { signal.Fd = 4.0, s.Sample(); }, true, false, false},
        {"step 0,5", [&] { signal.Delta = 0.65; }, true, false, false},
        {"quantized at 0,5", [&] { s.Quantize(); }, true, true, false},
        {"coded at 0,5", [&] { s.Code(); }, true, true, true},
        // The characteristic borrows the sampling and gives it back.
        {"amplitude characteristic", [&] { signal.DrawAH(*s.image, 1); }, true, true, true},
        {"step 1", [&] { signal.Delta = 1.3; }, true, false, false},
    };
    // The three answers are nested: sampling depends on Fd alone, quantization also on variant and
    // Delta, coding on a current quantization as well. Going back to variant 2 revives old results
    // because parameters are compared; returning to N = 8 doesn't, since the quantization at N = 2
    // has replaced the earlier one.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(signal.SamplingCurrent(), step.sampled);
        EXPECT_EQ(signal.QuantizationCurrent(), step.quantized);
        EXPECT_EQ(signal.CodeCurrent(), step.coded);
    }
}

// A stage that stops half-way leaves results that belong to nothing, and a
// characteristic that cannot be drawn gives the sampling back as it was.
TEST(Stages, AStageThatFailsBelongsToNoParameters)
{
    TStaged s(1, 2.0, 1.3);
    TSignal& signal = s.signal;
    s.Sample();
    s.Quantize();
    s.Code();
    ASSERT_TRUE(signal.CodeCurrent());

    // Variant 0 makes the curve raise in the middle of either stage. DrawAH must still put back
    // both Fd and SampledFd, or the stored instants would seem to belong to another frequency.
    signal.Variant = 0;
    EXPECT_THROW(signal.DrawAH(*s.image, 1), EZeroDivide);
    EXPECT_EQ(signal.Fd, 2.0);
    EXPECT_EQ(signal.SampledFd, 2.0);
    EXPECT_THROW(s.Quantize(), EZeroDivide);
    EXPECT_FALSE(signal.Quantized.has_value());
    // The parameters now equal those of the first, successful run again. Only the emptied
    // Quantized record keeps the half-written results from passing as current, and the code falls
    // with it.
    signal.Variant = 1;
    EXPECT_FALSE(signal.QuantizationCurrent());
    EXPECT_FALSE(signal.CodeCurrent());

    // A level number out of the table's reach stops the coding.
    s.Quantize();
    // Changed after a successful Quantize, so only the coding can fail. Coded still holds the
    // record of the first run at this point, and the failing stage has to drop it.
    signal.LevelNumber[2] = 40;
    EXPECT_THROW(s.Code(), ERangeError);
    EXPECT_FALSE(signal.Coded.has_value());
    EXPECT_FALSE(signal.CodeCurrent());
}

} // namespace
