/*
 * Checks the background scenes made by BackgroundFactory: which ids it knows, and how each scene
 * enters, dims, brightens, hides and shuts down. Most tests run one script over all ids in SCENES,
 * starting from entered(), which returns a scene whose entry is over. Since the scenes dim by
 * different means, dimming() brings them to one scale from 0 to 1, and the timing tests compare
 * only that number. Two helpers of another kind, rendered pictures and their mean lightness,
 * confirm that the dimming is visible on the screen.
 */
#include "flumora/display/backgrounds/BackgroundFactory.h"
#include "flumora/display/backgrounds/assets/DaySky.h"
#include "flumora/display/backgrounds/assets/NightHills.h"
#include "flumora/display/backgrounds/assets/OuterSpace.h"
#include "flumora/display/backgrounds/assets/SnowyHills.h"
#include "flumora/AppContext.h"
#include "flumora/events/UIEvent.h"
#include "support/Screenshot.h"
#include "support/StageFixture.h"
#include <QColor>
#include <QImage>
#include <functional>

using namespace flumora;

namespace {

// How dimmed a background is, from 0 (full brightness) to 1 (its fully dimmed state).
double dimming(const Background& bg)
{
    // The hills scenes dim by colour multiplier over its full range: 1 is bright and 0 is fully
    // dimmed.
    if (auto* hills = dynamic_cast<const HillsBackground*>(&bg))
        return 1 - hills->spriteAssets->colorTransform().redMultiplier;
    // The day sky dims by fading to alpha 0.7, so the loss is divided by 0.3: alpha 0.85 gives 0.5
    // and alpha 0.7 gives 1.
    if (auto* day = dynamic_cast<const DaySky*>(&bg))
        return (1 - day->sky()->alpha()) / 0.3;
    // Same scale as the day sky, but read from the colour multiplier, which also stops at 0.7.
    if (auto* space = dynamic_cast<const OuterSpace*>(&bg))
        return (1 - space->sky()->colorTransform().redMultiplier) / 0.3;
    ADD_FAILURE() << "unknown background";
    // Lies outside the scale, so the caller's own range checks fail as well.
    return -1;
}

// Mean lightness of the picture, sampled on a grid.
double meanLightness(const QImage& image)
{
    // Takes every fifth pixel in both directions, which is 205 by 120 samples for a 1024 by 600
    // picture. An empty picture gives 0 and avoids a division by zero.
    double sum = 0;
    int n = 0;
    for (int y = 0; y < image.height(); y += 5)
        for (int x = 0; x < image.width(); x += 5, ++n)
            sum += QColor(image.pixel(x, y)).lightness();
    return n ? sum / n : 0;
}

// Holds each scene once. The alias "bluesky" is left out because it makes another DaySky.
const char* const SCENES[] = {"NightHills", "DaySky", "SnowyHills", "OuterSpace"};

class BackgroundFactoryTest : public testsupport::StageFixture {
protected:
    // A background of the id after its entry has finished.
    BackgroundPtr entered(const QString& id)
    {
        // The scene stays on the stage when this returns, and the caller has to shut it down.
        BackgroundPtr bg = BackgroundFactory::createBackground(id);
        stage().addChild(bg);
        bg->show();
        advance(6000);
        return bg;
    }
};

TEST_F(BackgroundFactoryTest, MakesTheBackgroundOfEachKnownId)
{
    // Pairs the requested id with the id the object reports. They differ only for "bluesky", which
    // reports "DaySky".
    struct Case {
        const char* id;
        const char* ownId;
        std::function<bool(Background*)> isClass;
    };
    const Case cases[] = {
        {"NightHills", "NightHills", [](Background* b) { return dynamic_cast<NightHills*>(b) != nullptr; }},
        {"DaySky", "DaySky", [](Background* b) { return dynamic_cast<DaySky*>(b) != nullptr; }},
        {"bluesky", "DaySky", [](Background* b) { return dynamic_cast<DaySky*>(b) != nullptr; }},
        {"SnowyHills", "SnowyHills", [](Background* b) { return dynamic_cast<SnowyHills*>(b) != nullptr; }},
        {"OuterSpace", "OuterSpace", [](Background* b) { return dynamic_cast<OuterSpace*>(b) != nullptr; }},
    };
    for (const Case& c : cases) {
        BackgroundPtr bg = BackgroundFactory::createBackground(QString::fromLatin1(c.id));
        ASSERT_TRUE(bg) << c.id;
        EXPECT_EQ(bg->getId(), QString::fromLatin1(c.ownId)) << c.id;
        EXPECT_TRUE(c.isClass(bg.get())) << c.id;
    }
    // Ids are matched with their exact case: "bluesky" is known, "BlueSky" is not. An unknown id
    // gives null, not a default scene.
    for (const char* id : {"", "nighthills", "BlueSky", "Moonbase"})
        EXPECT_EQ(BackgroundFactory::createBackground(QString::fromLatin1(id)), nullptr) << id;
}

// Only outer space leaves its ground to the layer.
TEST_F(BackgroundFactoryTest, HillsAndDaySkyHaveAnOpaqueBlackGround)
{
    for (const char* id : SCENES) {
        BackgroundPtr bg = BackgroundFactory::createBackground(QString::fromLatin1(id));
        // Compares two truths, so it fails both when outer space paints a ground and when another
        // scene lacks one.
        EXPECT_EQ(bg->graphics().isEmpty(), QString::fromLatin1(id) == "OuterSpace") << id;
    }
}

TEST_F(BackgroundFactoryTest, DarkenWaitsASecondAndReachesFullDimmingAt2_6s)
{
    for (const char* id : SCENES) {
        BackgroundPtr bg = entered(QString::fromLatin1(id));
        // Asserted because every later value assumes a start at full brightness.
        ASSERT_NEAR(dimming(*bg), 0, 1e-9) << id;
        bg->darken(0);
        advance(990);
        EXPECT_NEAR(dimming(*bg), 0, 1e-9) << id << ": nothing for the first second";
        advance(800);
        EXPECT_GT(dimming(*bg), 0.2) << id;
        EXPECT_LT(dimming(*bg), 0.99) << id;
        // The clock stood at 990 + 800 = 1790 ms, so this step of 830 ms ends at 2620 ms, 20 ms
        // past the end of the fade.
        advance(2600 - 1790 + 20);
        EXPECT_NEAR(dimming(*bg), 1, 1e-9) << id << ": fully dimmed at 2.6 s";

        bg->lighten(0.5);
        // With a delay of 0.5 the brightening starts at 1.5 s, so 1.45 s is still fully dim. The
        // next step ends at 3.15 s, after the fade.
        advance(1450);
        EXPECT_NEAR(dimming(*bg), 1, 1e-9) << id << ": still dim until 1 s + the delay";
        advance(1700);
        EXPECT_NEAR(dimming(*bg), 0, 1e-9) << id << ": bright again";
        bg->shutdown();
    }
}

// Whichever of darken and lighten came last decides, however their delays overlap: a pause
// right after the way back to the title (whose brightening waits 2.9 s) must stay dim.
TEST_F(BackgroundFactoryTest, TheNewestOfDarkenAndLightenDecides)
{
    // ends is the dimming expected once everything has settled: 1 for dim, 0 for bright.
    struct Case {
        const char* name;
        std::function<void(Background&)> first, second;
        double ends;
    };
    const Case cases[] = {
        {"lighten(2.9), then darken(0)", [](Background& b) { b.lighten(2.9); }, [](Background& b) { b.darken(0); }, 1},
        {"darken(3), then lighten(0)", [](Background& b) { b.darken(3); }, [](Background& b) { b.lighten(0); }, 0},
        {"lighten(2.9), then darken at once", [](Background& b) { b.lighten(2.9); },
         [](Background& b) { b.darken(0, true); }, 1},
    };
    for (const char* id : SCENES) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(id) + ": " + c.name);
            BackgroundPtr bg = entered(QString::fromLatin1(id));
            c.first(*bg);
            // The second call comes while the first is still waiting. In the first case darken is
            // done at 0.5 + 2.6 = 3.1 s, and a lighten left pending would start at 3.9 s and undo
            // it.
            advance(500);
            c.second(*bg);
            // Long enough for either order to finish, so a call that was wrongly left pending
            // would show in the result.
            advance(8000);
            EXPECT_NEAR(dimming(*bg), c.ends, 1e-9);
            bg->shutdown();
        }
    }
}

