#include "Conversions.h"

#include "Errors.h"

#include <QLocale>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <ios>
#include <limits>
#include <locale>
#include <sstream>

namespace ock {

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

int HexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    return -1;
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
    if (i >= n)
        NotInteger(text);
    // Magnitude in 64 bits; anything past 2^31 is out of range whatever follows.
    std::int64_t magnitude = 0;
    for (; i < n; ++i) {
        const int d = base == 16 ? HexDigit(text[i]) : (text[i] >= u'0' && text[i] <= u'9' ? text[i].unicode() - u'0' : -1);
        if (d < 0)
            NotInteger(text);
        magnitude = magnitude * base + d;
        if (magnitude > (std::int64_t(1) << 32))
            NotInteger(text);
    }
    if (base == 16 && !negative && magnitude <= 0xFFFFFFFFLL) {
        // Hexadecimal spells the bit pattern: $FFFFFFFF is -1.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        NotInteger(text);
    return static_cast<std::int32_t>(value);
}

long double StrToFloat(const QString& text)
{
    const QChar separator = DecimalSeparator();
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto isDigit = [&](qsizetype k) { return k < n && text[k] >= u'0' && text[k] <= u'9'; };
    while (i < n && text[i] == u' ')
        ++i;
    std::string plain; // the number respelled with a point, as the classic locale reads it
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        plain += char(text[i++].unicode());
    int digits = 0;
    while (isDigit(i)) {
        plain += char(text[i++].unicode());
        ++digits;
    }
    if (i < n && text[i] == separator) {
        plain += '.';
        ++i;
        while (isDigit(i)) {
            plain += char(text[i++].unicode());
            ++digits;
        }
    }
    if (digits == 0)
        NotFloat(text);
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        plain += 'e';
        ++i;
        if (i < n && (text[i] == u'-' || text[i] == u'+'))
            plain += char(text[i++].unicode());
        if (!isDigit(i))
            NotFloat(text);
        int expDigits = 0;
        while (isDigit(i)) {
            // Leading zeros are harmless; a very long exponent only saturates.
            if (expDigits < 6)
                plain += char(text[i].unicode());
            ++expDigits;
            ++i;
        }
    }
    while (i < n && text[i] == u' ')
        ++i;
    if (i != n)
        NotFloat(text);
    // The application object sets the C library's locale from the environment,
    // so strtold would want a comma on a Russian desktop; a stream with the
    // classic locale of its own reads the point whatever LC_NUMERIC says.
    std::istringstream in(plain);
    in.imbue(std::locale::classic());
    long double value = 0;
    in >> value;
    if (in.fail() || !std::isfinite(value))
        NotFloat(text);
    return value;
}

QString FloatToStr(long double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0)
        return QStringLiteral("0");
    // 15 significant digits, correctly rounded, always with a point: the stream
    // keeps to its classic locale where snprintf would follow LC_NUMERIC.
    std::ostringstream out15;
    out15.imbue(std::locale::classic());
    out15 << std::scientific << std::setprecision(14) << value;
    const std::string buffer = out15.str();
    // buffer: [-]d.dddddddddddddde[+-]xx
    const char* p = buffer.c_str();
    const bool negative = *p == '-';
    if (negative)
        ++p;
    std::string digits;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.')
            digits += *p;
    const int exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const QString sep = DecimalSeparator();
    QString out = negative ? QStringLiteral("-") : QString();
    if (exponent < -4 || exponent >= 15) {
        out += QChar(digits[0]);
        if (digits.size() > 1)
            out += sep + QString::fromLatin1(digits.c_str() + 1);
        out += QStringLiteral("E") + QString::number(exponent);
    } else if (exponent < 0) {
        out += QStringLiteral("0") + sep + QString(-exponent - 1, u'0') + QString::fromLatin1(digits.c_str());
    } else {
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
