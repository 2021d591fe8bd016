// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversions.h"

#include "Errors.h"

#include <QLocale>
#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace ock {

// Converts text to 32-bit integers, and text to Extended and back through exact big-number
// arithmetic, so each result is rounded once. StrToFloat and DecimalConstant both reduce their
// text to a digit string and a power of ten, which DecimalToExtended and RoundNatural turn into
// bits for ComposeRounded. FloatToStr goes the other way: FifteenDigits expands the decomposed
// value exactly and cuts it to 15 digits before the layout is chosen. StrToFloat and FloatToStr
// take the separator from the default locale at each call, while DecimalConstant expects a point.
QChar DecimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.front();
}

namespace {

[[noreturn]] void NotInteger(const QString& text)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

[[noreturn]] void NotFloat(const QString& text)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

// Gives 0 to 15, or -1 for anything else. Only ASCII characters match, so digits of other scripts
// are refused.
int HexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// A natural number of any size, for the exact decimal conversions: the value a
// text names or a binary value's decimal digits are worked out without any
// rounding but the one at the end.
class TBigNatural {
public:
    // Limbs are stored lowest first and zero is an empty list: 2^32 + 5 becomes {5, 1}. The top
    // limb must stay nonzero, because BitLength and Compare rely on it.
    explicit TBigNatural(std::uint64_t value = 0)
    {
        for (; value != 0; value >>= 32)
            limbs_.push_back(static_cast<std::uint32_t>(value));
    }

    bool IsZero() const { return limbs_.empty(); }

    std::int64_t BitLength() const
    {
        if (limbs_.empty())
            return 0;
        return std::int64_t(limbs_.size()) * 32 - std::countl_zero(limbs_.back());
    }

    bool Bit(std::int64_t i) const
    {
        const auto limb = static_cast<std::size_t>(i / 32);
        return limb < limbs_.size() && ((limbs_[limb] >> (i % 32)) & 1);
    }

    // Any of the bits below bit `count`.
    bool AnyBelow(std::int64_t count) const
    {
        for (std::size_t k = 0; k < limbs_.size() && std::int64_t(k) * 32 < count; ++k) {
            // The limb at the boundary is tested in part: count 40 covers limb 0 and the low 8
            // bits of limb 1. A full limb needs its own mask, since shifting a 32-bit value by 32
            // is undefined.
            const std::int64_t bits = std::min<std::int64_t>(32, count - std::int64_t(k) * 32);
            const std::uint32_t mask = bits == 32 ? 0xFFFFFFFFu : (std::uint32_t(1) << bits) - 1;
            if (limbs_[k] & mask)
                return true;
        }
        return false;
    }

    // Computes this * factor + addend in one pass; the largest product plus carry still fits 64
    // bits. The factor must not be 0, as no zero limbs are trimmed here.
    void MultiplyAdd(std::uint32_t factor, std::uint32_t addend)
    {
        std::uint64_t carry = addend;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t t = std::uint64_t(limb) * factor + carry;
            limb = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        if (carry != 0)
            limbs_.push_back(static_cast<std::uint32_t>(carry));
    }

    // Times base^count, base 5 or 10, in steps that fit 32 bits.
    void MultiplyPower(std::uint32_t base, std::int64_t count)
    {
        // 5^13 = 1220703125 and 10^9 are the largest powers of these bases below 2^32.
        const int perStep = base == 5 ? 13 : 9;
        while (count > 0) {
            const int step = static_cast<int>(std::min<std::int64_t>(count, perStep));
            std::uint32_t factor = 1;
            for (int k = 0; k < step; ++k)
                factor *= base;
            MultiplyAdd(factor, 0);
            count -= step;
        }
    }

