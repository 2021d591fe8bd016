// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClassUnit.h"
#include "Conversions.h"
#include "Errors.h"
#include "PlotTestSupport.h"
#include "TestSupport.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

using namespace ock;
using namespace ocktest;

namespace {

// A sampled signal, quantized on the 245-row upper plot image.
struct Quantized {
    explicit Quantized(TSignal start = StartUpSignal()) : signal(start), image(PlotImage(245)), grid(QuantizationGrid())
    {
        signal.DrawAIM1(*image);
        signal.DrawQuantization(*image, *grid);
    }
    const TCanvas& Canvas() const { return image->Canvas(); }
    bool Red(int x, int y) const { return Canvas().Pixel(x, y) == clRed; }

    TSignal signal;
    std::unique_ptr<TImage> image;
    std::unique_ptr<TStringGrid> grid;
};

// One row of the start-up example: the sample, its level, and where its bar
// (rows barFrom..barTo, none when barFrom is 0) and its error pulse lie.
struct ExampleRow {
    int x;
    double u; // to two decimals
    int n, q;
    int barFrom, barTo;
    int pulseRow;
};

const ExampleRow Example[] = {
    {47, 12.39, 3, 12, 0, 0, 218}, // on its level to the pixel: no bar, a flat pulse
    {63, 27.18, 4, 24, 70, 72, 215}, // rounded down
    {79, 23.11, 4, 24, 73, 73, 219}, // rounded up
    {94, 22.44, 4, 24, 73, 74, 220},       {110, 36.25, 5, 48, 49, 60, 230}, // just past the middle of 24..48
    {126, 38.77, 5, 48, 49, 57, 227},      {142, 6.56, 2, 6, 90, 90, 217},
    {158, -32.64, -4, -24, 121, 129, 227}, // below zero
    {173, -31.64, -4, -24, 121, 128, 226}, {189, 8.98, 2, 6, 88, 90, 215}, // just short of the middle of 6..12
    {205, 32.17, 4, 24, 65, 72, 210},      {220, 0.62, 0, 0, 96, 96, 217}, // above zero, rounded down to level 0
};

// The red outline of an error pulse: up the left side from row 218, across
// row yE over x..x+5, down the right side; each end pixel left out.
void AddErrorPulse(PixelSet& set, int x, int yE)
{
    AddColumn(set, x, 218, yE);
    AddRow(set, yE, x, x + 5);
    AddColumn(set, x + 5, yE, 218);
}

TEST(DrawQuantization, StartUpExampleLevelsAndLevelNumbers)
{
    const Quantized q;
    const std::array<std::int32_t, 6> levels = {0, 3, 6, 12, 24, 48};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(q.signal.Levels[k], levels[k]) << k;
    EXPECT_EQ(q.signal.LevelCount, 5);
    EXPECT_EQ(q.signal.SampleCount, 15);
    for (int r = 1; r <= 15; ++r)
        EXPECT_EQ(q.signal.LevelNumber[r], r <= 12 ? Example[r - 1].n : 0) << "row " << r;
}

TEST(DrawQuantization, StartUpExampleTableInTheRegionalFormat)
{
    const ocktest::RegionalSettings russian("ru_RU.UTF-8");
    const Quantized q;
    const TStringGrid& g = *q.grid;
    EXPECT_EQ(g.Cell(0, 0), QStringLiteral("№"));
    EXPECT_EQ(g.Cell(1, 0), QStringLiteral("№кв"));
    EXPECT_EQ(g.Cell(2, 0), QStringLiteral("Uаим2(t)"));
    EXPECT_EQ(g.Cell(3, 0), QStringLiteral("Uкв(t)"));
    EXPECT_EQ(g.Cell(4, 0), QStringLiteral("S(t)"));

    // Up to 15 significant digits with a comma, enough to carry the sample to
    // 1e-12; the error is the same number less q.
    const QRegularExpression general(QStringLiteral("^-?(0,0*)?[1-9][0-9,]*$"));
    auto value = [](const QString& text) { return QString(text).replace(u',', u'.').toDouble(); };
    for (int r = 1; r <= 15; ++r) {
        SCOPED_TRACE(testing::Message() << "row " << r);
        EXPECT_EQ(g.Cell(0, r), QString::number(r));
        if (r > 12) {
            for (int column = 1; column <= 4; ++column)
                EXPECT_EQ(g.Cell(column, r), QStringLiteral("0")) << column;
            continue;
        }
        const ExampleRow& k = Example[r - 1];
        EXPECT_EQ(g.Cell(1, r), QString::number(k.n));
        EXPECT_EQ(g.Cell(3, r), QString::number(k.q));
        const QString u = g.Cell(2, r), error = g.Cell(4, r);
        EXPECT_TRUE(general.match(u).hasMatch()) << u;
        EXPECT_TRUE(general.match(error).hasMatch()) << error;
        EXPECT_LE(QString(u).remove(QRegularExpression(QStringLiteral("^-?0?,?0*"))).remove(u',').size(), 15) << u;
        EXPECT_NEAR(value(u), k.u, 0.005);
        EXPECT_NEAR(value(u), 25 * (std::sin(k.x / 53.0) - std::sin(k.x / 12.0) + std::cos(k.x / 16.0)), 1e-12);
        EXPECT_NEAR(value(error), value(u) - k.q, 1e-12);
    }
    EXPECT_TRUE(g.Cell(2, 2).startsWith(QStringLiteral("27,17937558"))) << g.Cell(2, 2);
    EXPECT_TRUE(g.Cell(2, 8).startsWith(QStringLiteral("-32,63661017"))) << g.Cell(2, 8);
}

TEST(DrawQuantization, StartUpExampleBarsAndErrorPulses)
{
    const Quantized q;
    const QImage& bitmap = q.image->Bitmap();

    // Above the error row the figure is the AIM-2 plot, green level lines from
    // column 33 up to 219, and the red bars over them.
    auto aim2 = PlotImage(245);
    TSignal copy = q.signal;
    copy.DrawAIM2(*aim2);
    QImage expected = aim2->Bitmap();
    for (int level : {3, 6, 12, 24, 48})
        for (int x = 33; x <= 219; ++x) {
            expected.setPixel(x, ZeroY - level, clGreen);
            expected.setPixel(x, ZeroY + level, clGreen);
        }
    PixelSet pulses;
    for (const ExampleRow& k : Example) {
        if (k.barFrom > 0)
            for (int y = k.barFrom; y <= k.barTo; ++y)
                for (int x = k.x; x <= k.x + 4; ++x)
                    expected.setPixel(x, y, clRed);
        AddErrorPulse(pulses, k.x, k.pulseRow);
    }
    const int nameBottom = q.Canvas().TextHeight(QStringLiteral("Uквант"));
    for (const Pixel& p : Differences(bitmap, expected))
        if (p.second >= nameBottom && p.second < 186)
            ADD_FAILURE() << "differs at " << p.first << "," << p.second;

    // Rows 13 to 15 are samples of column 0: a stroke on the error axis.
    AddErrorPulse(pulses, 0, 218);
    // The error row shows these outlines and no other red.
    EXPECT_EQ(PixelsOf(bitmap, clRed, 0, 194), pulses);
}

TEST(DrawQuantization, LabelsAxesLevelLinesAndTheStateItLeaves)
{
    const Quantized q;
    const TCanvas& c = q.Canvas();
    EXPECT_TRUE(TextAt(c, 30, 0, QStringLiteral("Uквант"), clBlue));
    EXPECT_TRUE(TextAt(c, 30, 186, QStringLiteral("S(t)-ошибка квантования"), clBlue));
    // The time axis's arrowhead, drawn after it, crosses the corner of "t,mc".
    EXPECT_TRUE(TextAt(c, 253, 205, QStringLiteral("t,mc"), clBlue, {{269, 216}, {270, 217}, {271, 217}}));

    // Error axes in black: the time axis, where no pulse stands on it, and
    // the value axis from row 243 up to 198.
    for (int x = 230; x < 268; ++x)
        EXPECT_EQ(c.Pixel(x, 218), clBlack) << x;
    for (int y = 198; y <= 243; ++y)
        EXPECT_EQ(c.Pixel(20, y), clBlack) << y;
    for (auto [x, y] : std::vector<Pixel>{{272, 218}, {270, 217}, {270, 219}, {21, 199}, {19, 199}})
        EXPECT_EQ(c.Pixel(x, y), clBlack) << x << "," << y;

    // Green level lines from column 33 up to 219, one pair per level.
    std::set<int> greenRows;
    for (const Pixel& p : PixelsOf(q.image->Bitmap(), clGreen))
        greenRows.insert(p.second);
    EXPECT_EQ(greenRows, (std::set<int>{48, 72, 84, 90, 93, 99, 102, 108, 120, 144}));
    EXPECT_EQ(c.Pixel(33, 144), clGreen);
    EXPECT_EQ(c.Pixel(219, 144), clGreen);
    EXPECT_NE(c.Pixel(220, 144), clGreen);
    EXPECT_NE(c.Pixel(32, 144), clGreen);

    EXPECT_EQ(c.Brush.Color, clRed);
    EXPECT_EQ(c.Brush.Style, TBrushStyle::Solid);
    EXPECT_EQ(c.Pen.Color, clWhite);
}

TEST(DrawQuantization, StepHalfGivesSixLevelPairs)
{
    TSignal start = StartUpSignal();
    start.Delta = 0.65;
    const Quantized q(start);
    const std::array<std::int32_t, 7> levels = {0, 2, 4, 8, 16, 32, 64};
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(q.signal.Levels[k], levels[k]) << k;
    EXPECT_EQ(q.signal.LevelCount, 6);
    std::set<int> greenRows;
    for (const Pixel& p : PixelsOf(q.image->Bitmap(), clGreen))
        greenRows.insert(p.second);
    EXPECT_EQ(greenRows, (std::set<int>{32, 64, 80, 88, 92, 94, 98, 100, 104, 112, 128, 160}));
}

TEST(DrawQuantization, SampleAboveTheTopLevelTakesItWithAPositiveError)
{
    // Variant 2 sampled at the start-up frequency: row 11, column 205, about 74.16.
    TSignal start = StartUpSignal();
    start.Variant = 2;
    const Quantized q(start);
    ASSERT_EQ(q.signal.SampleX[11], 205);
    EXPECT_EQ(q.signal.LevelNumber[11], 5);
    EXPECT_EQ(q.grid->Cell(3, 11), QStringLiteral("48"));
    EXPECT_GT(q.grid->Cell(4, 11).replace(DecimalSeparator(), u'.').toDouble(), 26.0);
    // Bar from the level's row 48 up to the sample's row 22 (74 above zero),
    // pulse rising by 26 to row 192.
    for (int y = 23; y <= 48; ++y)
        EXPECT_TRUE(q.Red(207, y)) << y;
    EXPECT_EQ(q.Canvas().Pixel(207, 22), clBlue); // the AIM-2 top
    EXPECT_EQ(q.Canvas().Pixel(207, 49), clWhite);
    PixelSet pulse;
    AddErrorPulse(pulse, 205, 192);
    EXPECT_EQ(PixelsOf(q.image->Bitmap(), clRed, 200, 190, 215, 219), pulse);
}

TEST(DrawQuantization, SampleJustBelowZeroOnLevelZeroRaisesItsPulse)
{
    // Variant 4 at typed frequency 7: row 3, column 72, about -1.004.
    TSignal start = StartUpSignal();
    start.Variant = 4;
    start.Fd = 3.5;
    const Quantized q(start);
    ASSERT_EQ(q.signal.SampleX[3], 72);
    EXPECT_EQ(q.signal.LevelNumber[3], 0);
    EXPECT_EQ(q.grid->Cell(1, 3), QStringLiteral("0"));
    EXPECT_EQ(q.grid->Cell(3, 3), QStringLiteral("0"));
    EXPECT_TRUE(q.grid->Cell(2, 3).startsWith(QStringLiteral("-1")));
    // Bar over row 96 alone; the pulse rises one row although the error is negative.
    for (int x = 72; x <= 76; ++x)
        EXPECT_TRUE(q.Red(x, 96)) << x;
    EXPECT_EQ(q.Canvas().Pixel(74, 97), clBlue); // the AIM-2 top
    PixelSet pulse;
    AddErrorPulse(pulse, 72, 217);
    EXPECT_EQ(PixelsOf(q.image->Bitmap(), clRed, 70, 194, 80, 245), pulse);
}

TEST(DrawQuantization, RepeatingGivesTheSameFigureAndTable)
{
    Quantized q;
    const QImage once = q.image->Bitmap();
    std::vector<QString> cells;
    for (int r = 0; r <= 15; ++r)
        for (int column = 0; column <= 4; ++column)
            cells.push_back(q.grid->Cell(column, r));
    const auto levelNumber = q.signal.LevelNumber;

    q.signal.DrawQuantization(*q.image, *q.grid);
    EXPECT_EQ(Differences(q.image->Bitmap(), once), PixelSet{});
    EXPECT_EQ(q.signal.LevelNumber, levelNumber);
    size_t i = 0;
    for (int r = 0; r <= 15; ++r)
        for (int column = 0; column <= 4; ++column)
            EXPECT_EQ(q.grid->Cell(column, r), cells[i++]) << column << "," << r;
}

TEST(DrawQuantization, WithoutSamplesDrawsTheFrameAndHeadersOnly)
{
    TSignal signal = StartUpSignal(); // never sampled: SampleCount 0
    auto image = PlotImage(245);
    auto grid = QuantizationGrid();
    signal.DrawQuantization(*image, *grid);
    EXPECT_EQ(grid->Cell(4, 0), QStringLiteral("S(t)"));
    EXPECT_EQ(grid->Cell(0, 1), QString());
    EXPECT_EQ(signal.LevelCount, 5);
    EXPECT_TRUE(PixelsOf(image->Bitmap(), clRed, 0, 194).empty());
    EXPECT_EQ(image->Canvas().Pen.Color, clBlack);
    EXPECT_EQ(image->Canvas().Brush.Color, clRed);
}

TEST(DrawQuantization, StepsWithAZeroFirstLevelRaise)
{
    // 0.1 rounds the first level to 0; 98.5 to 256, whose low 8 bits are 0.
    for (double delta : {0.1, 98.5}) {
        SCOPED_TRACE(delta);
        TSignal signal = StartUpSignal();
        auto image = PlotImage(245);
        auto grid = QuantizationGrid();
        signal.DrawAIM1(*image);
        signal.Delta = delta;
        try {
            signal.DrawQuantization(*image, *grid);
            ADD_FAILURE() << "no error";
        } catch (const ERangeError& error) {
            EXPECT_TRUE(error.Message().contains(QStringLiteral("первый уровень"))) << error.what();
        }
        EXPECT_EQ(signal.LevelCount, 0);
        EXPECT_EQ(grid->Cell(0, 0), QString());
    }
}

TEST(DrawQuantization, MoreRowsThanTheTablesHoldRaise)
{
    TSignal signal = StartUpSignal();
    auto image = PlotImage(245);
    auto grid = QuantizationGrid();
    signal.DrawAIM1(*image);
    signal.SampleCount = 16;
    EXPECT_THROW(signal.DrawQuantization(*image, *grid), ERangeError);
    EXPECT_EQ(grid->Cell(0, 1), QString());
    EXPECT_EQ(signal.LevelNumber[1], 0);
}

} // namespace
