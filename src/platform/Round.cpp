#include "Round.h"

#include "Errors.h"

#include <cfenv>
#include <cmath>

namespace ock {

std::int64_t Round(long double value)
{
    // Outside the 64-bit range the conversion would be undefined, so such a
    // value is reported as an invalid operation.
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18L)
        throw EError(QStringLiteral("Invalid floating point operation"));
    // nearbyint follows the current rounding mode, which is to-nearest-even
    // unless someone changed it; say so explicitly rather than trust it.
    const int saved = std::fegetround();
    if (saved != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    const long double r = std::nearbyintl(value);
    if (saved != FE_TONEAREST)
        std::fesetround(saved);
    return static_cast<std::int64_t>(r);
}

} // namespace ock
