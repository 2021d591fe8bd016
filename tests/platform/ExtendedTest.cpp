// SPDX-License-Identifier: GPL-3.0-or-later
// The software Extended type against the x87 hardware, bit for bit, where
// long double is the x87 type; and the decimal conversions and Round against
// glibc's strtold, printf and nearbyintl there.
#include "Extended.h"
#include "Conversions.h"
#include "Round.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <random>
#include <string>
#include <vector>

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && defined(__GLIBC__)
#define OCK_X87_REFERENCE 1
#endif

using namespace ock;

namespace {

#ifdef OCK_X87_REFERENCE

TSoftExtended ToSoft(long double x)
{
    const TExtendedParts p = Decompose(x);
    switch (p.kind) {
    case TExtendedKind::NaN:
        return TSoftExtended(std::nan(""));
    case TExtendedKind::Infinite:
        return TSoftExtended(p.negative ? -HUGE_VAL : HUGE_VAL);
    case TExtendedKind::Zero:
        return TSoftExtended(p.negative ? -0.0 : 0.0);
    case TExtendedKind::Finite:
        break;
    }
    return ComposeSoft(p.negative, p.significand, 0, false, p.exponent);
}

// The model's type holding a hardware value, exactly.
Extended AsExtended(long double x)
{
#if OCK_SOFT_EXTENDED
    return ToSoft(x);
#else
    return x;
#endif
}

Extended ToExtendedFromSoft(TSoftExtended x)
{
#if OCK_SOFT_EXTENDED
    return x;
#else
    const TExtendedParts p = Decompose(x);
    if (p.kind != TExtendedKind::Finite)
        return static_cast<double>(x);
    return ComposeLongDouble(p.negative, p.significand, 0, false, p.exponent);
#endif
}

template <class Other> bool SameBits(long double hardware, Other other)
{
    const TExtendedParts h = Decompose(hardware), s = Decompose(other);
    if (h.kind == TExtendedKind::NaN || s.kind == TExtendedKind::NaN)
        return h.kind == s.kind;
    return h.kind == s.kind && h.negative == s.negative && h.significand == s.significand && h.exponent == s.exponent;
}

std::string Show(long double x)
{
    char text[64];
    std::snprintf(text, sizeof text, "%La", x);
    return text;
}

// Operands that reach every rounding case: significands of any length down to
// a few bits (so that exact halves and ties come often), exponents over the
// program's range and out to the ends of the type, integers, halves and the
// sampling's own operands.
class Operands {
public:
    explicit Operands(std::uint64_t seed) : random_(seed) { }

    long double Next()
    {
        switch (Pick(8)) {
        case 0:
            return Integer();
        case 1:
            return Integer() / 2.0L;
        case 2:
            return Sampling();
        case 3:
            return Value(-16000, 16000);
        default:
            return Value(-45, 45);
        }
    }

    long double Value(int lowExponent, int highExponent)
    {
        std::uint64_t significand = random_() | (std::uint64_t(1) << 63);
        const int zeros = static_cast<int>(Pick(64)); // a short significand makes ties likely
        significand &= ~((std::uint64_t(1) << zeros) - 1) | (std::uint64_t(1) << 63);
        const int exponent = lowExponent + static_cast<int>(Pick(std::uint64_t(highExponent - lowExponent + 1)));
        const long double v = std::ldexp(static_cast<long double>(significand), exponent - 63);
        return Pick(2) ? -v : v;
    }

    long double Integer() { return static_cast<long double>(static_cast<std::int64_t>(Pick(2001)) - 1000); }

    // TimeStep * d, half a typed frequency, and the typed frequencies whose
    // sampling differs in double.
    long double Sampling()
    {
        static const double typed[] = {2.4, 5.6, 3.2, 3.36, 4.32, 4.8, 6.4, 6.72, 7.2, 7.84};
        switch (Pick(3)) {
        case 0:
            return 63.0L * static_cast<long double>(Pick(16));
        case 1:
            return typed[Pick(10)] / 2;
        default:
            return (200 + static_cast<double>(Pick(601))) / 100 / 2;
        }
    }

