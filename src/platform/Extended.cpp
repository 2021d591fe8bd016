// SPDX-License-Identifier: GPL-3.0-or-later
#include "Extended.h"

#include <bit>
#include <limits>

namespace ock {

namespace {

// The normal exponents of the x87 extended format.
constexpr std::int64_t MinExponent = -16382;
constexpr std::int64_t MaxExponent = 16383;

// A value rounded to `precision` bits: significand * 2^(exponent - 63), the
// significand normalized (bit 63 set) unless the kind is not Finite.
struct TRounded {
    TExtendedKind kind = TExtendedKind::Zero;
    std::uint64_t significand = 0;
    std::int64_t exponent = 0;
};

// (high:low, plus something below low when sticky) * 2^(exponent - 127),
// rounded to nearest, ties to even, to `precision` (at most 64) bits; below
// minExponent the bits that a format with gradual underflow cannot hold go too,
// and above maxExponent the value is infinite. The software type and the
// conversion to double both round here, so there is one rounding rule.
TRounded RoundTo(std::uint64_t high, std::uint64_t low, bool sticky, std::int64_t exponent, int precision,
                 std::int64_t minExponent, std::int64_t maxExponent)
{
    if (high == 0) {
        if (low == 0)
            return {}; // a sticky bit alone is never passed: it sits below real bits
        high = low;
        low = 0;
        exponent -= 64;
    }
    const int z = std::countl_zero(high);
    if (z > 0) {
        high = (high << z) | (low >> (64 - z));
        low <<= z;
        exponent -= z;
    }
    std::int64_t keep = precision;
    if (exponent < minExponent)
        keep -= minExponent - exponent;
    if (keep < 0)
        return {}; // under half the smallest step
    // Bit 127 weighs 2^exponent; the kept bits are 127 .. 128 - keep.
    const int drop = static_cast<int>(128 - keep); // 64 .. 128
    std::uint64_t kept = drop == 128 ? 0 : high >> (drop - 64);
    bool half, rest;
    if (drop - 1 >= 64) {
        half = (high >> (drop - 65)) & 1;
        rest = (drop - 65 > 0 && (high & ((std::uint64_t(1) << (drop - 65)) - 1)) != 0) || low != 0 || sticky;
    } else {
        half = low >> 63;
        rest = (low << 1) != 0 || sticky;
    }
    std::int64_t unit = exponent - keep + 1; // the weight of the lowest kept bit
    if (half && (rest || (kept & 1))) {
        if (kept == std::numeric_limits<std::uint64_t>::max()) {
            kept = std::uint64_t(1) << 63;
            ++unit;
        } else {
            ++kept;
        }
    }
    if (kept == 0)
        return {};
    const int lead = std::countl_zero(kept);
    TRounded r;
    r.significand = kept << lead;
    r.exponent = unit + 63 - lead;
    r.kind = r.exponent > maxExponent ? TExtendedKind::Infinite : TExtendedKind::Finite;
    return r;
}

} // namespace

struct TExtendedAccess {
    static TSoftExtended Make(TExtendedKind kind, bool negative, std::uint64_t significand = 0,
                              std::int64_t exponent = 0)
    {
        TSoftExtended x;
        x.kind_ = kind;
        x.negative_ = negative;
        x.significand_ = kind == TExtendedKind::Finite ? significand : 0;
        x.exponent_ = kind == TExtendedKind::Finite ? static_cast<std::int32_t>(exponent) : 0;
        return x;
    }
    static TExtendedKind Kind(TSoftExtended x) { return x.kind_; }
    static bool Negative(TSoftExtended x) { return x.negative_; }
    static std::uint64_t Significand(TSoftExtended x) { return x.significand_; }
    static std::int32_t Exponent(TSoftExtended x) { return x.exponent_; }
};

namespace {

using A = TExtendedAccess;

TSoftExtended NaN() { return A::Make(TExtendedKind::NaN, false); }
TSoftExtended Infinity(bool negative) { return A::Make(TExtendedKind::Infinite, negative); }
TSoftExtended Zero(bool negative) { return A::Make(TExtendedKind::Zero, negative); }

struct TU128 {
    std::uint64_t high = 0, low = 0;
};

TU128 Multiply(std::uint64_t a, std::uint64_t b)
{
    const std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFFu)};
}

