/*
 * Checks a stream that launches a particle every few frames, each with weaker forces than the one
 * before. The emitter holds the forces for the next launch and the list of particles already
 * launched, newest last. The tests count frames exactly, since the rate, the cap of 140 and
 * pausing are all expressed in frames.
 */
#include "flumora/AppContext.h"
#include "flumora/display/Color.h"
#include "flumora/display/entities/Emitter.h"
#include "support/StageFixture.h"

using flumora::Emitter;

namespace {

class EmitterTest : public testsupport::StageFixture {
protected:
    // Splits the height between a holder and the emitter, for example 90 + 10 for 100. The
    // emitter's own y thus differs from its height on the stage, and code that confuses the two
    // gives a wrong bottom edge.
    std::shared_ptr<Emitter> makeEmitter(double stageY)
    {
        auto holder = std::make_shared<runtime::Sprite>();
        holder->setY(stageY - 10);
        stage().addChild(holder);
        auto emitter = std::make_shared<Emitter>();
        emitter->setY(10);
        holder->addChild(emitter);
        return emitter;
    }
};

TEST_F(EmitterTest, TheStreamHoldsAtMost140ParticlesWhileItsForcesKeepShrinking)
{
    auto emitter = makeEmitter(100);
    emitter->emitStream(2, -130, -10, 0.98, 0.9, 0x123456);
    // At one particle per two frames, 279 frames give 139 and the 280th brings the last one.
    frames(279);
    EXPECT_EQ(emitter->particles.size(), 139u);
    frames(1);
    EXPECT_EQ(emitter->particles.size(), 140u);
    const double force = emitter->xForce;
    const double lastLaunch = emitter->particles.back().xForce;
    frames(40);
    EXPECT_EQ(emitter->particles.size(), 140u);
    // Compared without sign, because the force is negative and shrinks towards zero.
    EXPECT_LT(std::abs(emitter->xForce), std::abs(force));
    EXPECT_EQ(emitter->particles.back().xForce, lastLaunch) << "no newer particle joins at the cap";
}

TEST_F(EmitterTest, ParticlesComeEveryRateFramesWithDecayingForces)
{
    auto emitter = makeEmitter(100);
    emitter->emitStream(3, 100, -20, 0.5, 0.9, 0);
    frames(2);
    EXPECT_TRUE(emitter->particles.empty());
    frames(1);
    ASSERT_EQ(emitter->particles.size(), 1u);
    frames(3);
    ASSERT_EQ(emitter->particles.size(), 2u);
    EXPECT_DOUBLE_EQ(emitter->particles[0].xForce, 100);
    // Each launch uses the current forces and then decays them: x goes 100, 50 and leaves 25 for
    // the third, while y goes from -20 to -20 * 0.9 = -18.
    EXPECT_DOUBLE_EQ(emitter->particles[1].xForce, 50);
    EXPECT_DOUBLE_EQ(emitter->particles[1].yForce, -18);
    EXPECT_DOUBLE_EQ(emitter->xForce, 25);
}

TEST_F(EmitterTest, TheStreamIsDrawnDownTo25PixelsBelowTheScreen)
{
    auto emitter = makeEmitter(100);
    emitter->emitStream(2, 0, 1, 1, 1, 0xFF0000);
    // The edge is in the emitter's coordinates, hence the subtraction of its stage height.
    EXPECT_DOUBLE_EQ(emitter->bottomEdge, flumora::AppContext::screenRect().bottom() - 100 + 25);
    frames(200);
    // Particles beyond the edge stay where they are: only the first one past it moved.
    int below = 0;
    double lowest = 0;
    for (const auto& p : emitter->particles) {
        below += p.y > emitter->bottomEdge ? 1 : 0;
        lowest = std::max(lowest, p.y);
    }
    EXPECT_GT(below, 0);
    // Copied by value, so the later comparison is with the old position.
    const auto oldest = emitter->particles.front();
    frames(1);
    EXPECT_EQ(emitter->particles.front().y, oldest.y);
    EXPECT_LT(emitter->getBounds().bottom(), emitter->bottomEdge + 100 + flumora::Emitter::LINE_WIDTH);
}

TEST_F(EmitterTest, APausedStreamNeitherGrowsNorMoves)
{
    auto emitter = makeEmitter(100);
    emitter->emitStream(2, 130, -10, 0.98, 0.9, 0);
    frames(10);
    emitter->pause();
    const auto count = emitter->particles.size();
    const double y = emitter->particles.front().y;
    frames(30);
    EXPECT_EQ(emitter->particles.size(), count);
    EXPECT_EQ(emitter->particles.front().y, y);
    emitter->unpause();
    frames(2);
    // Ten frames ended on a launch, so a full interval of two frames is due; the paused frames do
    // not count towards it.
    EXPECT_EQ(emitter->particles.size(), count + 1);
    EXPECT_NE(emitter->particles.front().y, y);
}

TEST_F(EmitterTest, ShutdownStopsAndClearsTheStream)
{
    auto emitter = makeEmitter(100);
    emitter->emitStream(0, 10, 0, 1, 1, 0); // a rate of 0 counts as 1
    frames(5);
    EXPECT_EQ(emitter->particles.size(), 5u);
    emitter->shutdown();
    frames(5);
    EXPECT_TRUE(emitter->particles.empty());
    EXPECT_TRUE(emitter->graphics().isEmpty());
    EXPECT_FALSE(emitter->isEmitting());
}

TEST(EmitterColor, ATileWithoutLiquidColourSpillsBlue)
{
    // A null pointer stands for a tile that has no liquid colour.
    EXPECT_EQ(Emitter::spillColor(nullptr), flumora::Color::BLUE.rgb());
    EXPECT_EQ(Emitter::spillColor(nullptr), 0x66B3FFu);
    EXPECT_EQ(Emitter::spillColor(&flumora::Color::RED), flumora::Color::RED.rgb());
}

} // namespace
