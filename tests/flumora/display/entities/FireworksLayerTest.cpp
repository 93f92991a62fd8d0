/*
 * Checks the layer that launches fireworks at random inside an area. After an optional start delay
 * it makes a random test every 100 ms, and a launch adds a firework to both its list and its
 * children and plays a sound. Spent fireworks stay in the list until stop() or shutdown() empties
 * it, which is why the tests can use the list's size as a count of launches.
 */
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/entities/FireworksLayer.h"
#include "flumora/AppContext.h"
#include "support/Screenshot.h"
#include "support/StageFixture.h"
#include <QColor>
#include <algorithm>
#include <QImage>
#include "vozevozeruvu/utils/SoundManager.h"

using namespace flumora;

namespace {

const runtime::Rect LAUNCH_AREA(-115, 0, 1024, 180);

class FireworksLayerTest : public testsupport::StageFixture {
protected:
    // A larger frequency makes launches rarer. The layer goes on launching while time advances,
    // until it is stopped or shut down.
    std::shared_ptr<FireworksLayer> makeLayer(std::uint32_t frequency)
    {
        auto layer = std::make_shared<FireworksLayer>(LAUNCH_AREA, frequency);
        stage().addChild(layer);
        return layer;
    }
};

// One test every 100 ms: frequency 1 and 2 launch at each, 9 at one in eight.
TEST_F(FireworksLayerTest, LaunchOdds)
{
    struct Case {
        std::uint32_t frequency;
        double seconds;
        std::size_t least, most;
    };
    // Ten seconds hold 100 tests, with one allowed to fall outside. Eighty seconds hold 800, and
    // one in eight gives about 100, with 20 either way for chance.
    const Case cases[] = {
        {1, 10, 99, 100},
        {2, 10, 99, 100},
        {9, 80, 80, 120},
    };
    for (const Case& c : cases) {
        auto layer = makeLayer(c.frequency);
        layer->start(0);
        // The extra 50 ms ends the wait between two tests, not on top of one.
        advance(c.seconds * 1000 + 50);
        const std::size_t launched = layer->fireworks().size();
        EXPECT_GE(launched, c.least) << "frequency " << c.frequency;
        EXPECT_LE(launched, c.most) << "frequency " << c.frequency;
        for (const auto& firework : layer->fireworks()) {
            // The position is relative to the layer, the firework's parent, and so is the area.
            EXPECT_TRUE(LAUNCH_AREA.contains(firework->x(), firework->y()));
            EXPECT_EQ(firework->parent(), layer.get());
        }
        // Ends this case's layer, or it would go on launching while the next case runs.
        layer->shutdown();
        stage().removeChild(layer.get());
    }
}

TEST_F(FireworksLayerTest, LaunchPicksColourAndPlaysAFireworkSound)
{
    auto layer = makeLayer(1);
    layer->start(0);
    // Room for just the test at 100 ms, so exactly one firework exists.
    advance(150);
    ASSERT_EQ(layer->fireworks().size(), 1u);
    const auto& firework = layer->fireworks()[0];
    ASSERT_EQ(firework->sparks().size(), 15u);
    const QString key = FireStar::keyFor(0xFF0000);
    bool known = false;
    // The colour is random, so the spark's picture is matched against the shared picture of each
    // possible colour.
    for (std::uint32_t color : {0xFF0000u, 0x00FF00u, 0x0000FFu})
        known = known || firework->sparks()[0]->picture()->bitmapData() == FireStar::pictureFor(color);
    EXPECT_TRUE(known) << "red, green or blue";
    const auto* last = vozevozeruvu::SoundManager::getInstance().lastSound();
    EXPECT_TRUE(last == &AssetLibrary::FireworkOneSound || last == &AssetLibrary::FireworkTwoSound);
}

TEST_F(FireworksLayerTest, StopDuringTheStartDelayLaunchesNothingUntilTheNextStart)
{
    auto layer = makeLayer(1);
    layer->start(2);
    advance(1000);
    EXPECT_TRUE(layer->isWaiting());
    layer->stop();
    EXPECT_FALSE(layer->isWaiting());
    // Runs far past the two seconds of the cancelled delay, so a start that was merely postponed
    // would show.
    advance(5000);
    EXPECT_TRUE(layer->fireworks().empty());
    EXPECT_FALSE(layer->isLaunching());

    layer->start(0.5);
    // Still 50 ms inside the new delay; the following 200 ms take in its end and the first launch
    // test.
    advance(450);
    EXPECT_TRUE(layer->fireworks().empty());
    advance(200);
    EXPECT_FALSE(layer->fireworks().empty()) << "started again";
}

TEST_F(FireworksLayerTest, StopRemovesEverySpentAndBurningFireworkAtOnce)
{
    auto layer = makeLayer(9);
    layer->start(2);
    advance(5000);
    // A copy, because stop() empties the layer's own list and the fireworks are examined
    // afterwards.
    const auto launched = layer->fireworks();
    ASSERT_GE(launched.size(), 2u);
    // Stopping has to deal with fireworks that have already lost their sparks as well as those in
    // mid-flight, so the run must contain both.
    bool spent = false, burning = false;
    for (const auto& f : launched) {
        spent = spent || !f->isBurning();
        burning = burning || f->isBurning();
    }
    ASSERT_TRUE(spent && burning) << "the case needs both kinds";

    layer->stop();
    EXPECT_TRUE(layer->fireworks().empty());
    EXPECT_EQ(layer->numChildren(), 0);
    for (const auto& f : launched) {
        EXPECT_FALSE(f->isBurning());
        EXPECT_EQ(f->numChildren(), 0);
    }
    advance(3000);
    EXPECT_TRUE(layer->fireworks().empty()) << "no launches after a stop";
}

// Each burning firework shows its sparks around its place, glowing in its colour.
TEST_F(FireworksLayerTest, BurstsGlowInTheirColours)
{
    auto layer = makeLayer(3);
    layer->start(0);
    advance(1500);
    ASSERT_FALSE(layer->fireworks().empty());
    const QImage image = stage().renderToImage(AppContext::screenRect(), QSize(1024, 600));
    testsupport::Screenshot::save(image, QStringLiteral("fireworks"));
    int lit = 0, tinted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c(image.pixel(x, y));
            // The strongest and weakest channel tell cores from glow: a pixel of 200, 180, 180
            // counts as lit, while 60, 10, 10 is tinted because its channels differ by 50.
            const int top = std::max({c.red(), c.green(), c.blue()});
            const int bottom = std::min({c.red(), c.green(), c.blue()});
            if (bottom > 120)
                ++lit;
            else if (top > 40 && top - bottom > 35)
                ++tinted;
        }
    EXPECT_GT(lit, 50) << "bright spark cores";
    EXPECT_GT(tinted, lit) << "each core glows in its colour";
}

TEST_F(FireworksLayerTest, ShutdownEndsTheLayer)
{
    auto layer = makeLayer(1);
    layer->start(0);
    advance(1000);
    layer->shutdown();
    EXPECT_EQ(layer->numChildren(), 0);
    // A layer that has been shut down ignores a new start.
    layer->start(0);
    advance(1000);
    EXPECT_TRUE(layer->fireworks().empty());
}

} // namespace