// -1, 0 or 1 as |a| is below, equal to or above |b|; neither is NaN.
int CompareMagnitude(TSoftExtended a, TSoftExtended b)
{
    const auto ka = A::Kind(a), kb = A::Kind(b);
    if (ka != kb)
        return ka < kb ? -1 : 1;
    if (ka != TExtendedKind::Finite)
        return 0;
    if (A::Exponent(a) != A::Exponent(b))
        return A::Exponent(a) < A::Exponent(b) ? -1 : 1;
    if (A::Significand(a) != A::Significand(b))
        return A::Significand(a) < A::Significand(b) ? -1 : 1;
    return 0;
}

int Sign(TSoftExtended a)
{
    if (A::Kind(a) == TExtendedKind::Zero)
        return 0;
    return A::Negative(a) ? -1 : 1;
}

} // namespace

TSoftExtended TSoftExtended::FromInteger(bool negative, std::uint64_t magnitude)
{
    if (magnitude == 0)
        return Zero(false);
    return ComposeSoft(negative, magnitude, 0, false, 63);
}

TSoftExtended::TSoftExtended(double value)
{
    if (std::isnan(value)) {
        *this = NaN();
    } else if (std::isinf(value)) {
        *this = Infinity(value < 0);
    } else if (value == 0) {
        *this = Zero(std::signbit(value));
    } else {
        int e = 0;
        const double f = std::frexp(std::fabs(value), &e); // [0.5, 1), subnormal doubles too
        *this = A::Make(TExtendedKind::Finite, value < 0, static_cast<std::uint64_t>(std::ldexp(f, 64)), e - 1);
    }
}

TSoftExtended::operator double() const
{
    switch (kind_) {
    case TExtendedKind::NaN:
        return std::numeric_limits<double>::quiet_NaN();
    case TExtendedKind::Infinite:
        return negative_ ? -HUGE_VAL : HUGE_VAL;
    case TExtendedKind::Zero:
        return negative_ ? -0.0 : 0.0;
    case TExtendedKind::Finite:
        break;
    }
    const TRounded r = RoundTo(significand_, 0, false, exponent_, 53, -1022, 1023);
    double magnitude = 0;
    if (r.kind == TExtendedKind::Infinite)
        magnitude = HUGE_VAL;
    else if (r.kind == TExtendedKind::Finite)
        // At most 53 significant bits, so both steps are exact.
        magnitude = std::ldexp(static_cast<double>(r.significand), static_cast<int>(r.exponent - 63));
    return negative_ ? -magnitude : magnitude;
}

TSoftExtended operator-(TSoftExtended a)
{
    return A::Make(A::Kind(a), !A::Negative(a), A::Significand(a), A::Exponent(a));
}