TEST_F(BackgroundFactoryTest, ImmediateDarkenDimsAtOnce)
{
    for (const char* id : SCENES) {
        BackgroundPtr bg = entered(QString::fromLatin1(id));
        bg->darken(0, true);
        // No time passes in between: the immediate form sets the end state within the call, with
        // neither the one-second wait nor a fade.
        EXPECT_NEAR(dimming(*bg), 1, 1e-9) << id;
        bg->shutdown();
    }
}

TEST_F(BackgroundFactoryTest, HideSendsHideCompleteOnceAfterOneSecond)
{
    for (const char* id : SCENES) {
        BackgroundPtr bg = entered(QString::fromLatin1(id));
        int heard = 0;
        bg->addEventListener(UIEvent::HIDE_COMPLETE, [&](runtime::Event& e) {
            ++heard;
            // The event must stay with the background, so that parents do not take it for a hide
            // of their own.
            EXPECT_FALSE(e.bubbles());
        });
        bg->hide();
        advance(950);
        EXPECT_EQ(heard, 0) << id;
        advance(100);
        EXPECT_EQ(heard, 1) << id;
        // Listens for another second to catch a repeated event.
        advance(1000);
        EXPECT_EQ(heard, 1) << id;
        bg->shutdown();
    }
}

// The whole screen shows the scene's picture after the entry, and dimming darkens it.
TEST_F(BackgroundFactoryTest, EachSceneFillsTheScreenAndDims)
{
    for (const char* id : SCENES) {
        BackgroundPtr bg = entered(QString::fromLatin1(id));
        const QImage lit = stage().renderToImage(AppContext::screenRect(), QSize(1024, 600));
        testsupport::Screenshot::save(lit, QStringLiteral("scene-%1").arg(QString::fromLatin1(id)));
        // Kept as the reference for the dimmed picture, because the scenes differ in brightness
        // and a fixed limit would not suit them all.
        const double litLightness = meanLightness(lit);
        EXPECT_GT(litLightness, 20) << id;
        // Every corner is painted (no uncovered strip at the screen's edges).
        for (const QPoint corner : {QPoint(2, 2), QPoint(1021, 2), QPoint(2, 597), QPoint(1021, 597)})
            EXPECT_GT(QColor(lit.pixel(corner)).lightness(), 5) << id << " at " << corner.x() << "," << corner.y();

        bg->darken(0, true);
        const QImage dim = stage().renderToImage(AppContext::screenRect(), QSize(1024, 600));
        testsupport::Screenshot::save(dim, QStringLiteral("scene-%1-dimmed").arg(QString::fromLatin1(id)));
        // Dimming has to take away at least 15 percent of the mean lightness.
        EXPECT_LT(meanLightness(dim), litLightness * 0.85) << id;
        bg->shutdown();
        // Outer space paints no ground, so anything left under it would show in its picture.
        stage().removeChild(bg.get());
    }
}

TEST_F(BackgroundFactoryTest, ShutdownLeavesNothingRunningAndIgnoresLaterCalls)
{
    for (const char* id : SCENES) {
        BackgroundPtr bg = BackgroundFactory::createBackground(QString::fromLatin1(id));
        stage().addChild(bg);
        bg->show();
        // Stops in the middle of the entry, and with a darken still waiting, so shutdown has
        // several animations to end.
        advance(500);
        bg->darken(0);
        bg->shutdown();
        EXPECT_EQ(bg->numChildren(), 0) << id;
        // The count covers all tweens, not only those of this scene, so one left over from an
        // earlier round would fail here too.
        EXPECT_EQ(runtime::Tween::activeCount(), 0) << id;
        // These calls reach a scene without children; they and the three seconds after them have
        // to pass without touching the removed parts.
        bg->darken(0, true);
        bg->lighten();
        advance(3000);
        stage().removeChild(bg.get());
    }
}

} // namespace
