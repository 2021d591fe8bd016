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

enum class ExtendedKind : std::uint8_t { Zero, Finite, Infinite, NaN };

#if OCK_SOFT_EXTENDED

class Extended {
public:
    constexpr Extended() = default;
    template <std::integral T>
    Extended(T value) // NOLINT: converts implicitly, as long double does
        : Extended(FromInteger(value < 0, value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value)))
    {
    }
    Extended(double value); // NOLINT: exact, as long double's is
    explicit operator double() const;

    friend Extended operator+(Extended a, Extended b);
    friend Extended operator-(Extended a, Extended b);
    friend Extended operator*(Extended a, Extended b);
    friend Extended operator/(Extended a, Extended b);
    friend Extended operator-(Extended a);
    Extended& operator+=(Extended b) { return *this = *this + b; }
    Extended& operator-=(Extended b) { return *this = *this - b; }
    Extended& operator*=(Extended b) { return *this = *this * b; }
    Extended& operator/=(Extended b) { return *this = *this / b; }

    friend bool operator==(Extended a, Extended b);
    friend bool operator<(Extended a, Extended b);
    friend bool operator>(Extended a, Extended b) { return b < a; }
    friend bool operator<=(Extended a, Extended b) { return a < b || a == b; }
    friend bool operator>=(Extended a, Extended b) { return b <= a; }

private:
    friend struct ExtendedAccess;
    static Extended FromInteger(bool negative, std::uint64_t magnitude);

    // A finite value is significand_ * 2^(exponent_ - 63), bit 63 of the
    // significand set; values below the normal range keep that form, with the
    // bits the hardware would not hold rounded away.
    std::uint64_t significand_ = 0;
    std::int32_t exponent_ = 0;
    bool negative_ = false;
    ExtendedKind kind_ = ExtendedKind::Zero;
};

#else

using Extended = long double;

#endif

// The sign, significand and exponent of a value: value = significand *
// 2^(exponent - 63), bit 63 of the significand set unless the value is zero.
// Values below the normal range keep the normalized form.
struct ExtendedParts {
    ExtendedKind kind = ExtendedKind::Zero;
    bool negative = false;
    std::uint64_t significand = 0;
    std::int32_t exponent = 0;
};

ExtendedParts Decompose(Extended value);

// The value (high:low) * 2^(exponent - 127), high:low a nonzero 128-bit
// significand, rounded once to the type: to nearest, ties to even, with the
// gradual underflow and the overflow to infinity of the x87 format. `sticky`
// says nonzero bits lie below `low`.
Extended ComposeRounded(bool negative, std::uint64_t high, std::uint64_t low, bool sticky, std::int64_t exponent);

bool IsFinite(Extended value);
bool IsNaN(Extended value);
Extended Abs(Extended value);

// The test signal's sines. See Extended.cpp for what the software type does.
Extended Sin(Extended value);
Extended Cos(Extended value);

} // namespace ock
