/*
 * Checks one burst from launch to burn-out. A firework keeps particles, which hold the motion, and
 * sparks, which are the display objects placed on them, in two lists matched by index. Sparks show
 * a picture shared by colour, and they fade by themselves.
 */
#include "flumora/display/entities/Firework.h"
#include "runtime/Random.h"
#include "support/StageFixture.h"
#include <cmath>

using namespace flumora;

namespace {

class FireworkTest : public testsupport::StageFixture {};

TEST_F(FireworkTest, SparksFlyForThirtyFiveFramesThenTheFireworkIsEmpty)
{
    auto firework = std::make_shared<Firework>();
    stage().addChild(firework);
    firework->explode(0x00FF00, 1);
    ASSERT_EQ(firework->sparks().size(), 15u);
    ASSERT_EQ(firework->numChildren(), 15);
    EXPECT_TRUE(firework->isBurning());

    // One frame short of the end: all fifteen sparks are still there, and the next frame clears
    // both lists together.
    frames(34);
    EXPECT_EQ(firework->age(), 34);
    EXPECT_EQ(firework->numChildren(), 15);
    // Each spark sits where its particle is.
    for (std::size_t i = 0; i < 15; ++i) {
        EXPECT_EQ(firework->sparks()[i]->x(), firework->particles()[i].x);
        EXPECT_EQ(firework->sparks()[i]->y(), firework->particles()[i].y);
    }
    frames(1);
    EXPECT_EQ(firework->age(), 35);
    EXPECT_EQ(firework->numChildren(), 0);
    EXPECT_TRUE(firework->sparks().empty());
    EXPECT_TRUE(firework->particles().empty());
    EXPECT_FALSE(firework->isBurning());
    frames(5);
    EXPECT_EQ(firework->age(), 35) << "the frame loop has stopped";
}

// Spark i leaves at 24 i degrees (0 = down), over an ellipse twice as wide as tall.
TEST_F(FireworkTest, ForcesGrowWithScaleAndSpreadAroundAnEllipse)
{
    // Seeding anew before each burst gives both scales the same random strengths, so their forces
    // differ by the scale alone. The particles are copied out before shutdown() and before any
    // frame has changed them.
    auto forcesOf = [this](double scale) {
        runtime::Random::seed(777);
        auto firework = std::make_shared<Firework>();
        firework->explode(0xFF0000, scale);
        std::vector<Particle> out = firework->particles();
        firework->shutdown();
        return out;
    };
    const auto plain = forcesOf(1);
    const auto big = forcesOf(1.2);
    ASSERT_EQ(plain.size(), 15u);
    ASSERT_EQ(big.size(), 15u);
    for (std::size_t i = 0; i < 15; ++i) {
        EXPECT_NEAR(big[i].xForce, plain[i].xForce * 1.2, 1e-9) << i;
        EXPECT_NEAR(big[i].yForce, plain[i].yForce * 1.2, 1e-9) << i;
        // Only the launch forces scale; gravity is the same for a large burst.
        EXPECT_EQ(big[i].gravity, plain[i].gravity);
        EXPECT_EQ(plain[i].gravity, 0.05);
        EXPECT_EQ(plain[i].xDecay, 0.7);
        EXPECT_EQ(plain[i].gravityDecay, 1.05);
        const double angle = 24.0 * static_cast<double>(i) * M_PI / 180;
        // Strength factor r + 0.8 lies in [0.8, 1.8).
        const double xUnit = std::sin(angle) * 30 * 0.31, yUnit = std::cos(angle) * 15 * 0.31;
        // Spark 0 has no sideways part, and dividing by it would be meaningless.
        if (std::abs(xUnit) > 1e-9) {
            EXPECT_GE(plain[i].xForce / xUnit, 0.8 - 1e-9) << i;
            EXPECT_LT(plain[i].xForce / xUnit, 1.8) << i;
        }
        if (std::abs(yUnit) > 1e-9) {
            EXPECT_GE(plain[i].yForce / yUnit, 0.8 - 1e-9) << i;
            EXPECT_LT(plain[i].yForce / yUnit, 1.8) << i;
        }
    }
    EXPECT_GT(plain[0].yForce, 0) << "the first spark heads down the screen";
    EXPECT_NEAR(plain[0].xForce, 0, 1e-9);
}

TEST_F(FireworkTest, SparksOfOneColourShareOneBakedPicture)
{
    // The key holds the colour as a decimal number: 0xFF0000 is 16711680.
    EXPECT_EQ(FireStar::keyFor(0xFF0000), "c_16711680");
    auto a = FireStar::create(0x0000FF);
    auto b = FireStar::create(0x0000FF);
    auto c = FireStar::create(0x00FF00);
    // Compares the picture objects themselves, not their pixels: equal colours must reuse one
    // bitmap.
    EXPECT_EQ(a->picture()->bitmapData(), b->picture()->bitmapData());
    EXPECT_NE(a->picture()->bitmapData(), c->picture()->bitmapData());
    // Centred on the spark: a 3 × 3 square with its glow around it.
    const auto& data = *a->picture()->bitmapData();
    EXPECT_GT(data.width(), 3);
    // Shifting by half the size keeps the middle of the picture on the spark's own position.
    EXPECT_DOUBLE_EQ(a->picture()->x(), -data.width() / 2.0);
    EXPECT_DOUBLE_EQ(a->picture()->y(), -data.height() / 2.0);
}

TEST_F(FireworkTest, SparkFadesAtOnceAndIsGoneWithinFourSeconds)
{
    auto star = FireStar::create(0xFF0000);
    stage().addChild(star);
    // Nothing starts the fade here; a created spark already has it running.
    advance(500);
    EXPECT_LT(star->alpha(), 1);
    EXPECT_GT(star->alpha(), 0);
    advance(3600);
    EXPECT_EQ(star->alpha(), 0);
    EXPECT_DOUBLE_EQ(star->scaleX(), 1.2);
}

} // namespace
