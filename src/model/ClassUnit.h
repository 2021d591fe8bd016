// SPDX-License-Identifier: GPL-3.0-or-later
// The signal model: the student's parameters, the results of every processing
// stage, the test-signal function, and the plots. Arrays are indexed from 1 as
// the lesson numbers its rows; element 0 is unused.
#pragma once

#include "Image.h"
#include "StringGrid.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>

namespace ock {

constexpr std::int32_t ZeroY = 96; // pixel row of the zero line
constexpr std::uint8_t TimeStep = 63; // pixels per millisecond
constexpr std::uint8_t VoltStep = 13; // pixels per 10 mV

// The parameters a stage's results were computed from. Each stage is a function
// of these alone, so results stamped with the present ones are exactly those a
// fresh run would give, and results stamped with others belong to no plot now.
struct TStageParameters {
    std::uint8_t Variant = 0;
    double Fd = 0.0;
    double Delta = 0.0;

    friend bool operator==(const TStageParameters&, const TStageParameters&) = default;
};

class TSignal {
public:
    std::uint8_t Variant = 0; // test signal 1..7
    double Fd = 0.0; // half the typed sampling frequency
    double Delta = 0.0; // quantization step in pixels (typed mV * 13 / 10)
    std::uint8_t LevelCount = 0;
    std::uint8_t SampleCount = 0;
    std::array<std::int32_t, 17> Levels{}; // [0..16]
    std::array<std::int32_t, 16> SampleX{}; // [1..15]
    std::array<std::int32_t, 16> LevelNumber{}; // [1..15]
    std::array<std::array<std::uint8_t, 9>, 16> CodeWords{}; // [1..15][1..8]

    // What the stored results were computed from; none before their stage has
    // run whole. A student who goes back and changes the variant, N or the step
    // leaves the later results behind: these tell which still belong.
    std::optional<double> SampledFd; // SampleCount, SampleX
    std::optional<TStageParameters> Quantized; // Levels, LevelCount, LevelNumber
    std::optional<TStageParameters> Coded; // CodeWords

    TStageParameters Present() const { return {Variant, Fd, Delta}; }
    bool SamplingCurrent() const { return SampledFd == Fd; }
    bool QuantizationCurrent() const { return SamplingCurrent() && Quantized == Present(); }
    bool CodeCurrent() const { return QuantizationCurrent() && Coded == Quantized; }

    // The test signal at pixel column x, as a downward offset from the zero line.
    double SignalValue(std::int32_t x) const;

    // The sampling (SampleCount, SampleX) and the quantization levels (Levels,
    // LevelCount) as the plots take them, without a plot: the lesson's pictures
    // show the program's own instants and levels.
    void TakeSamples();
    void TakeLevels();

    void ClearImage(TImage& image);
    void DrawAxes(TImage& image);
    void DrawSignal(TImage& image);

    // Sampling: DrawAIM1 is the one stage that stores the sample instants.
    void DrawAIM1(TImage& image);
    void DrawAIM2(TImage& image);
    void DrawReMaking(TImage& image);

    void DrawQuantization(TImage& image, TStringGrid& grid);
    void DrawCode(TImage& image);
    void DrawChPI(TImage& image, std::uint8_t mode);
    void DrawAChH(TImage& image, std::uint8_t kind);
    void DrawAH(TImage& image, std::uint8_t kind);
    void DrawTP(TImage& image, std::uint8_t IP, std::uint8_t D, std::uint8_t FNCH, std::uint8_t IS);

private:
    std::int32_t SignalRow(std::int32_t x) const;

    // Every plot asks for the same few hundred columns again and again, and
    // each value costs three long-double sines; they are kept per column for
    // the variant they were computed for.
    static constexpr std::int32_t CachedColumns = 320;
    mutable std::array<double, CachedColumns> columnValue_{};
    mutable std::bitset<CachedColumns> columnKnown_{};
    mutable std::uint8_t columnVariant_ = 0;
};

} // namespace ock
