// SPDX-License-Identifier: GPL-3.0-or-later
// What a run's caption in the report says it was drawn from: the parameters
// its stages were computed with, which on a path that went back and changed
// them are not those the signal holds now.
#pragma once

#include <QString>
#include <cstdint>

namespace ock {

struct TStageParameters;
class TSignal;

// «вариант 2»
QString SignalCaption(std::uint8_t variant);
// «вариант 2, N = 6 (fд = 3 кГц)»: the instants of the last sampling, or the
// present N before there was one.
QString SamplingCaption(const TSignal& signal);
// «вариант 2, N = 6 (fд = 3 кГц), шаг квантования 1 мВ»
QString QuantizationCaption(const TStageParameters& drawnFrom);
// The quantization the code words were made from.
QString CodeCaption(const TSignal& signal);
// «0001100»: the magnitude bits of the first sample's word.
QString CodeWordMagnitude(const TSignal& signal);
// The code's caption and «, кодовое слово 1 0001100», for the plots drawn
// from the first word.
QString CodeWordCaption(const TSignal& signal);

} // namespace ock
