/*
 * Checks how update moves a particle frame by frame, how its fall speed grows and is capped, and
 * that an inactive one is left alone.
 */
#include "flumora/utils/Particle.h"
#include <algorithm>
#include <gtest/gtest.h>

using namespace flumora;

TEST(Particle, Motion)
{
    struct Case {
        const char* name;
        Particle particle;
        int updates;
        double x, y, yMov;
    };
    // Fall speed grows before the move, and positions are floored each frame, so fractions are
    // lost on the way: by default y goes 0 + 1.8 to 1, then 1 + 3.6 to 4, not 5.
    const Case cases[] = {
        // Defaults: horizontal step 0.18 × xForce, fall speed +1.8 a frame.
        {"defaults, one frame", Particle(0, 0, 10, 0), 1, 1, 1, 1.8},
        {"defaults, two frames", Particle(0, 0, 10, 0), 2, 2, 4, 3.6},
        {"a negative step floors to the left", Particle(0, 0, -0.5 / 0.18, 0), 1, -1, 1, 1.8},
        {"launch force added each frame", Particle(5, 100, 0, -20), 2, 5, 64, 3.6},
        // Fireworks: step 0.49 × xForce, gravity 0.05 growing 5 % a frame.
        {"firework, one frame", Particle(0, 0, 10, 0, 0.7, 0.7, 0.05, 1.05), 1, 4, 0, 0.0525},
        {"firework, two frames", Particle(0, 0, 10, 0, 0.7, 0.7, 0.05, 1.05), 2, 8, 0, 0.0525 + 0.055125},
    };
    for (Case c : cases) {
        for (int i = 0; i < c.updates; ++i)
            c.particle.update();
        EXPECT_EQ(c.particle.x, c.x) << c.name;
        EXPECT_EQ(c.particle.y, c.y) << c.name;
        EXPECT_NEAR(c.particle.yMov, c.yMov, 1e-12) << c.name;
    }
}

TEST(Particle, FallSpeedStopsAtTheCapPlusOneFrameOfGravity)
{
    Particle p(0, 0, 0, 2);
    double lastY = 0;
    double largestStep = 0;
    for (int i = 0; i < 200; ++i) {
        p.update();
        largestStep = std::max(largestStep, p.y - lastY);
        lastY = p.y;
    }
    // The cap is tested before gravity is added, so a speed of 90 still takes one more 1.8.
    EXPECT_NEAR(p.yMov, 90 + Particle::GRAVITY, 1e-9);
    EXPECT_LE(largestStep, 91.8 + 2);
    EXPECT_GE(largestStep, 91.8 + 2 - 1); // floored
}

TEST(Particle, InactiveParticleStays)
{
    Particle p(3, 4, 10, 10);
    p.isActive = false;
    p.update();
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 4);
    // Fall speed must stay 0 too, not just the position.
    EXPECT_EQ(p.yMov, 0);
}
