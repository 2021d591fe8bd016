// SPDX-License-Identifier: GPL-3.0-or-later
// The widest floating type of the model: a 64-bit significand and the exponent
// range of the x87 extended format, every operation rounded to nearest, ties to
// even. Sample instants, quantization and rounding land on exact halves, so the
// plots depend on every bit of it. Where long double is that format it is
// long double; elsewhere (MSVC, ARM) a software type with the same results.
#pragma once

#include <cfloat>
#include <cmath>
#include <concepts>
#include <cstdint>

#if defined(OCKLAB_SOFT_EXTENDED) || LDBL_MANT_DIG != 64 || LDBL_MAX_EXP != 16384
#define OCK_SOFT_EXTENDED 1
#else
#define OCK_SOFT_EXTENDED 0
#endif

namespace ock {

enum class TExtendedKind : std::uint8_t { Zero, Finite, Infinite, NaN };

// The software type. It is built everywhere, so that where long double is the
// x87 type the two can be compared.
class TSoftExtended {
public:
    constexpr TSoftExtended() = default;
    template <std::integral T>
    TSoftExtended(T value) // NOLINT: converts implicitly, as long double does
        : TSoftExtended(FromInteger(value < 0, value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                                         : static_cast<std::uint64_t>(value)))
    {
    }
    TSoftExtended(double value); // NOLINT: exact, as long double's is
    explicit operator double() const;

    friend TSoftExtended operator+(TSoftExtended a, TSoftExtended b);
    friend TSoftExtended operator-(TSoftExtended a, TSoftExtended b);
    friend TSoftExtended operator*(TSoftExtended a, TSoftExtended b);
    friend TSoftExtended operator/(TSoftExtended a, TSoftExtended b);
    friend TSoftExtended operator-(TSoftExtended a);
    TSoftExtended& operator+=(TSoftExtended b) { return *this = *this + b; }
    TSoftExtended& operator-=(TSoftExtended b) { return *this = *this - b; }
    TSoftExtended& operator*=(TSoftExtended b) { return *this = *this * b; }
    TSoftExtended& operator/=(TSoftExtended b) { return *this = *this / b; }

    friend bool operator==(TSoftExtended a, TSoftExtended b);
    friend bool operator<(TSoftExtended a, TSoftExtended b);
    friend bool operator>(TSoftExtended a, TSoftExtended b) { return b < a; }
    friend bool operator<=(TSoftExtended a, TSoftExtended b) { return a < b || a == b; }
    friend bool operator>=(TSoftExtended a, TSoftExtended b) { return b <= a; }

private:
    friend struct TExtendedAccess;
    static TSoftExtended FromInteger(bool negative, std::uint64_t magnitude);

    // A finite value is significand_ * 2^(exponent_ - 63), bit 63 of the
    // significand set; values below the normal range keep that form, with the
    // bits the hardware would not hold rounded away.
    std::uint64_t significand_ = 0;
    std::int32_t exponent_ = 0;
    bool negative_ = false;
    TExtendedKind kind_ = TExtendedKind::Zero;
};

#if OCK_SOFT_EXTENDED
using Extended = TSoftExtended;
#else
using Extended = long double;
#endif

// The sign, significand and exponent of a value: value = significand *
// 2^(exponent - 63), bit 63 of the significand set unless the value is zero.
// Values below the normal range keep the normalized form.
struct TExtendedParts {
    TExtendedKind kind = TExtendedKind::Zero;
    bool negative = false;
    std::uint64_t significand = 0;
    std::int32_t exponent = 0;
};

TExtendedParts Decompose(TSoftExtended value);
TExtendedParts Decompose(long double value);

// The value (high:low) * 2^(exponent - 127), high:low a nonzero 128-bit
// significand, rounded once to the type: to nearest, ties to even, with the
// gradual underflow and the overflow to infinity of the x87 format. `sticky`
// says nonzero bits lie below `low`.
TSoftExtended ComposeSoft(bool negative, std::uint64_t high, std::uint64_t low, bool sticky, std::int64_t exponent);
long double ComposeLongDouble(bool negative, std::uint64_t high, std::uint64_t low, bool sticky, std::int64_t exponent);
inline Extended ComposeRounded(bool negative, std::uint64_t high, std::uint64_t low, bool sticky, std::int64_t exponent)
{
#if OCK_SOFT_EXTENDED
    return ComposeSoft(negative, high, low, sticky, exponent);
#else
    return ComposeLongDouble(negative, high, low, sticky, exponent);
#endif
}

bool IsFinite(TSoftExtended value);
bool IsNaN(TSoftExtended value);
TSoftExtended Abs(TSoftExtended value);
inline bool IsFinite(long double value) { return std::isfinite(value); }
inline bool IsNaN(long double value) { return std::isnan(value); }
inline long double Abs(long double value) { return std::fabs(value); }

// The test signal's sines. See Extended.cpp for what the software type does.
TSoftExtended Sin(TSoftExtended value);
TSoftExtended Cos(TSoftExtended value);
inline long double Sin(long double value) { return std::sin(value); }
inline long double Cos(long double value) { return std::cos(value); }

} // namespace ock
