#include "runtime/Random.h"
#include <algorithm>
#include <cmath>
#include <random>

namespace runtime {

namespace {
std::mt19937& engine()
{
    static std::mt19937 e{std::random_device{}()};
    return e;
}
} // namespace

void Random::seed(std::uint32_t s)
{
    engine().seed(s);
}

double Random::next()
{
    // 32 bits of the generator, scaled by hand so that a seed gives the same numbers everywhere.
    return static_cast<double>(engine()()) / 4294967296.0;
}

int Random::nextInt(int n)
{
    if (n <= 0)
        return 0;
    return std::min(n - 1, static_cast<int>(std::floor(next() * n)));
}

double Random::range(double lo, double hi)
{
    return lo + next() * (hi - lo);
}

} // namespace runtime