TSoftExtended operator+(TSoftExtended a, TSoftExtended b)
{
    const auto ka = A::Kind(a), kb = A::Kind(b);
    if (ka == TExtendedKind::NaN || kb == TExtendedKind::NaN)
        return NaN();
    if (ka == TExtendedKind::Infinite || kb == TExtendedKind::Infinite) {
        if (ka == kb && A::Negative(a) != A::Negative(b))
            return NaN();
        return ka == TExtendedKind::Infinite ? a : b;
    }
    if (ka == TExtendedKind::Zero && kb == TExtendedKind::Zero)
        return Zero(A::Negative(a) && A::Negative(b));
    if (ka == TExtendedKind::Zero)
        return b;
    if (kb == TExtendedKind::Zero)
        return a;
    if (CompareMagnitude(a, b) < 0)
        std::swap(a, b);
    // a is the larger; b is shifted down to a's exponent, bits that fall below
    // 128 only noted, since then the result keeps at least 63 bits under its
    // rounding bit.
    const std::int64_t d = std::int64_t(A::Exponent(a)) - A::Exponent(b);
    const std::uint64_t mb = A::Significand(b);
    TU128 small;
    bool sticky = false;
    if (d == 0) {
        small = {mb, 0};
    } else if (d < 64) {
        small = {mb >> d, mb << (64 - d)};
    } else if (d == 64) {
        small = {0, mb};
    } else if (d < 128) {
        small = {0, mb >> (d - 64)};
        sticky = (mb << (128 - d)) != 0;
    } else {
        sticky = true;
    }
    const std::uint64_t ma = A::Significand(a);
    std::int64_t exponent = A::Exponent(a);
    if (A::Negative(a) == A::Negative(b)) {
        TU128 sum{ma + small.high, small.low};
        if (sum.high < ma) { // carry out of bit 127
            sticky = sticky || (sum.low & 1);
            sum.low = (sum.low >> 1) | (sum.high << 63);
            sum.high = (sum.high >> 1) | (std::uint64_t(1) << 63);
            ++exponent;
        }
        return ComposeSoft(A::Negative(a), sum.high, sum.low, sticky, exponent);
    }
    // The true difference lies just below (ma:0) - small when bits of b were
    // dropped: take one unit off and let the sticky bit stand for the rest.
    TU128 diff{ma - small.high - (small.low != 0 ? 1 : 0), 0 - small.low};
    if (sticky) {
        if (diff.low == 0)
            --diff.high;
        --diff.low;
    }
    if (diff.high == 0 && diff.low == 0 && !sticky)
        return Zero(false);
    return ComposeSoft(A::Negative(a), diff.high, diff.low, sticky, exponent);
}

TSoftExtended operator-(TSoftExtended a, TSoftExtended b) { return a + (-b); }

TSoftExtended operator*(TSoftExtended a, TSoftExtended b)
{
    const auto ka = A::Kind(a), kb = A::Kind(b);
    const bool negative = A::Negative(a) != A::Negative(b);
    if (ka == TExtendedKind::NaN || kb == TExtendedKind::NaN)
        return NaN();
    if (ka == TExtendedKind::Infinite || kb == TExtendedKind::Infinite)
        return ka == TExtendedKind::Zero || kb == TExtendedKind::Zero ? NaN() : Infinity(negative);
    if (ka == TExtendedKind::Zero || kb == TExtendedKind::Zero)
        return Zero(negative);
    const TU128 p = Multiply(A::Significand(a), A::Significand(b));
    return ComposeSoft(negative, p.high, p.low, false, std::int64_t(A::Exponent(a)) + A::Exponent(b) + 1);
}

TSoftExtended operator/(TSoftExtended a, TSoftExtended b)
{
    const auto ka = A::Kind(a), kb = A::Kind(b);
    const bool negative = A::Negative(a) != A::Negative(b);
    if (ka == TExtendedKind::NaN || kb == TExtendedKind::NaN)
        return NaN();
    if (ka == kb && (ka == TExtendedKind::Infinite || ka == TExtendedKind::Zero))
        return NaN();
    if (ka == TExtendedKind::Infinite || kb == TExtendedKind::Zero)
        return Infinity(negative);
    if (ka == TExtendedKind::Zero || kb == TExtendedKind::Infinite)
        return Zero(negative);
    // 128 quotient bits of ma * 2^127 / mb, one at a time; the remainder is at
    // most 65 bits, its top bit kept in `carry`.
    const std::uint64_t mb = A::Significand(b);
    std::uint64_t r = A::Significand(a);
    bool carry = false;
    TU128 q;
    for (int i = 127; i >= 0; --i) {
        if (carry || r >= mb) {
            r -= mb;
            if (i >= 64)
                q.high |= std::uint64_t(1) << (i - 64);
            else
                q.low |= std::uint64_t(1) << i;
        }
        carry = r >> 63;
        r <<= 1;
    }
    return ComposeSoft(negative, q.high, q.low, carry || r != 0, std::int64_t(A::Exponent(a)) - A::Exponent(b));
}