    void ShiftLeft(std::int64_t bits)
    {
        if (limbs_.empty() || bits <= 0)
            return;
        const auto whole = static_cast<std::size_t>(bits / 32);
        const int part = static_cast<int>(bits % 32);
        // With part 0 the shift by 32 - part would be undefined, and moving whole limbs is enough.
        if (part != 0) {
            std::uint32_t carry = 0;
            for (std::uint32_t& limb : limbs_) {
                const std::uint32_t next = limb >> (32 - part);
                limb = (limb << part) | carry;
                carry = next;
            }
            if (carry != 0)
                limbs_.push_back(carry);
        }
        limbs_.insert(limbs_.begin(), whole, 0u);
    }

    // Bits shifted out are lost without rounding, so RoundNatural asks AnyBelow about them first.
    void ShiftRight(std::int64_t bits)
    {
        const auto whole = static_cast<std::size_t>(bits / 32);
        const int part = static_cast<int>(bits % 32);
        if (whole >= limbs_.size()) {
            limbs_.clear();
            return;
        }
        limbs_.erase(limbs_.begin(), limbs_.begin() + static_cast<std::ptrdiff_t>(whole));
        if (part != 0) {
            for (std::size_t k = 0; k < limbs_.size(); ++k) {
                const std::uint32_t high = k + 1 < limbs_.size() ? limbs_[k + 1] << (32 - part) : 0;
                limbs_[k] = (limbs_[k] >> part) | high;
            }
        }
        Trim();
    }

    friend int Compare(const TBigNatural& a, const TBigNatural& b)
    {
        // With no zero limbs on top, more limbs means a larger value; otherwise the highest
        // differing limb decides.
        if (a.limbs_.size() != b.limbs_.size())
            return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
        for (std::size_t k = a.limbs_.size(); k-- > 0;)
            if (a.limbs_[k] != b.limbs_[k])
                return a.limbs_[k] < b.limbs_[k] ? -1 : 1;
        return 0;
    }

    // this -= b, b not above this.
    void Subtract(const TBigNatural& b)
    {
        std::int64_t borrow = 0;
        for (std::size_t k = 0; k < limbs_.size(); ++k) {
            std::int64_t t = std::int64_t(limbs_[k]) - borrow - (k < b.limbs_.size() ? std::int64_t(b.limbs_[k]) : 0);
            // A negative t borrows 2^32 from the next limb: 0 - 1 stores 0xFFFFFFFF and carries a
            // borrow of 1.
            borrow = t < 0;
            limbs_[k] = static_cast<std::uint32_t>(t + (borrow << 32));
        }
        Trim();
    }

    void SetBit(std::int64_t i)
    {
        const auto limb = static_cast<std::size_t>(i / 32);
        // The list grows only as far as the limb that receives the bit, so its top limb ends up
        // nonzero.
        if (limbs_.size() <= limb)
            limbs_.resize(limb + 1, 0u);
        limbs_[limb] |= std::uint32_t(1) << (i % 32);
    }

    // Divides by divisor and returns the remainder.
    std::uint32_t Divide(std::uint32_t divisor)
    {
        std::uint64_t rest = 0;
        // Long division from the top limb down. The rest stays below the divisor, so each quotient
        // limb fits 32 bits.
        for (std::size_t k = limbs_.size(); k-- > 0;) {
            const std::uint64_t t = (rest << 32) | limbs_[k];
            limbs_[k] = static_cast<std::uint32_t>(t / divisor);
            rest = t % divisor;
        }
        Trim();
        return static_cast<std::uint32_t>(rest);
    }

    std::uint64_t Low64() const
    {
        std::uint64_t v = 0;
        for (std::size_t k = std::min<std::size_t>(limbs_.size(), 2); k-- > 0;)
            v = (v << 32) | limbs_[k];
        return v;
    }

