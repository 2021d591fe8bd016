// SPDX-License-Identifier: GPL-3.0-or-later
// Quantization: the levels, the quantized pulses, the errors and their table.
#include "ClassUnit.h"
#include "ClassUnitShared.h"

#include "Conversions.h"
#include "Errors.h"
#include "Round.h"

#include <cmath>

namespace ock {

namespace {

using plot::CheckRowCount;
using plot::DrawLowerAxes;
using plot::Row;

} // namespace

void TSignal::TakeLevels()
{
    // Each level is twice the one below it; only the low 8 bits of the first
    // level and of every doubling count.
    auto level = static_cast<std::uint8_t>(Round(Extended(VoltStep) * Delta / 10 * 2));
    if (level == 0)
        throw ERangeError(QStringLiteral("Шаг квантования %1 мВ слишком мал: первый уровень получается высотой 0 точек")
                              .arg(FloatToStr(Extended(Delta) * 10 / 13)));
    Levels[0] = 0;
    int k = 1;
    while (level < 86) {
        Levels[k] = level;
        level = static_cast<std::uint8_t>(2 * level);
        ++k;
    }
    LevelCount = static_cast<std::uint8_t>(k - 1);
}

void TSignal::DrawQuantization(TImage& image, TStringGrid& grid)
{
    // A quantization stopped half-way belongs to no parameters.
    Quantized.reset();
    DrawAIM2(image);
    TCanvas& canvas = image.Canvas();
    canvas.Font.Color = clBlue;
    canvas.TextOut(30, 0, QStringLiteral("Uквант"));

    TakeLevels();
    canvas.Pen.Color = clGreen;
    for (int k = 1; k <= LevelCount; ++k) {
        canvas.MoveTo(33, ZeroY + Levels[k]);
        canvas.LineTo(220, ZeroY + Levels[k]);
        canvas.MoveTo(33, ZeroY - Levels[k]);
        canvas.LineTo(220, ZeroY - Levels[k]);
    }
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
    // The rows were taken at the instants of the last sampling, not at the Fd now.
    Quantized = TStageParameters{Variant, SampledFd.value_or(0.0), Delta};
}

} // namespace ock