bool operator==(TSoftExtended a, TSoftExtended b)
{
    if (A::Kind(a) == TExtendedKind::NaN || A::Kind(b) == TExtendedKind::NaN)
        return false;
    return Sign(a) == Sign(b) && CompareMagnitude(a, b) == 0;
}

bool operator<(TSoftExtended a, TSoftExtended b)
{
    if (A::Kind(a) == TExtendedKind::NaN || A::Kind(b) == TExtendedKind::NaN)
        return false;
    const int sa = Sign(a), sb = Sign(b);
    if (sa != sb)
        return sa < sb;
    return sa > 0 ? CompareMagnitude(a, b) < 0 : sa < 0 && CompareMagnitude(a, b) > 0;
}

TExtendedParts Decompose(TSoftExtended value)
{
    return {A::Kind(value), A::Negative(value), A::Significand(value), A::Exponent(value)};
}

TSoftExtended ComposeSoft(bool negative, std::uint64_t high, std::uint64_t low, bool sticky, std::int64_t exponent)
{
    const TRounded r = RoundTo(high, low, sticky, exponent, 64, MinExponent, MaxExponent);
    return A::Make(r.kind, negative, r.significand, r.exponent);
}

bool IsFinite(TSoftExtended value)
{
    return A::Kind(value) == TExtendedKind::Zero || A::Kind(value) == TExtendedKind::Finite;
}

bool IsNaN(TSoftExtended value) { return A::Kind(value) == TExtendedKind::NaN; }

TSoftExtended Abs(TSoftExtended value)
{
    return A::Make(A::Kind(value), false, A::Significand(value), A::Exponent(value));
}