    std::string Decimal() const
    {
        TBigNatural rest = *this;
        std::string out;
        while (!rest.IsZero()) {
            // Each remainder yields nine digits, lowest first, padded so that inner zeros survive:
            // 1000000005 gives 500000000, then 100000000, which is trimmed and reversed below.
            std::uint32_t chunk = rest.Divide(1000000000u);
            for (int k = 0; k < 9; ++k, chunk /= 10)
                out += char('0' + chunk % 10);
        }
        while (out.size() > 1 && out.back() == '0')
            out.pop_back();
        std::reverse(out.begin(), out.end());
        return out.empty() ? std::string("0") : out;
    }

private:
    void Trim()
    {
        while (!limbs_.empty() && limbs_.back() == 0)
            limbs_.pop_back();
    }

    std::vector<std::uint32_t> limbs_;
};

// (value, with something below it when sticky) * 2^twoPower, rounded once.
Extended RoundNatural(bool negative, TBigNatural value, bool sticky, std::int64_t twoPower)
{
    // Moves the leading bit to bit 127, so that the two 64-bit halves can be handed on; what falls
    // off below survives only as sticky. The leading bit weighs 2^(twoPower + length - 1): 5 with
    // twoPower 0 has length 3 and exponent 2, as 1.25 * 2^2. The value must not be zero.
    const std::int64_t length = value.BitLength();
    if (length > 128) {
        sticky = sticky || value.AnyBelow(length - 128);
        value.ShiftRight(length - 128);
    } else {
        value.ShiftLeft(128 - length);
    }
    TBigNatural high = value;
    high.ShiftRight(64);
    return ComposeRounded(negative, high.Low64(), value.Low64(), sticky, twoPower + length - 1);
}

// digits * 10^tenPower, rounded once to Extended.
Extended DecimalToExtended(bool negative, std::string digits, std::int64_t tenPower)
{
    // Empty or all-zero digits mean zero, which keeps its sign.
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return negative ? -Extended(0.0) : Extended(0.0);
    digits.erase(0, first);
    // Trailing zeros move into the power of ten to keep the numbers short: 1500 with power 0
    // becomes 15 with power 2. The nonzero first digit ends the loop.
    while (digits.back() == '0') {
        digits.pop_back();
        ++tenPower;
    }
    // The value lies in [10^order, 10^(order + 1)). The type ends near
    // 1.19E4932 and its smallest step, 2^-16445, is above 3.6E-4951, so far
    // outside those the answer needs no arithmetic.
    const std::int64_t order = tenPower + std::int64_t(digits.size()) - 1;
    if (order > 4940)
        return negative ? -Extended(HUGE_VAL) : Extended(HUGE_VAL);
    if (order < -4960)
        return negative ? -Extended(0.0) : Extended(0.0);
    TBigNatural number;
    for (const char c : digits)
        number.MultiplyAdd(10, static_cast<std::uint32_t>(c - '0'));
    if (tenPower >= 0) {
        number.MultiplyPower(10, tenPower);
        return RoundNatural(negative, number, false, 0);
    }
    // number / 10^-tenPower: 131 or 132 quotient bits, one at a time, then the
    // remainder says whether anything is left below them.
    TBigNatural divisor(1);
    divisor.MultiplyPower(10, -tenPower);
    // Makes the dividend 131 bits longer than the divisor, which puts the quotient above the 128
    // bits RoundNatural keeps. For 0.5, 5 / 10 gets scale 131 + 4 - 3 = 132 and quotient 2^131;
    // with twoPower -132 that is 2^-1.
    const std::int64_t scale = 131 + divisor.BitLength() - number.BitLength();
    if (scale >= 0)
        number.ShiftLeft(scale);
    else
        divisor.ShiftLeft(-scale);
    constexpr int QuotientBits = 133;
    divisor.ShiftLeft(QuotientBits - 1);
    TBigNatural quotient;
    // Shift and subtract: at each bit the divisor stands at its scaled value times 2^bit, and
    // whatever is left in number after bit 0 is the remainder.
    for (int bit = QuotientBits - 1; bit >= 0; --bit) {
        if (Compare(number, divisor) >= 0) {
            number.Subtract(divisor);
            quotient.SetBit(bit);
        }
        divisor.ShiftRight(1);
    }
    return RoundNatural(negative, quotient, !number.IsZero(), -scale);
}

// The first 15 significant digits of a finite nonzero value, rounded from its
// exact decimal expansion, ties to even; `exponent` gets the power of ten of
// the first digit.
std::string FifteenDigits(const TExtendedParts& parts, int& exponent)
{
    // significand * 2^twoPower is exactly (significand * 5^-twoPower) * 10^twoPower.
    std::uint64_t significand = parts.significand;
    std::int64_t twoPower = std::int64_t(parts.exponent) - 63;
    // Each factor 2 removed here saves a factor 5 below. 0.75 is 3 * 2^-2, so it becomes 3 * 25 =
    // 75 with tenPower -2, and its first digit has the power -2 + 2 - 1 = -1.
    while (twoPower < 0 && (significand & 1) == 0) {
        significand >>= 1;
        ++twoPower;
    }
    TBigNatural exact(significand);
    std::int64_t tenPower = 0;
    if (twoPower >= 0) {
        exact.ShiftLeft(twoPower);
    } else {
        exact.MultiplyPower(5, -twoPower);
        tenPower = twoPower;
    }
    std::string digits = exact.Decimal();
    std::int64_t first = tenPower + std::int64_t(digits.size()) - 1;
    constexpr std::size_t Kept = 15;
    if (digits.size() > Kept) {
        const char next = digits[Kept];
        // Because the expansion is exact, this tells a true tie from a value just above it.
        const bool rest = digits.find_first_not_of('0', Kept + 1) != std::string::npos;
        digits.resize(Kept);
        // On a tie the last kept digit decides: a 2 stays, a 3 goes up to 4.
        if (next > '5' || (next == '5' && (rest || (digits.back() - '0') % 2 != 0))) {
            std::size_t k = Kept;
            while (k > 0 && digits[k - 1] == '9')
                digits[--k] = '0';
            // All fifteen digits were 9 and have become 0, so the result is a 1 with fourteen
            // zeros, one power of ten higher.
            if (k == 0) {
                digits.insert(digits.begin(), '1');
                digits.pop_back();
                ++first;
            } else {
                ++digits[k - 1];
            }
        }
    }
    exponent = static_cast<int>(first);
    return digits;
}

} // namespace

