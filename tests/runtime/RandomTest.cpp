// The one random source: a seed repeats its numbers, and draws stay in range.
#include "runtime/Random.h"
#include <gtest/gtest.h>
#include <vector>

using runtime::Random;

TEST(RandomTest, SeedRepeatsTheSequenceAndDrawsStayInRange)
{
    auto draw = [] {
        std::vector<double> v;
        for (int i = 0; i < 50; ++i)
            v.push_back(Random::next());
        return v;
    };
    // The sequence repeats only if nothing else draws between the seed and draw().
    Random::seed(7);
    const auto first = draw();
    Random::seed(7);
    EXPECT_EQ(draw(), first);
    Random::seed(8);
    EXPECT_NE(draw(), first);

    // Both ends of nextInt(3), 0 and 2, must turn up within the 2000 rounds; range checks alone
    // would pass if it stuck at 1.
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        const double x = Random::next();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        const int n = Random::nextInt(3);
        ASSERT_GE(n, 0);
        ASSERT_LE(n, 2);
        sawLow |= n == 0;
        sawHigh |= n == 2;
        const double r = Random::range(-5, 5);
        ASSERT_GE(r, -5.0);
        ASSERT_LT(r, 5.0);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // A bound of zero or less leaves nothing to choose from and gives 0.
    EXPECT_EQ(Random::nextInt(0), 0);
    EXPECT_EQ(Random::nextInt(-4), 0);
}
