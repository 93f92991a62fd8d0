/*
 * Checks the score pop-up's animation, picture and early shutdown. The timed tests listen for
 * SHOW_COMPLETE and count its arrivals while advance() moves the clock, so both a missing and a
 * repeated event would show. The picture test reads the blurb straight after construction.
 */
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/entities/ScoreBlurb.h"
#include "flumora/events/UIEvent.h"
#include "support/StageFixture.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"

using flumora::ScoreBlurb;

namespace {

class ScoreBlurbTest : public testsupport::StageFixture {};

TEST_F(ScoreBlurbTest, RisesThenShrinksAndReportsAfterNineTenthsOfASecond)
{
    auto blurb = std::make_shared<ScoreBlurb>(100);
    int done = 0;
    blurb->addEventListener(flumora::UIEvent::SHOW_COMPLETE, [&](runtime::Event&) { ++done; });
    stage().addChild(blurb);
    advance(610);
    EXPECT_NEAR(blurb->inner()->y(), -60, 0.5);
    EXPECT_NEAR(blurb->inner()->scaleX(), 1.3, 0.05);
    EXPECT_EQ(done, 0);
    // 860 ms so far, and 960 ms after the next step: the event has to fall between the two.
    advance(250);
    EXPECT_EQ(done, 0);
    advance(100);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(blurb->inner()->alpha(), 0, 1e-9);
    blurb->shutdown();
    EXPECT_EQ(blurb->numChildren(), 0);
}

TEST_F(ScoreBlurbTest, AlwaysShowsTheHundredPicture)
{
    const auto hundred = vozevozeruvu::BitmapLibraryManager::getBitmapData(flumora::AssetLibrary::ScoreBlurbOneHundred);
    for (int points : {100, 200, 350}) {
        ScoreBlurb blurb(points);
        EXPECT_EQ(blurb.picture()->bitmapData(), hundred);
        EXPECT_EQ(blurb.points(), points);
        // Centred in its container.
        EXPECT_NEAR(blurb.picture()->getBounds(blurb.inner().get()).center().x(), 0, 1);
    }
}

TEST_F(ScoreBlurbTest, ShutdownBeforeTheEndSendsNothing)
{
    auto blurb = std::make_shared<ScoreBlurb>(100);
    int done = 0;
    blurb->addEventListener(flumora::UIEvent::SHOW_COMPLETE, [&](runtime::Event&) { ++done; });
    // Shutdown comes at 300 ms, in mid-animation; the further second runs past the 960 ms by which
    // a full run reports.
    advance(300);
    blurb->shutdown();
    advance(1000);
    EXPECT_EQ(done, 0);
}

} // namespace