std::int32_t StrToInt(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // A sign or prefix with no digits after it, such as "-" or "$", is refused.
    if (i >= n)
        NotInteger(text);
    // Magnitude in 64 bits; anything past 2^31 is out of range whatever follows.
    std::int64_t magnitude = 0;
    for (; i < n; ++i) {
        const int d
            = base == 16 ? HexDigit(text[i]) : (text[i] >= u'0' && text[i] <= u'9' ? text[i].unicode() - u'0' : -1);
        // A space after the number also ends here; unlike StrToFloat, this accepts only leading
        // spaces.
        if (d < 0)
            NotInteger(text);
        magnitude = magnitude * base + d;
        // Stopping above 2^32 keeps the next multiplication well within 64 bits, yet lets
        // $FFFFFFFF through. Decimal values from 2^31 up to 2^32 are caught by the range check at
        // the end.
        if (magnitude > (std::int64_t(1) << 32))
            NotInteger(text);
    }
    if (base == 16 && !negative && magnitude <= 0xFFFFFFFFLL) {
        // Hexadecimal spells the bit pattern: $FFFFFFFF is -1.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
    }
    // Negating in 64 bits lets -2147483648 pass. With a minus sign hexadecimal is a magnitude, not
    // a bit pattern, so -$FFFFFFFF is refused.
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        NotInteger(text);
    return static_cast<std::int32_t>(value);
}

