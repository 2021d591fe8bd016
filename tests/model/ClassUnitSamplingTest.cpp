// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClassUnit.h"
#include "Errors.h"
#include "PlotTestSupport.h"
#include "Variants.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ock;
using namespace ocktest;

namespace {

struct SamplingCase {
    double fd;
    int sampleCount;
    std::vector<int> sampleX;
    int leftOfWindow; // an instant whose top points reach into the window, or -1
};

// The instants of every typed frequency; 31.5, 94.5, 157.5 and 220.5 go to the
// even neighbour.
const SamplingCase Samplings[] = {
    {1.0, 4, {63, 126, 189}, -1},
    {1.5, 6, {42, 84, 126, 168, 210}, -1},
    {2.0, 7, {63, 94, 126, 158, 189, 220}, 32},
    {2.5, 10, {50, 76, 101, 126, 151, 176, 202}, -1},
    {3.0, 12, {42, 63, 84, 105, 126, 147, 168, 189, 210}, -1},
    {3.5, 14, {36, 54, 72, 90, 108, 126, 144, 162, 180, 198, 216}, -1},
    {4.0, 15, {47, 63, 79, 94, 110, 126, 142, 158, 173, 189, 205, 220}, 32},
    // Typed fractions whose instants land elsewhere when the division is done
    // in double (typed 2,4: 52 for 53; 5,6: a spacing of 22 and 202 for 203).
    {1.2, 4, {53, 105, 158, 210}, -1},
    {1.6, 6, {39, 79, 118, 157, 197}, -1},
    {1.68, 6, {38, 75, 113, 150, 188}, -1},
    {2.16, 8, {58, 87, 117, 146, 175, 204}, -1},
    {2.4, 9, {53, 79, 105, 131, 158, 184, 210}, -1},
    {2.8, 11, {45, 68, 90, 113, 135, 158, 180, 203}, -1},
    {3.2, 12, {39, 59, 79, 98, 118, 138, 157, 177, 197, 217}, -1},
    {3.36, 13, {38, 56, 75, 94, 113, 131, 150, 169, 188, 206}, -1},
    {3.6, 14, {35, 52, 70, 87, 105, 122, 140, 157, 175, 192, 210}, -1},
    {3.92, 15, {48, 64, 80, 96, 113, 129, 145, 161, 177, 193, 209}, 32},
    // A pulse starting exactly at the window's first column has both edges.
    {1.9, 7, {33, 66, 99, 133, 166, 199}, -1},
    {3.8, 14, {33, 50, 66, 83, 99, 116, 133, 149, 166, 182, 199, 216}, -1},
};

// Every test signal: the pulses' tops follow each one's curve.

// The frame's blue "t,mc" starts here; the pulses all lie left of it.
constexpr int TimeNameLeft = 253;

TSignal SignalAt(double fd, int variant = 1)
{
    TSignal signal = StartUpSignal();
    signal.Fd = fd;
    signal.Variant = static_cast<std::uint8_t>(variant);
    return signal;
}

// The source-signal plot the sampling plots start from.
QImage SignalPlot(const TSignal& signal, int height = 193)
{
    auto image = PlotImage(height);
    TSignal copy = signal;
    copy.DrawSignal(*image);
    return image->Bitmap();
}

// Everything outside `drawn` and the axis-name box must be the source plot.
void ExpectOnlyAddedTo(const QImage& plot, const QImage& source, const PixelSet& drawn, int nameRight, int nameBottom)
{
    for (const Pixel& p : Differences(plot, source))
        if (!drawn.count(p) && !InBox(p, 30, 0, nameRight, nameBottom))
            ADD_FAILURE() << "stray pixel at " << p.first << "," << p.second;
}

// --- DrawAIM1 --------------------------------------------------------------

TEST(DrawAIM1, StoresTheInstantsAndDrawsFourPixelPulsesForEveryFrequency)
{
    for (const SamplingCase& k : Samplings)
        for (int variant = FirstVariant; variant <= VariantCount; ++variant) {
            SCOPED_TRACE(testing::Message() << "Fd " << k.fd << ", variant " << variant);
            TSignal signal = SignalAt(k.fd, variant);
            signal.SampleX.fill(999); // a previous sampling leaves nothing behind
            auto image = PlotImage();
            signal.DrawAIM1(*image);
            const TCanvas& c = image->Canvas();

            EXPECT_EQ(signal.SampleCount, k.sampleCount);
            for (int i = 1; i <= 15; ++i)
                EXPECT_EQ(signal.SampleX[i], i <= int(k.sampleX.size()) ? k.sampleX[i - 1] : 0) << "SampleX " << i;

            // A blue edge from the curve to the zero line at p and p + 4 (not right
            // of the window, not for an instant left of it), the curve's own points
            // blue in between.
            PixelSet pulses;
            std::vector<int> instants = k.sampleX;
            if (k.leftOfWindow >= 0)
                instants.push_back(k.leftOfWindow);
            for (int p : instants) {
                if (p >= 33) {
                    AddColumn(pulses, p, CurveRow(signal, p), ZeroY);
                    if (p + 4 <= 220)
                        AddColumn(pulses, p + 4, CurveRow(signal, p + 4), ZeroY);
                }
                for (int x = p + 1; x <= p + 3; ++x)
                    if (x >= 33 && x <= 220)
                        pulses.insert({x, CurveRow(signal, x)});
            }
            const QString name = QStringLiteral("Uаим-1,mB");
            const int nameBottom = c.TextHeight(name);
            EXPECT_EQ(PixelsOf(image->Bitmap(), clBlue, 0, nameBottom, TimeNameLeft), pulses);
            EXPECT_TRUE(TextAt(c, 30, 0, name, clBlue));
            ExpectOnlyAddedTo(image->Bitmap(), SignalPlot(signal), pulses, 30 + c.TextWidth(name), nameBottom);
            EXPECT_EQ(c.Pen.Color, clBlack);
        }
}

TEST(DrawAIM1, InstantLeftOfTheWindowShowsItsTopPointsOnly)
{
    TSignal signal = SignalAt(2.0);
    auto image = PlotImage();
    signal.DrawAIM1(*image);
    const TCanvas& c = image->Canvas();
    for (int x : {33, 34, 35})
        EXPECT_EQ(c.Pixel(x, CurveRow(signal, x)), clBlue) << x;
    // Column 36 (32 + 4) gets no edge and the curve stays red there.
    EXPECT_EQ(c.Pixel(36, CurveRow(signal, 36)), clRed);
    EXPECT_TRUE(PixelsOf(image->Bitmap(), clBlue, 36, 20, 37).empty());
}

TEST(DrawAIM1, IsTheSameOnATallCanvasAndWhenRepeated)
{
    TSignal signal = StartUpSignal();
    auto small = PlotImage(193);
    auto tall = PlotImage(245);
    signal.DrawAIM1(*small);
    const QImage once = small->Bitmap();
    signal.DrawAIM1(*tall);
    signal.DrawAIM1(*small);
    EXPECT_EQ(small->Bitmap(), once);
    EXPECT_EQ(tall->Bitmap().copy(0, 0, 273, 193), once);
}

struct BadFrequency {
    double fd;
    const char* why;
};

TEST(DrawAIM1, FrequenciesOutsideTheTablesRaiseAndKeepThePreviousSampling)
{
    // 4.2 spaces the instants 15 pixels apart (16 rows); 200 spaces them 0
    // apart; -4 counts backwards.
    const BadFrequency bad[] = {{4.2, "16 rows"}, {200.0, "zero spacing"}, {-4.0, "negative"}, {0.0, "zero"}};
    for (const BadFrequency& k : bad) {
        SCOPED_TRACE(k.why);
        TSignal signal = StartUpSignal();
        auto image = PlotImage();
        signal.DrawAIM1(*image);
        const auto sampleX = signal.SampleX;
        signal.Fd = k.fd;
        if (k.fd == 0.0) {
            EXPECT_THROW(signal.DrawAIM1(*image), EZeroDivide);
        } else {
            try {
                signal.DrawAIM1(*image);
                ADD_FAILURE() << "no error";
            } catch (const ERangeError& error) {
                EXPECT_TRUE(error.Message().startsWith(QStringLiteral("Частота дискретизации"))) << error.what();
            }
        }
        EXPECT_EQ(signal.SampleCount, 15);
        EXPECT_EQ(signal.SampleX, sampleX);
        // The instants kept are those of the old frequency, and say so.
        EXPECT_EQ(signal.SampledFd, 4.0);
        EXPECT_FALSE(signal.SamplingCurrent());
        // The plot got as far as the curve and the name.
        EXPECT_TRUE(TextAt(image->Canvas(), 30, 0, QStringLiteral("Uаим-1,mB"), clBlue));
        EXPECT_TRUE(PixelsOf(image->Bitmap(), clBlue, 0, 20, TimeNameLeft).empty());
    }
}

TEST(DrawAIM1, HighestFrequencyThatFitsTheTables)
{
    // 63 / 4.03 rounds to 16: 15 rows, the most the tables hold.
    TSignal signal = SignalAt(4.03);
    auto image = PlotImage();
    signal.DrawAIM1(*image);
    EXPECT_EQ(signal.SampleCount, 15);
    EXPECT_EQ(signal.SampleX[1], 47);
}

// --- DrawAIM2 --------------------------------------------------------------

PixelSet FlatPulses(const TSignal& signal, const std::vector<int>& instants)
{
    PixelSet out;
    for (int p : instants) {
        const int top = CurveRow(signal, p);
        AddColumn(out, p, ZeroY, top);
        AddRow(out, top, p, p + 4);
        AddColumn(out, p + 4, top, ZeroY);
    }
    return out;
}

TEST(DrawAIM2, DrawsFlatTopPulsesAtTheStoredInstants)
{
    for (const SamplingCase& k : Samplings)
        for (int variant = FirstVariant; variant <= VariantCount; ++variant) {
            SCOPED_TRACE(testing::Message() << "Fd " << k.fd << ", variant " << variant);
            TSignal signal = SignalAt(k.fd, variant);
            auto aim1 = PlotImage();
            signal.DrawAIM1(*aim1);
            auto image = PlotImage();
            const TSignal before = signal;
            signal.DrawAIM2(*image);
            const TCanvas& c = image->Canvas();

            const PixelSet pulses = FlatPulses(signal, k.sampleX);
            const QString name = QStringLiteral("Uаим-2,mB");
            const int nameBottom = c.TextHeight(name);
            EXPECT_EQ(PixelsOf(image->Bitmap(), clBlue, 0, nameBottom, TimeNameLeft), pulses);
            EXPECT_TRUE(TextAt(c, 30, 0, name, clBlue));
            ExpectOnlyAddedTo(image->Bitmap(), SignalPlot(signal), pulses, 30 + c.TextWidth(name), nameBottom);
            EXPECT_EQ(c.Pen.Color, clBlue);
            EXPECT_EQ(signal.SampleX, before.SampleX);
            EXPECT_EQ(signal.SampleCount, before.SampleCount);
        }
}

TEST(DrawAIM2, BeforeAnySamplingDrawsTheSignalPlotOnly)
{
    TSignal signal = StartUpSignal(); // SampleCount 0: only the instant at column 0
    auto image = PlotImage();
    signal.DrawAIM2(*image);
    EXPECT_EQ(image->Bitmap(), SignalPlot(signal));
    EXPECT_TRUE(TextAt(image->Canvas(), 30, 0, QStringLiteral("Uc,mB"), clBlue));
}

TEST(DrawAIM2, NewFrequencyWithTheCountOfTheLastSampling)
{
    TSignal signal = SignalAt(1.0);
    auto image = PlotImage();
    signal.DrawAIM1(*image); // SampleCount 4
    signal.Fd = 4.0;
    signal.DrawAIM2(*image);
    // Instants 0 to 4 at Fd 4.0 lie at 0, 16, 32, 47 and 63; two are in the window.
    EXPECT_EQ(PixelsOf(image->Bitmap(), clBlue, 0, 20, TimeNameLeft), FlatPulses(signal, {47, 63}));
}

TEST(DrawAIM2, ZeroFrequencyIsADivisionByZero)
{
    TSignal signal = StartUpSignal();
    auto image = PlotImage();
    signal.DrawAIM1(*image);
    signal.Fd = 0.0;
    EXPECT_THROW(signal.DrawAIM2(*image), EZeroDivide);
    EXPECT_EQ(image->Bitmap(), SignalPlot(signal));
}

// --- DrawReMaking ----------------------------------------------------------

QImage FramePlot(int height = 193)
{
    auto image = PlotImage(height);
    TSignal signal = StartUpSignal();
    signal.ClearImage(*image);
    signal.DrawAxes(*image);
    return image->Bitmap();
}

const QString ReMakingName = QStringLiteral("U\u0441\",mB"); // Latin U, Cyrillic es

TEST(DrawReMaking, GreenLineThroughTheStoredSamplesOnly)
{
    for (const SamplingCase& k : Samplings)
        for (int variant = FirstVariant; variant <= VariantCount; ++variant) {
            SCOPED_TRACE(testing::Message() << "Fd " << k.fd << ", variant " << variant);
            TSignal signal = SignalAt(k.fd, variant);
            auto image = PlotImage();
            signal.DrawAIM1(*image);
            signal.DrawReMaking(*image);
            const TCanvas& c = image->Canvas();
            const int nameBottom = c.TextHeight(ReMakingName);

            const PixelSet green = PixelsOf(image->Bitmap(), clGreen, 0, nameBottom);
            ASSERT_FALSE(green.empty());
            // From the curve's point at column 33 through each sample but the
            // last, whose own pixel ends the line and is left out.
            EXPECT_TRUE(green.count({33, CurveRow(signal, 33)}));
            for (size_t i = 0; i + 1 < k.sampleX.size(); ++i)
                EXPECT_TRUE(green.count({k.sampleX[i], CurveRow(signal, k.sampleX[i])})) << k.sampleX[i];
            const int last = k.sampleX.back();
            EXPECT_FALSE(green.count({last, CurveRow(signal, last)}));
            int left = 273, right = -1;
            for (const Pixel& p : green) {
                left = std::min(left, p.first);
                right = std::max(right, p.first);
            }
            EXPECT_EQ(left, 33);
            EXPECT_LE(right, last); // a steep last segment still reaches into its end column
            // Every pixel between the corners: the canvas's straight lines from
            // the curve at column 33 through the samples, each without its end.
            PixelSet line;
            Pixel from{33, CurveRow(signal, 33)};
            for (int p : k.sampleX) {
                const Pixel to{p, CurveRow(signal, p)};
                AddLine(line, from, to);
                from = to;
            }
            EXPECT_EQ(green, line);

            EXPECT_TRUE(TextAt(c, 30, 0, ReMakingName, clBlue));
            ExpectOnlyAddedTo(image->Bitmap(), FramePlot(), green, 30 + c.TextWidth(ReMakingName), nameBottom);
            EXPECT_EQ(c.Pen.Color, clGreen);
        }
}

TEST(DrawReMaking, BeforeAnySamplingShowsTheFrameAndTheNameOnly)
{
    TSignal signal = StartUpSignal();
    auto image = PlotImage();
    signal.DrawReMaking(*image);
    const TCanvas& c = image->Canvas();
    EXPECT_TRUE(TextAt(c, 30, 0, ReMakingName, clBlue));
    ExpectOnlyAddedTo(image->Bitmap(), FramePlot(), {}, 30 + c.TextWidth(ReMakingName), c.TextHeight(ReMakingName));
    EXPECT_TRUE(PixelsOf(image->Bitmap(), clGreen).empty());
}

} // namespace