// The test signal's three sines are the one place the model leaves + - * /.
// Where long double is the x87 type they are glibc's sinl and cosl, within an
// ulp of 64 bits. The sine in double is not close enough: the quantization
// table writes the signal less its level to 15 digits, and at small
// differences double's last bits show there. So the software type works its
// sines in 120-bit fixed point and rounds once; over every column and variant
// the plots use, that gives the hardware's pixels and texts (ExtendedTest).
namespace {

// A fixed-point number, value = (high:low) / 2^120.
struct TFixed {
    std::uint64_t high = 0, low = 0;
};

constexpr int FixedBits = 120;
constexpr TFixed HalfPi{0x1921fb54442d184u, 0x69898cc51701b839u};

bool Less(TFixed a, TFixed b) { return a.high != b.high ? a.high < b.high : a.low < b.low; }
TFixed Add(TFixed a, TFixed b)
{
    const std::uint64_t low = a.low + b.low;
    return {a.high + b.high + (low < a.low ? 1 : 0), low};
}
TFixed Subtract(TFixed a, TFixed b) { return {a.high - b.high - (a.low < b.low ? 1 : 0), a.low - b.low}; }

// a * b / 2^120, both below 2^8.
TFixed Times(TFixed a, TFixed b)
{
    const TU128 ll = Multiply(a.low, b.low), lh = Multiply(a.low, b.high), hl = Multiply(a.high, b.low),
                hh = Multiply(a.high, b.high);
    // The 256-bit product as four words w0..w3, then bits 120 and up.
    std::uint64_t w1 = ll.high, w2 = lh.high, w3 = hh.high;
    auto addTo = [](std::uint64_t& word, std::uint64_t value) {
        word += value;
        return word < value ? 1 : 0;
    };
    std::uint64_t carry = addTo(w1, lh.low);
    carry += addTo(w1, hl.low);
    carry = addTo(w2, carry) + addTo(w2, hl.high);
    carry += addTo(w2, hh.low);
    w3 += carry;
    return {(w3 << 8) | (w2 >> 56), (w2 << 8) | (w1 >> 56)};
}

TFixed Divide(TFixed a, std::uint32_t divisor)
{
    std::uint64_t words[4] = {a.high >> 32, a.high & 0xFFFFFFFFu, a.low >> 32, a.low & 0xFFFFFFFFu};
    std::uint64_t rest = 0;
    for (std::uint64_t& word : words) {
        const std::uint64_t t = (rest << 32) | word;
        word = t / divisor;
        rest = t % divisor;
    }
    return {(words[0] << 32) | words[1], (words[2] << 32) | words[3]};
}

// sin r or cos r by their series, 0 <= r < pi/2: the terms fall below 2^-120
// long before the thirtieth.
TFixed Series(TFixed r, bool cosine)
{
    const TFixed square = Times(r, r);
    TFixed term = cosine ? TFixed{std::uint64_t(1) << (FixedBits - 64), 0} : r;
    TFixed sum = term;
    bool subtract = true;
    for (std::uint32_t n = cosine ? 1 : 2; term.high != 0 || term.low != 0; n += 2) {
        term = Divide(Times(term, square), n * (n + 1));
        sum = subtract ? Subtract(sum, term) : Add(sum, term);
        subtract = !subtract;
    }
    return sum;
}

TSoftExtended SineOrCosine(TSoftExtended value, bool cosine)
{
    const TExtendedParts p = Decompose(value);
    // Beyond 2^6 the fixed point would overflow; the model stays far below.
    if (p.kind != TExtendedKind::Finite || p.exponent > 5 || p.exponent < -56) {
        const double d = static_cast<double>(value);
        return TSoftExtended(cosine ? std::cos(d) : std::sin(d));
    }
    // The significand moves up by exponent + 57 (1 .. 62 here) to the point at bit 120.
    const int shift = p.exponent + FixedBits - 63;
    TFixed r{p.significand >> (64 - shift), p.significand << shift};
    unsigned quadrant = 0;
    while (!Less(r, HalfPi)) {
        r = Subtract(r, HalfPi);
        ++quadrant;
    }
    // sin(a + q pi/2) and cos(a + q pi/2) by the quadrant; the sine is odd.
    if (cosine)
        ++quadrant;
    const bool negative = ((quadrant & 2) != 0) != (!cosine && p.negative);
    const TFixed f = Series(r, quadrant % 2 == 1);
    if (f.high == 0 && f.low == 0)
        return TSoftExtended(0.0);
    // The series' last bits are not exact: a sticky bit keeps a tie from being seen.
    return ComposeSoft(negative, f.high, f.low, true, 127 - FixedBits);
}

} // namespace

TSoftExtended Sin(TSoftExtended value) { return SineOrCosine(value, false); }
TSoftExtended Cos(TSoftExtended value) { return SineOrCosine(value, true); }

TExtendedParts Decompose(long double value)
{
    TExtendedParts parts;
    parts.negative = std::signbit(value);
    switch (std::fpclassify(value)) {
    case FP_NAN:
        parts.kind = TExtendedKind::NaN;
        break;
    case FP_INFINITE:
        parts.kind = TExtendedKind::Infinite;
        break;
    case FP_ZERO:
        parts.kind = TExtendedKind::Zero;
        break;
    default: {
        int e = 0;
        const long double f = std::frexp(std::fabs(value), &e);
        parts.kind = TExtendedKind::Finite;
        parts.significand = static_cast<std::uint64_t>(std::ldexp(f, 64));
        parts.exponent = e - 1;
    }
    }
    return parts;
}

long double ComposeLongDouble(bool negative, std::uint64_t high, std::uint64_t low, bool sticky, std::int64_t exponent)
{
    const TRounded r = RoundTo(high, low, sticky, exponent, 64, MinExponent, MaxExponent);
    long double magnitude = 0;
    if (r.kind == TExtendedKind::Infinite)
        magnitude = HUGE_VALL;
    else if (r.kind == TExtendedKind::Finite)
        magnitude = std::ldexp(static_cast<long double>(r.significand), static_cast<int>(r.exponent - 63));
    return negative ? -magnitude : magnitude;
}

} // namespace ock