    std::uint64_t Pick(std::uint64_t n) { return random_() % n; }

private:
    std::mt19937_64 random_;
};

// The reference FloatToStr: printf's 15 digits in the C locale, respelled in
// the general format with a point.
std::string PrintfGeneral(long double x)
{
    if (x == 0)
        return "0";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14Le", x);
    std::string text = buffer;
    const std::size_t e = text.find('e');
    const int exponent = std::atoi(text.c_str() + e + 1);
    std::string digits;
    for (std::size_t k = 0; k < e; ++k)
        if (std::isdigit(static_cast<unsigned char>(text[k])))
            digits += text[k];
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string out = x < 0 ? "-" : "";
    if (exponent < -4 || exponent >= 15)
        return out + digits.substr(0, 1) + (digits.size() > 1 ? "." + digits.substr(1) : "") + "E"
               + std::to_string(exponent);
    if (exponent < 0)
        return out + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole)
        return out + digits + std::string(whole - digits.size(), '0');
    return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

// printf and strtold in the C locale whatever the environment's.
class CLocale {
public:
    CLocale() : locale_(newlocale(LC_ALL_MASK, "C", nullptr)), previous_(uselocale(locale_)) { }
    ~CLocale()
    {
        uselocale(previous_);
        freelocale(locale_);
    }
    CLocale(const CLocale&) = delete;
    CLocale& operator=(const CLocale&) = delete;

private:
    locale_t locale_;
    locale_t previous_;
};

#endif

} // namespace

#ifdef OCK_X87_REFERENCE

