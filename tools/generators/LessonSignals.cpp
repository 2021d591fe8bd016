// SPDX-License-Identifier: GPL-3.0-or-later
#include "LessonSignals.h"

#include "ClassUnit.h"
#include "Extended.h"

#include <cmath>
#include <numbers>

namespace ock::gen {

double ColumnSignal(int variant, int column)
{
    TSignal signal;
    signal.Variant = static_cast<std::uint8_t>(variant);
    return -signal.SignalValue(column);
}

// The same between columns. The program keeps its signal at whole columns
// only; page 6's dashed curve and widened pulse tops fall between them, and a
// straight line between the columns would move their pixels, so there the
// picture takes the program's three sines in double.
double TestSignal(int variant, double x)
{
    if (x == std::floor(x))
        return ColumnSignal(variant, static_cast<int>(x));
    if (x < 10)
        return 0;
    const double v = variant;
    return 25 * (std::sin(x / 53 * v) - std::sin(x / 12) + std::cos(x / 16 / v));
}

QList<int> SampleColumns(int typed)
{
    TSignal signal;
    signal.Variant = 1;
    signal.Fd = typed / 2.0;
    signal.TakeSamples();
    QList<int> columns;
    for (int k = 1; k <= signal.SampleCount && signal.SampleX[k] != 0; ++k)
        columns << signal.SampleX[k];
    return columns;
}

QList<int> ProgramLevels(double typedStep)
{
    TSignal signal;
    signal.Delta = static_cast<double>(ock::Extended(typedStep) * 13 / 10); // as the step window stores it
    signal.TakeLevels();
    QList<int> levels;
    for (int k = 0; k <= signal.LevelCount; ++k)
        levels << signal.Levels[k];
    return levels;
}

double Gauss(double x) { return 0.5 * std::erfc(-x / std::numbers::sqrt2); }

double Speech(double t) { return TitleWave(t); }

double TitleWave(double t)
{
    return 0.62 * std::sin(2 * std::numbers::pi * 1.05 * t + 0.35)
           + 0.28 * std::sin(2 * std::numbers::pi * 2.4 * t + 1.2);
}

std::array<int, 8> ALawWord(double x)
{
    const int magnitude = std::min(4095, static_cast<int>(std::lround(std::abs(x) * 4095)));
    int segment = 0;
    while (segment < 7 && magnitude >= (32 << segment))
        ++segment;
    const int step = segment == 0 ? (magnitude >> 1) & 15 : (magnitude >> segment) & 15;
    const int code = (x >= 0 ? 0x80 : 0) | (segment << 4) | step;
    std::array<int, 8> bits{};
    for (int i = 0; i < 8; ++i)
        bits[static_cast<std::size_t>(i)] = (code >> (7 - i)) & 1;
    return bits;
}

QList<int> Ami(const QList<int>& bits)
{
    QList<int> out;
    int last = -1;
    for (int b : bits) {
        if (b)
            last = -last;
        out << (b ? last : 0);
    }
    return out;
}

} // namespace ock::gen
