/*
 * Turns doubles into 32-bit integers, handling the values a plain cast leaves undefined.
 */
#include "flumora/utils/Numbers.h"
#include <cmath>
#include <limits>

namespace flumora {

std::int32_t Numbers::toInt(double v)
{
    if (std::isnan(v))
        return 0;
    v = std::trunc(v);
    // The limits are tested before the cast, which is undefined outside the range.
    if (v <= double(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (v >= double(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return std::int32_t(v);
}

std::uint32_t Numbers::toUint(double v)
{
    if (!std::isfinite(v))
        return 0;
    double m = std::fmod(std::trunc(v), 4294967296.0);
    // The remainder keeps the sign of v: -1 stays -1 here and becomes 4294967295.
    if (m < 0)
        m += 4294967296.0;
    return std::uint32_t(m);
}

std::int32_t Numbers::floorToInt(double v)
{
    return std::isnan(v) ? 0 : toInt(std::floor(v));
}

} // namespace flumora
