#pragma once
#include <cstdint>

namespace flumora {

// Conversions of computed or read numbers into the game's integer fields, defined for every double:
// the fraction is dropped toward zero, an undefined value (NaN) gives 0.
class Numbers {
public:
    // Signed 32-bit: out-of-range values (infinities included) stop at the nearest limit.
    static std::int32_t toInt(double v);
    // Unsigned 32-bit: a negative value wraps around modulo 2^32, as the game's uint fields do;
    // infinities give 0.
    static std::uint32_t toUint(double v);
    // A score part: rounded down, then limited like toInt.
    static std::int32_t floorToInt(double v);
};

} // namespace flumora
