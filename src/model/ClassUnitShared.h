// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers the plot sources of the signal model share; not part of its interface.
#pragma once

#include "ClassUnit.h"
#include "Errors.h"
#include "Round.h"

#include <QPoint>

namespace ock::plot {

// Round's result is 64-bit; the plots use its low 32 bits as pixel coordinates.
inline std::int32_t Row(Extended value) { return static_cast<std::int32_t>(Round(value)); }

// The rows that quantization and coding process; SampleX, LevelNumber and
// CodeWords hold no more.
constexpr int MaxRows = 15;

// Every stage after sampling indexes its 15-row tables by row number.
inline void CheckRowCount(std::uint8_t sampleCount)
{
    if (sampleCount > MaxRows)
        throw ERangeError(QStringLiteral("%1 отсчётов не помещаются в %2 строк таблиц").arg(sampleCount).arg(MaxRows));
}

// The height of sample k's quantization level. Levels holds 17 entries, so a
// level number beyond +-16 would read past it.
inline std::int32_t LevelHeight(const TSignal& signal, int k)
{
    const std::int32_t n = signal.LevelNumber[k];
    if (n < -16 || n > 16)
        throw ERangeError(QStringLiteral("Номер уровня %1 у отсчёта %2 вне допустимых пределов").arg(n).arg(k));
    return signal.Levels[n < 0 ? -n : n];
}

// Stores the sample instants of the signal's Fd in SampleCount and SampleX,
// drawing nothing, with the sampling plot's errors in its order: the borrowed
// sampling of the amplitude characteristic takes its samples here.
void TakeSamples(TSignal& signal);

// An axis or arrow from `from` to `to` with its two barbs, drawn in the pen as
// set: the shaft ends in the first barb, then the second from the tip.
inline void Arrow(TCanvas& canvas, QPoint from, QPoint to, QPoint firstBarb, QPoint secondBarb)
{
    canvas.MoveTo(from.x(), from.y());
    canvas.LineTo(to.x(), to.y());
    canvas.LineTo(firstBarb.x(), firstBarb.y());
    canvas.MoveTo(to.x(), to.y());
    canvas.LineTo(secondBarb.x(), secondBarb.y());
}

// The axis pair of the code and channel plots: vertical from `bottom` up to
// `top` at column 20, time along `zero` to column 270. Drawn with the pen the
// canvas holds, so a pen left wide by an earlier figure draws wide frames.
inline void DrawChannelFrame(TCanvas& canvas, int bottom, int top, int zero)
{
    Arrow(canvas, {20, bottom}, {20, top}, {22, top + 5}, {18, top + 5});
    Arrow(canvas, {0, zero}, {270, zero}, {265, zero - 2}, {265, zero + 2});
}

// The second, small pair of axes under the plot, time along row 218, that the
// quantization errors and the code row stand on; drawn in the pen as set.
inline void DrawLowerAxes(TCanvas& canvas)
{
    Arrow(canvas, {0, 218}, {273, 218}, {268, 216}, {268, 220});
    Arrow(canvas, {20, 243}, {20, 197}, {22, 202}, {18, 202});
}

} // namespace ock::plot
