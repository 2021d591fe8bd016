// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers to and from the text the student types and reads, with the decimal
// separator of the user's regional settings.
#pragma once

#include "Extended.h"

#include <QChar>
#include <QString>
#include <cstdint>
#include <string_view>

namespace ock {

// The separator of the default locale (QLocale()), which follows the system
// unless QLocale::setDefault changed it.
QChar DecimalSeparator();

// Optional blanks, an optional sign, then decimal digits, or hexadecimal after
// "$" or "0x". Anything else, or a value outside 32 bits, throws EConvertError
// "'<text>' is not a valid integer value".
std::int32_t StrToInt(const QString& text);

// Optional blanks around an optional sign, digits with at most one regional
// separator, an optional exponent (E or e, optional sign, digits). Anything
// else, a point where the settings use a comma included, throws EConvertError
// "'<text>' is not a valid floating point value". The value is the text's
// exactly rounded to Extended, as glibc's strtold reads it on the x87 type.
Extended StrToFloat(const QString& text);

// General format: up to 15 significant digits, trailing zeros and a trailing
// separator dropped, scientific ("1.5E-5", "1E15") below 0.0001 and from 1E15
// on, "0" for either zero. The digits are those of the exact value rounded to
// 15, ties to even, as glibc's printf writes them.
QString FloatToStr(Extended value);

// A constant of the model written with a point, an optional minus sign and
// digits ("-0.007"), exactly rounded to Extended as a long double literal is.
Extended DecimalConstant(std::string_view text);

} // namespace ock