Extended StrToFloat(const QString& text)
{
    const QChar separator = DecimalSeparator();
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto isDigit = [&](qsizetype k) { return k < n && text[k] >= u'0' && text[k] <= u'9'; };
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    std::string digits; // every digit typed, the separator left out
    std::int64_t fractionDigits = 0;
    while (isDigit(i))
        digits += char(text[i++].unicode());
    if (i < n && text[i] == separator) {
        ++i;
        while (isDigit(i)) {
            digits += char(text[i++].unicode());
            ++fractionDigits;
        }
    }
    // Digits on either side of the separator are enough, but a lone separator is not a number.
    if (digits.empty())
        NotFloat(text);
    // With a point as separator, 1.25e3 gives digits 125, fractionDigits 2 and exponent 3, hence
    // 125 * 10^1.
    std::int64_t exponent = 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == u'-' || text[i] == u'+'))
            negativeExponent = text[i++] == u'-';
        if (!isDigit(i))
            NotFloat(text);
        while (isDigit(i)) {
            // Past a hundred million every value is out of the type's range or
            // zero whatever the digits, so the exponent only saturates.
            exponent = std::min<std::int64_t>(exponent * 10 + (text[i].unicode() - u'0'), 100000000);
            ++i;
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    while (i < n && text[i] == u' ')
        ++i;
    if (i != n)
        NotFloat(text);
    // Worked out here rather than by strtold: the application object sets the
    // C library's locale from the environment, and the software type has no
    // strtold at all.
    const Extended value = DecimalToExtended(negative, digits, exponent - fractionDigits);
    // Too large a value comes back as infinity and is refused; one too small comes back as zero
    // and is accepted.
    if (!IsFinite(value))
        NotFloat(text);
    return value;
}

// Expects an optional minus, digits and at most one point; there is no check, and any other
// character would be taken for a digit. -0.25 gives digits 025 and two fraction digits, so 25 *
// 10^-2. A value out of range returns infinity instead of raising an error.
Extended DecimalConstant(std::string_view text)
{
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    std::string digits;
    std::int64_t fractionDigits = 0;
    bool point = false;
    for (const char c : text) {
        if (c == '.') {
            point = true;
        } else {
            digits += c;
            fractionDigits += point ? 1 : 0;
        }
    }
    return DecimalToExtended(negative, digits, -fractionDigits);
}

QString FloatToStr(Extended value)
{
    const TExtendedParts parts = Decompose(value);
    if (parts.kind == TExtendedKind::NaN)
        return QStringLiteral("NAN");
    if (parts.kind == TExtendedKind::Infinite)
        return parts.negative ? QStringLiteral("-INF") : QStringLiteral("INF");
    // The sign is not consulted, so a negative zero is also written as 0.
    if (parts.kind == TExtendedKind::Zero)
        return QStringLiteral("0");
    int exponent = 0;
    std::string digits = FifteenDigits(parts, exponent);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const QString sep = DecimalSeparator();
    QString out = parts.negative ? QStringLiteral("-") : QString();
    // Powers -4 to 14 are written plainly, as fifteen digits can fill at most fifteen whole
    // places: 0.0001 stays plain, while 10^15 becomes 1E15.
    if (exponent < -4 || exponent >= 15) {
        out += QChar(digits[0]);
        if (digits.size() > 1)
            out += sep + QString::fromLatin1(digits.c_str() + 1);
        out += QStringLiteral("E") + QString::number(exponent);
    } else if (exponent < 0) {
        // 0.0012 has exponent -3 and digits 12, so two zeros follow the separator.
        out += QStringLiteral("0") + sep + QString(-exponent - 1, u'0') + QString::fromLatin1(digits.c_str());
    } else {
        // 1500 has digits 15 and exponent 3, so whole is 4 and two zeros are appended; 123.45 has
        // whole 3 and is split after 123.
        const size_t whole = size_t(exponent) + 1;
        if (digits.size() <= whole) {
            out += QString::fromLatin1(digits.c_str()) + QString(int(whole - digits.size()), u'0');
        } else {
            out += QString::fromLatin1(digits.substr(0, whole).c_str()) + sep
                   + QString::fromLatin1(digits.substr(whole).c_str());
        }
    }
    return out;
}

} // namespace ock
