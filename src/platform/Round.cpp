// SPDX-License-Identifier: GPL-3.0-or-later
#include "Round.h"

#include "Errors.h"

namespace ock {

std::int64_t Round(Extended value)
{
    // Outside the 64-bit range the conversion would be undefined, so such a
    // value is reported as an invalid operation.
    if (!IsFinite(value) || Abs(value) >= Extended(9.2e18))
        throw EError(QStringLiteral("Invalid floating point operation"));
    // Worked on the bits rather than with nearbyint, which follows a rounding
    // mode anyone may have changed and does not exist for the software type.
    const TExtendedParts parts = Decompose(value);
    if (parts.kind != TExtendedKind::Finite || parts.exponent < -1)
        return 0; // below one half
    const int shift = 63 - parts.exponent; // fraction bits, 1 .. 64 here
    std::uint64_t whole = 0, fraction = parts.significand, half = std::uint64_t(1) << 63;
    if (shift < 64) {
        whole = parts.significand >> shift;
        fraction = parts.significand & ((std::uint64_t(1) << shift) - 1);
        half = std::uint64_t(1) << (shift - 1);
    }
    if (fraction > half || (fraction == half && (whole & 1)))
        ++whole;
    const auto magnitude = static_cast<std::int64_t>(whole);
    return parts.negative ? -magnitude : magnitude;
}

} // namespace ock
