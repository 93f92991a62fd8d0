#pragma once
#include <cstdint>

namespace runtime {

// The one source of random numbers for the whole program; tests seed it.
class Random {
public:
    static void seed(std::uint32_t s);
    static double next();              // [0, 1)
    static int nextInt(int n);         // 0 .. n−1 (0 when n ≤ 0)
    static double range(double lo, double hi);
};

} // namespace runtime
