// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunCaptions.h"
#include "ClassUnit.h"

#include "Conversions.h"

namespace ock {

// Builds each fuller caption by calling the shorter one and appending to it, so variant, sampling,
// quantization step and code word come in that order. Nothing is stored; the signal is only read.
QString SignalCaption(std::uint8_t variant) { return QStringLiteral("вариант %1").arg(variant); }

namespace {

QString SamplingCaption(std::uint8_t variant, double fd)
{
    return SignalCaption(variant)
           + QStringLiteral(", N = %1 (fд = %2 кГц)").arg(FloatToStr(Extended(fd) * 2), FloatToStr(Extended(fd)));
}

} // namespace

QString SamplingCaption(const TSignal& signal)
{
    return SamplingCaption(signal.Variant, signal.SampledFd.value_or(signal.Fd));
}

QString QuantizationCaption(const TStageParameters& drawnFrom)
{
    // The step is Delta scaled by 10/13: a Delta of 13 reads as 10 мВ.
    return SamplingCaption(drawnFrom.Variant, drawnFrom.Fd)
           + QStringLiteral(", шаг квантования %1 мВ").arg(FloatToStr(Extended(drawnFrom.Delta) * 10 / 13));
}

QString CodeCaption(const TSignal& signal) { return QuantizationCaption(signal.Coded.value_or(signal.Present())); }

QString CodeWordMagnitude(const TSignal& signal)
{
    QString magnitude;
    // Words are indexed from 1; bit 1 is skipped because CodeWordCaption prints it separately,
    // before the space.
    for (int bit = 2; bit <= 8; ++bit)
        magnitude += QString::number(signal.CodeWords[1][bit]);
    return magnitude;
}

QString CodeWordCaption(const TSignal& signal)
{
    return CodeCaption(signal)
           + QStringLiteral(", кодовое слово %1 %2").arg(signal.CodeWords[1][1]).arg(CodeWordMagnitude(signal));
}

} // namespace ock
