// SPDX-License-Identifier: GPL-3.0-or-later
// Sampling: the instants, the АИМ-1 and АИМ-2 plots and the restored signal.
#include "ClassUnit.h"
#include "ClassUnitShared.h"

#include "Conversions.h"
#include "Errors.h"
#include "Round.h"

namespace ock {

namespace {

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
        throw ERangeError(
            QStringLiteral("Частота дискретизации %1 кГц слишком велика: между отсчётами не остаётся места")
                .arg(FloatToStr(signal.Fd)));
    const auto sampleCount = static_cast<std::uint8_t>(253 / sampleSpacing);
    if (sampleCount > MaxRows)
        throw ERangeError(QStringLiteral("Частота дискретизации %1 кГц даёт %2 отсчётов, а таблицы вмещают %3")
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
    signal.SampledFd = signal.Fd;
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

void TSignal::TakeSamples() { plot::TakeSamples(*this); }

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

} // namespace ock
