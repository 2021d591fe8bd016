#include "ClassUnit.h"
#include "ClassUnitShared.h"

#include "Conversions.h"
#include "Errors.h"
#include "Round.h"

#include <cmath>

namespace ock {

namespace {

using plot::Arrow;
using plot::CheckRowCount;
using plot::LevelHeight;
using plot::MaxRows;
using plot::Row;

// The columns of sample instants 0..count. TimeStep * d stays an integer
// product; only the division is floating point, so the halves (31.5, 94.5, ...)
// go to even. The plots test every column against every instant, so the
// instants are worked out once.
class TInstants {
public:
    TInstants(double fd, std::uint8_t count)
    {
        if (fd == 0.0)
            throw EZeroDivide();
        for (int d = 0; d <= count; ++d)
            column_[static_cast<std::size_t>(d)] = Row(Extended(TimeStep * d) / fd);
    }
    std::int32_t operator[](int d) const { return column_[static_cast<std::size_t>(d)]; }

private:
    std::array<std::int32_t, 256> column_{};
};

// The second, small pair of axes under the plot, time along row 218, that the
// quantization errors and the code row stand on; drawn in the pen as set.
void DrawLowerAxes(TCanvas& canvas)
{
    Arrow(canvas, {0, 218}, {273, 218}, {268, 216}, {268, 220});
    Arrow(canvas, {20, 243}, {20, 197}, {22, 202}, {18, 202});
}

} // namespace

double TSignal::SignalValue(std::int32_t x) const
{
    // A variant of 0 divides by zero in the cosine term; report it instead of
    // drawing a curve of NaNs.
    if (Variant == 0)
        throw EZeroDivide();
    if (x < 10)
        return 0.0;
    const bool cacheable = x < CachedColumns;
    if (cacheable) {
        if (columnVariant_ != Variant) {
            columnKnown_.reset();
            columnVariant_ = Variant;
        }
        if (columnKnown_[static_cast<std::size_t>(x)])
            return columnValue_[static_cast<std::size_t>(x)];
    }
    const Extended xl = x;
    const Extended v = Variant;
    const Extended a = -Sin(xl / 12);
    const Extended b = Sin((xl / 53) * v) + a;
    const Extended c = Cos((xl / 16) / v) + b;
    const double value = static_cast<double>(c * -25);
    if (cacheable) {
        columnValue_[static_cast<std::size_t>(x)] = value;
        columnKnown_.set(static_cast<std::size_t>(x));
    }
    return value;
}

void TSignal::ClearImage(TImage& image)
{
    TCanvas& canvas = image.Canvas();
    canvas.Brush.Color = clWhite;
    canvas.FillRect(TRect{0, 0, image.Width(), image.Height()});
}

void TSignal::DrawAxes(TImage& image)
{
    TCanvas& canvas = image.Canvas();
    canvas.Pen.Color = clBlack;

    // Time axis, arrowhead at the right.
    Arrow(canvas, {0, ZeroY}, {273, ZeroY}, {265, ZeroY + 3}, {265, ZeroY - 3});

    // Voltage axis, arrowhead at the top. It starts at row 193 whatever the
    // canvas height, so a taller canvas shows one more pixel of it.
    Arrow(canvas, {20, 193}, {20, 0}, {22, 8}, {18, 8});

    // Limit lines.
    canvas.Pen.Color = clBlack;
    canvas.Pen.Style = TPenStyle::Dash;
    canvas.MoveTo(20, 8);
    canvas.LineTo(220, 8);
    canvas.MoveTo(20, 180);
    canvas.LineTo(220, 180);

    // The window over which the signal is drawn.
    canvas.Pen.Style = TPenStyle::Solid;
    canvas.Pen.Color = clMaroon;
    canvas.Pen.Style = TPenStyle::DashDot;
    canvas.MoveTo(33, 20);
    canvas.LineTo(33, 160);
    canvas.MoveTo(220, 20);
    canvas.LineTo(220, 160);

    canvas.Font.Color = clPurple;
    canvas.TextOut(208, 10, QStringLiteral("+Uогр,mB"));
    canvas.TextOut(208, 162, QStringLiteral("-Uогр,mB"));

    canvas.Font.Color = clBlack;
    canvas.Pen.Style = TPenStyle::Solid;
    canvas.Pen.Color = clBlack;

    for (int i = 0; i <= 12; ++i) {
        canvas.Pen.Color = clBlack;
        canvas.MoveTo(20, VoltStep * i + 18);
        canvas.LineTo(25, VoltStep * i + 18);
        canvas.TextOut(0, VoltStep * i + 10, QString::number(60 - 10 * i));
    }

    // The axis names are redrawn on every pass; only the last pass shows.
    for (int n = 1; n <= 4; ++n) {
        canvas.MoveTo(TimeStep * n + 11, ZeroY);
        canvas.LineTo(TimeStep * n + 11, ZeroY - 6);
        canvas.TextOut(TimeStep * n + 8, ZeroY + 4, QString::number(n));
        canvas.Font.Color = clBlue;
        canvas.TextOut(30, 0, QStringLiteral("Uc,mB"));
        canvas.TextOut(253, ZeroY - 17, QStringLiteral("t,mc"));
        canvas.Font.Color = clBlack;
    }
}

void TSignal::DrawSignal(TImage& image)
{
    ClearImage(image);
    DrawAxes(image);
    TCanvas& canvas = image.Canvas();
    canvas.Pen.Color = clRed;
    canvas.MoveTo(33, Row(SignalValue(33)) + ZeroY);
    // The first LineTo goes to the current point and draws nothing; the point of
    // column 220 is the end of the last segment and stays undrawn.
    for (std::int32_t x = 33; x <= 220; ++x)
        canvas.LineTo(x, Row(Extended(SignalValue(x)) + ZeroY));
}

// The signal's row at column x, as every sampling plot places its points.
std::int32_t TSignal::SignalRow(std::int32_t x) const
{
    return Row(Extended(SignalValue(x)) + ZeroY);
}

namespace {

// Stores the sampling and returns its instants, which the sampling plot draws.
TInstants TakeSamplesAt(TSignal& signal)
{
    if (signal.Fd == 0.0)
        throw EZeroDivide();
    const std::int32_t sampleSpacing = Row(Extended(TimeStep) / signal.Fd);
    // A spacing of 0 would divide by zero below; one under 16 counts more rows
    // than the tables hold. Checked before anything is stored, so the previous
    // sampling stays intact for the later stages.
    if (sampleSpacing == 0)
        throw ERangeError(QStringLiteral("Sampling frequency %1 is too high: no space between samples").arg(FloatToStr(signal.Fd)));
    const auto sampleCount = static_cast<std::uint8_t>(253 / sampleSpacing);
    if (sampleCount > MaxRows)
        throw ERangeError(QStringLiteral("Sampling frequency %1 gives %2 samples; the tables hold %3")
                              .arg(FloatToStr(signal.Fd))
                              .arg(sampleCount)
                              .arg(MaxRows));
    signal.SampleCount = sampleCount;

    const TInstants instants(signal.Fd, sampleCount);
    signal.SampleX.fill(0);
    int k = 1;
    for (std::int32_t x = 33; x <= 220; ++x)
        for (int d = 0; d <= sampleCount; ++d)
            // At most 12 instants fit columns 33 to 220 at a spacing of 16 or more.
            if (instants[d] == x)
                signal.SampleX[k++] = x;
    return instants;
}

} // namespace

namespace plot {

// The sampling plot stops at a variant of 0 (the signal divides by it) before
// it samples; a sampling taken without the plot stops there too.
void TakeSamples(TSignal& signal)
{
    if (signal.Variant == 0)
        throw EZeroDivide();
    TakeSamplesAt(signal);
}

} // namespace plot

void TSignal::DrawAIM1(TImage& image)
{
    DrawSignal(image);
    TCanvas& canvas = image.Canvas();
    canvas.Font.Color = clBlue;
    canvas.TextOut(30, 0, QStringLiteral("Uаим-1,mB"));

    const TInstants instants = TakeSamplesAt(*this);
    for (std::int32_t x = 33; x <= 220; ++x) {
        for (int d = 0; d <= SampleCount; ++d) {
            const std::int32_t p = instants[d];
            if (p < x && x < p + 4)
                canvas.SetPixel(x, SignalRow(x), clBlue);
            // An instant left of the window shows its top points but no edges.
            if (p == x || (x == p + 4 && p >= 33)) {
                canvas.Pen.Color = clBlue;
                canvas.MoveTo(x, SignalRow(x));
                canvas.LineTo(x, ZeroY);
                canvas.Pen.Color = clBlack;
            }
        }
    }
}

void TSignal::DrawAIM2(TImage& image)
{
    DrawSignal(image);
    TCanvas& canvas = image.Canvas();
    // Uses SampleCount as the last DrawAIM1 left it, even if Fd changed since.
    const TInstants instants(Fd, SampleCount);
    for (std::int32_t x = 33; x <= 220; ++x) {
        for (int d = 0; d <= SampleCount; ++d) {
            if (instants[d] != x)
                continue;
            // Named once per pulse, so a plot without pulses keeps "Uc,mB".
            canvas.Font.Color = clBlue;
            canvas.TextOut(30, 0, QStringLiteral("Uаим-2,mB"));
            const std::int32_t top = SignalRow(x);
            canvas.Pen.Color = clBlue;
            canvas.MoveTo(x, ZeroY);
            canvas.LineTo(x, top);
            canvas.LineTo(x + 4, top);
            canvas.LineTo(x + 4, ZeroY);
        }
    }
}

void TSignal::DrawReMaking(TImage& image)
{
    ClearImage(image);
    DrawAxes(image);
    TCanvas& canvas = image.Canvas();
    canvas.Font.Color = clBlue;
    // Latin U, Cyrillic es, a double quote: the name the lesson uses.
    canvas.TextOut(30, 0, QStringLiteral("U\u0441\",mB"));
    canvas.MoveTo(33, SignalRow(33));
    canvas.Pen.Color = clGreen;
    // Straight lines through the stored samples in column order; unused
    // entries are 0 and never match, so the line stops at the last sample.
    for (std::int32_t x = 33; x <= 220; ++x)
        for (int k = 1; k <= MaxRows; ++k)
            if (x == SampleX[k])
                canvas.LineTo(x, SignalRow(x));
}

void TSignal::DrawQuantization(TImage& image, TStringGrid& grid)
{
    DrawAIM2(image);
    TCanvas& canvas = image.Canvas();
    canvas.Font.Color = clBlue;
    canvas.TextOut(30, 0, QStringLiteral("Uквант"));

    // Each level is twice the one below it; only the low 8 bits of the first
    // level and of every doubling count.
    auto level = static_cast<std::uint8_t>(Round(Extended(VoltStep) * Delta / 10 * 2));
    if (level == 0)
        throw ERangeError(QStringLiteral("Quantization step %1 gives a first level of 0 pixels").arg(FloatToStr(Delta)));
    Levels[0] = 0;
    canvas.Pen.Color = clGreen;
    int k = 1;
    while (level < 86) {
        Levels[k] = level;
        canvas.MoveTo(33, ZeroY + level);
        canvas.LineTo(220, ZeroY + level);
        canvas.MoveTo(33, ZeroY - level);
        canvas.LineTo(220, ZeroY - level);
        level = static_cast<std::uint8_t>(2 * level);
        ++k;
    }
    LevelCount = static_cast<std::uint8_t>(k - 1);
    canvas.Pen.Color = clBlack;

    grid.SetCell(0, 0, QStringLiteral("№"));
    grid.SetCell(1, 0, QStringLiteral("№кв"));
    grid.SetCell(2, 0, QStringLiteral("Uаим2(t)"));
    grid.SetCell(3, 0, QStringLiteral("Uкв(t)"));
    grid.SetCell(4, 0, QStringLiteral("S(t)"));

    canvas.Brush.Color = clWhite;
    canvas.Font.Color = clBlue;
    canvas.TextOut(30, 186, QStringLiteral("S(t)-ошибка квантования"));
    canvas.TextOut(253, 205, QStringLiteral("t,mc"));

    // The error axes below the plot.
    DrawLowerAxes(canvas);

    canvas.Brush.Style = TBrushStyle::Solid;
    canvas.Brush.Color = clRed;

    CheckRowCount(SampleCount);
    for (int r = 1; r <= SampleCount; ++r) {
        const std::int32_t x = SampleX[r];
        const double u = -SignalValue(x);
        const Extended a = Abs(Extended(u));

        int lo = 0;
        for (int i = 0; i <= LevelCount; ++i)
            if (Levels[i] <= a)
                lo = i;
        int hi = LevelCount;
        for (int i = LevelCount; i >= 0; --i)
            if (Levels[i] >= a)
                hi = i;
        // A tie goes to the level nearer zero.
        const int index = (Levels[hi] - a < a - Levels[lo]) ? hi : lo;
        const std::int32_t n = u > 0 ? index : -index;
        const std::int32_t q = u > 0 ? Levels[index] : -Levels[index];

        grid.SetCell(3, r, QString::number(q));
        grid.SetCell(4, r, FloatToStr(Extended(u) - q));
        grid.SetCell(0, r, QString::number(r));
        grid.SetCell(1, r, QString::number(n));
        grid.SetCell(2, r, FloatToStr(u));

        const std::int32_t R = Row(a);
        const std::int32_t L = Levels[index];
        TRect bar;
        std::int32_t errorRow = 0;
        if (u > 0 && index == lo) {
            bar = TRect{x, ZeroY - L, x + 5, ZeroY - R};
            errorRow = 218 + L - R;
        } else if (u > 0) {
            bar = TRect{x, ZeroY - R, x + 5, ZeroY - L};
            errorRow = 218 + L - R;
        } else if (n != 0) {
            bar = TRect{x, ZeroY + R, x + 5, ZeroY + L};
            errorRow = 218 + R - L;
        } else {
            // Below zero but quantized to 0: the pulse rises by the sample's size.
            bar = TRect{x, ZeroY, x + 5, ZeroY + R};
            errorRow = 218 - R;
        }
        canvas.Pen.Color = clRed;
        canvas.MoveTo(x, 218);
        canvas.LineTo(x, errorRow);
        canvas.LineTo(x + 5, errorRow);
        canvas.LineTo(x + 5, 218);
        canvas.Pen.Color = clWhite;
        // Most bars come upside down; the canvas fills them between the
        // sample's row and the level's row all the same.
        canvas.FillRect(bar);

        LevelNumber[r] = n;
    }
}

void TSignal::DrawCode(TImage& image)
{
    ClearImage(image);
    DrawAxes(image);
    TCanvas& canvas = image.Canvas();

    // The axes of the code row below the plot.
    canvas.Pen.Color = clBlack;
    DrawLowerAxes(canvas);

    canvas.Font.Color = clGreen;
    canvas.TextOut(30, 186, QStringLiteral("ИКМ"));
    canvas.TextOut(253, 205, QStringLiteral("t,mc"));
    canvas.Font.Color = clRed;

    CheckRowCount(SampleCount);
    for (int k = 1; k <= SampleCount; ++k) {
        const std::int32_t n = LevelNumber[k];
        const std::int32_t height = LevelHeight(*this, k);
        auto& word = CodeWords[k];
        word[1] = n < 0 ? 0 : 1;
        const std::int32_t signedHeight = n < 0 ? -height : height;

        // The magnitude is the level's height in pixels, not its number.
        for (int bit = 2; bit <= 8; ++bit)
            word[bit] = 0;
        std::int32_t rest = height;
        int bit = 2;
        for (std::int32_t weight = 64; weight >= 2; weight /= 2, ++bit) {
            if (rest >= weight) {
                word[bit] = 1;
                rest -= weight;
            }
        }
        if (rest == 1)
            word[8] = 1;

        canvas.Pen.Color = clRed;
        canvas.Font.Color = clBlue;
        canvas.TextOut(30, 0, QStringLiteral("Uкв,mB"));
        const std::int32_t x = SampleX[k];
        canvas.MoveTo(x, ZeroY);
        canvas.LineTo(x, ZeroY - signedHeight);
        canvas.LineTo(x + 4, ZeroY - signedHeight);
        canvas.LineTo(x + 4, ZeroY);
        canvas.Pen.Color = clBlack;
    }

    // Only the first word is ever shown; its digits keep the font colour the
    // pulses left.
    for (int i = 1; i <= 8; ++i) {
        const int a = 24 * (i - 1);
        canvas.Pen.Color = clBlue;
        canvas.Pen.Width = 2;
        if (CodeWords[1][i] == 1) {
            canvas.MoveTo(a + 33, 218);
            canvas.LineTo(a + 33, 200);
            canvas.LineTo(a + 45, 200);
            canvas.LineTo(a + 45, 218);
            canvas.TextOut(a + 35, 220, QStringLiteral("1"));
        }
        if (CodeWords[1][i] == 0) {
            canvas.MoveTo(a + 33, 218);
            canvas.LineTo(a + 45, 218);
            canvas.TextOut(a + 35, 220, QStringLiteral("0"));
        }
        canvas.Pen.Color = clBlack;
        canvas.Pen.Width = 1;
    }
}

void TSignal::DrawChPI(TImage& image, std::uint8_t mode)
{
    ClearImage(image);
    TCanvas& canvas = image.Canvas();
    const bool withAmi = mode == 2;

    // The axes take the pen as the caller left it.
    plot::DrawChannelFrame(canvas, 95, 15, 55);

    canvas.Font.Color = clGreen;
    canvas.TextOut(30, 10, QStringLiteral("ИКМ"));
    canvas.TextOut(253, 40, QStringLiteral("t,mc"));
    canvas.Font.Color = clRed;

    if (withAmi) {
        plot::DrawChannelFrame(canvas, 185, 105, 145);
        canvas.Font.Color = clGreen;
        canvas.TextOut(30, 100, QStringLiteral("ЧПИ-код"));
        canvas.TextOut(253, 130, QStringLiteral("t,mc"));
        canvas.Font.Color = clRed;
    }

    // Every call starts with a positive mark.
    bool lastMarkPositive = false;
    for (int i = 1; i <= 8; ++i) {
        canvas.Pen.Color = clBlue;
        canvas.Pen.Width = 2;
        if (CodeWords[1][i] == 1) {
            const int a = 25 * (i - 1);
            if (withAmi) {
                const int level = lastMarkPositive ? 165 : 125;
                canvas.MoveTo(a + 33, 145);
                canvas.LineTo(a + 33, level);
                canvas.LineTo(a + 47, level);
                canvas.LineTo(a + 47, 145);
                canvas.TextOut(a + 34, 175, lastMarkPositive ? QStringLiteral("-1") : QStringLiteral("1"));
                lastMarkPositive = !lastMarkPositive;
            }
            canvas.MoveTo(a + 33, 55);
            canvas.LineTo(a + 33, 35);
            canvas.LineTo(a + 47, 35);
            canvas.LineTo(a + 47, 55);
            canvas.TextOut(a + 36, 57, QStringLiteral("1"));
        }
        if (CodeWords[1][i] == 0) {
            // A 0 slot steps 24 pixels where a 1 slot steps 25; both rows use
            // the same steps, so each AMI slot stays under its PCM slot.
            const int a = 24 * (i - 1);
            canvas.MoveTo(a + 33, 55);
            canvas.LineTo(a + 47, 55);
            canvas.TextOut(a + 36, 57, QStringLiteral("0"));
            if (withAmi) {
                canvas.MoveTo(a + 33, 145);
                canvas.LineTo(a + 47, 145);
                canvas.TextOut(a + 36, 175, QStringLiteral("0"));
            }
        }
        canvas.Pen.Color = clBlack;
        canvas.Pen.Width = 1;
    }
}

} // namespace ock
