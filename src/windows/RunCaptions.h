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
// «вариант 2, N = 6 (fд = 3 кГц)»
QString SamplingCaption(std::uint8_t variant, double fd);
// «вариант 2, N = 6 (fд = 3 кГц), шаг квантования 1 мВ»
QString QuantizationCaption(const TStageParameters& drawnFrom);
// «кодовое слово 1 0001100»: the first sample's word, sign bit apart.
QString CodeWordCaption(const TSignal& signal);

} // namespace ock