// Millions of operations on the operands above, each compared bit for bit; a
// few seconds at most in an optimized build.
TEST(TSoftExtended, ComputesWhatTheX87Computes)
{
    const auto start = std::chrono::steady_clock::now();
    Operands operands(20261217);
    constexpr int Pairs = 1000000;
    long long compared = 0;
    int failures = 0;
    auto check = [&](bool same, const char* what, long double a, long double b, long double expected) {
        ++compared;
        if (!same && ++failures <= 10)
            ADD_FAILURE() << what << " of " << Show(a) << " and " << Show(b) << ": hardware " << Show(expected);
    };
    for (int i = 0; i < Pairs; ++i) {
        const long double a = operands.Next();
        // Half the pairs share an exponent region, so that sums cancel and
        // products and quotients land near their ties.
        const long double b = operands.Pick(2) ? operands.Next() : a * (1 + operands.Value(-70, -1));
        const TSoftExtended sa = ToSoft(a), sb = ToSoft(b);
        check(SameBits(a + b, sa + sb), "sum", a, b, a + b);
        check(SameBits(a - b, sa - sb), "difference", a, b, a - b);
        check(SameBits(a * b, sa * sb), "product", a, b, a * b);
        check(SameBits(a / b, sa / sb), "quotient", a, b, a / b);
        check((a < b) == (sa < sb) && (a == b) == (sa == sb) && (a <= b) == (sa <= sb), "comparison", a, b, a < b);
        const double d = static_cast<double>(a);
        const double sd = static_cast<double>(sa);
        check(std::memcmp(&d, &sd, sizeof d) == 0, "to double", a, a, d);
        check(SameBits(static_cast<long double>(d), TSoftExtended(d)), "from double", d, d, d);
        if (std::fabs(a) < 9.2e18L)
            check(Round(AsExtended(a)) == static_cast<std::int64_t>(std::nearbyint(a)), "Round", a, a,
                  std::nearbyint(a));
        // Converted only where the integer holds it: anything else is undefined.
        const long double whole = operands.Pick(2) ? operands.Next() / 1e-10L : a;
        if (std::fabs(whole) < 9e18L) {
            const auto n = static_cast<std::int64_t>(whole);
            check(SameBits(static_cast<long double>(n), TSoftExtended(n)), "from integer", a, a, n);
        }
    }
    // Ties of the sampling itself: 63 d / Fd for every typed frequency 2,00 to
    // 8,00 and every instant.
    for (int hundredths = 200; hundredths <= 800; ++hundredths) {
        const double fd = static_cast<double>(static_cast<long double>(hundredths) / 100 / 2);
        for (int k = 0; k <= 15; ++k) {
            const long double column = static_cast<long double>(63 * k) / fd;
            check(SameBits(column, TSoftExtended(63 * k) / fd), "instant", 63.0L * k, fd, column);
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%lld operations compared in %.2f s\n", compared, seconds);
    EXPECT_EQ(failures, 0);
}

// The decimal conversions against glibc: the value of a typed number exactly
// as strtold reads it, the 15 digits exactly as printf writes them.
TEST(TSoftExtended, DecimalConversionsAreGlibcs)
{
    const ocktest::RegionalSettings english("en_US.UTF-8");
    const CLocale c;
    Operands operands(4933);
    int failures = 0;
    for (int i = 0; i < 20000; ++i) {
        // Up to 30 digits with the point anywhere, and an exponent now and then.
        std::string text = operands.Pick(2) ? "-" : "";
        const int digits = 1 + static_cast<int>(operands.Pick(30));
        const int point = static_cast<int>(operands.Pick(static_cast<std::uint64_t>(digits) + 1));
        for (int k = 0; k < digits; ++k) {
            if (k == point)
                text += '.';
            text += char('0' + operands.Pick(10));
        }
        // Exponents out to the ends of the type now and then; those cost the
        // most big-integer work.
        if (operands.Pick(3) == 0)
            text += "e"
                    + std::to_string(operands.Pick(20) == 0 ? static_cast<int>(operands.Pick(9901)) - 4950
                                                            : static_cast<int>(operands.Pick(81)) - 40);
        const long double expected = std::strtold(text.c_str(), nullptr);
        if (std::isinf(expected) || (expected != 0 && std::fabs(expected) < LDBL_MIN))
            continue;
        const Extended read = StrToFloat(QString::fromStdString(text));
        if (!SameBits(expected, read) && ++failures <= 10)
            ADD_FAILURE() << text << ": strtold " << Show(expected) << ", StrToFloat " << static_cast<double>(read);
        // And the text each value is written as.
        const long double value = i % 2 ? expected : operands.Pick(20) == 0 ? operands.Next() : operands.Value(-45, 45);
        const std::string written = FloatToStr(AsExtended(value)).toStdString();
        if (written != PrintfGeneral(value) && ++failures <= 10)
            ADD_FAILURE() << Show(value) << ": printf " << PrintfGeneral(value) << ", FloatToStr " << written;
    }
    EXPECT_EQ(failures, 0);
}

// The software type works the test signal's sines in fixed point and rounds
// once (Extended.cpp); glibc's are within an ulp. Over every column the plots
// can ask for and every variant, the signal they give, rounded to double as the
// model keeps it, is the same double, so every pixel and 15-digit text is too.
TEST(TSoftExtended, SinesGiveTheHardwaresSignal)
{
    int differentSines = 0;
    for (int variant = 1; variant <= 7; ++variant) {
        for (int x = 10; x < 320; ++x) {
            const long double xl = x, v = variant;
            const TSoftExtended xs = x, vs = variant;
            const long double hardware[] = {std::sin(xl / 12), std::sin((xl / 53) * v), std::cos((xl / 16) / v)};
            const TSoftExtended soft[] = {Sin(xs / 12), Sin((xs / 53) * vs), Cos((xs / 16) / vs)};
            for (int k = 0; k < 3; ++k)
                differentSines += SameBits(hardware[k], soft[k]) ? 0 : 1;
            const double hardwareValue = static_cast<double>((hardware[2] + (hardware[1] + -hardware[0])) * -25);
            const double softValue = static_cast<double>((soft[2] + (soft[1] + -soft[0])) * -25);
            EXPECT_EQ(hardwareValue, softValue) << "variant " << variant << ", column " << x;
        }
    }
    for (int x = 0; x < 320; ++x)
        EXPECT_EQ(Round(AsExtended(2 * std::sin(static_cast<long double>(x) / 2.5L))),
                  Round(ToExtendedFromSoft(2 * Sin(TSoftExtended(x) / 2.5))))
            << "ripple at column " << x;
    std::printf("%d of %d sines differ from glibc's at 64 bits\n", differentSines, 3 * 7 * 310);
}

#endif
