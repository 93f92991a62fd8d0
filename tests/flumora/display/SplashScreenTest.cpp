/*
 * Runs the splash screen on a test stage and checks where its picture sits, how long it holds and
 * fades, and how it ends. Each splash made by the fixture's helper notes the stage time of its
 * HIDE_COMPLETE in one shared list, so the tests can tell when a report came and that none came
 * twice.
 */
#include "flumora/AppContext.h"
#include "flumora/display/SplashScreen.h"
#include "flumora/events/UIEvent.h"
#include "runtime/Stage.h"
#include "support/Screenshot.h"
#include "support/StageFixture.h"
#include "vozevozeruvu/utils/EventLatch.h"
#include <QColor>
#include <cmath>
#include <gtest/gtest.h>

using flumora::SplashScreen;
using flumora::UIEvent;

namespace {

class SplashScreenTest : public testsupport::StageFixture {
protected:
    std::shared_ptr<SplashScreen> addSplash()
    {
        auto splash = std::make_shared<SplashScreen>();
        stage().addChild(splash);
        splash->on<UIEvent>(UIEvent::HIDE_COMPLETE, [this](UIEvent& e) {
            hideTimes.push_back(stage().now());
            bubbled = bubbled || e.bubbles();
        });
        return splash;
    }
    // Shared by all splashes of one test, in order of arrival.
    std::vector<double> hideTimes;
    bool bubbled = false;
};

} // namespace

TEST_F(SplashScreenTest, ThePictureSitsOnWholePixelsAtTheScreenCentreOverWhite)
{
    auto splash = addSplash();
    const auto& picture = *splash->picture();
    EXPECT_EQ(picture.x(), std::floor(397 - picture.width() / 2));
    EXPECT_EQ(picture.y(), std::floor(300 - picture.height() / 2));
    EXPECT_TRUE(picture.smoothing());
    // The white ground covers exactly the picture's rectangle.
    EXPECT_EQ(splash->graphics().bounds(), picture.getBounds(splash.get()));

    stage().setVisibleRect(flumora::AppContext::screenRect());
    const QImage image = stage().renderToImage();
    testsupport::Screenshot::save(image, QStringLiteral("splash_screen"));
    // The image starts at stage x = -115, so 115 is added to turn a stage position into an image
    // column. The extra 1 steps just inside the picture's corner.
    EXPECT_EQ(image.pixelColor(int(picture.x() + 115 + 1), int(picture.y() + 1)), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::black)); // outside it the stage shows
}

TEST_F(SplashScreenTest, ItHoldsThenFadesAndReportsHideCompleteOnceAtFourPointTwoSeconds)
{
    auto splash = addSplash();
    splash->show();

    advance(3750);
    EXPECT_EQ(splash->alpha(), 1);
    EXPECT_FALSE(splash->graphics().isEmpty());
    advance(250); // 4.0 s: fading, the white ground gone with it
    EXPECT_GT(splash->alpha(), 0);
    EXPECT_LT(splash->alpha(), 1);
    EXPECT_TRUE(splash->graphics().isEmpty());
    EXPECT_TRUE(hideTimes.empty());

    // Runs far past the end, so that a second report would be caught.
    advance(6000);
    ASSERT_EQ(hideTimes.size(), 1u);
    // The recorded value is stage time, so this relies on show() being called at the clock's
    // start. One frame at 30 per second, about 33 ms, plus 1 is allowed.
    EXPECT_NEAR(hideTimes[0], 4200, 1000.0 / 30 + 1);
    EXPECT_EQ(splash->alpha(), 0);
    EXPECT_FALSE(bubbled);
}

TEST_F(SplashScreenTest, TheOwnersLatchRemovesItAndShuttingDownEarlyStopsTheFade)
{
    auto splash = addSplash();
    vozevozeruvu::EventLatch::create(*splash, UIEvent::HIDE_COMPLETE, [&] {
        stage().removeChild(splash.get());
        splash->shutdown();
    });
    splash->show();
    // Just past the 4200 at which the fade ends.
    advance(4300);
    EXPECT_EQ(splash->parent(), nullptr);
    EXPECT_EQ(splash->picture(), nullptr);

    auto early = addSplash();
    early->show();
    advance(1000);
    // Shut down during the hold, before the fade has begun, so the alpha must stay at 1 however
    // long the clock runs on.
    early->shutdown();
    advance(5000);
    EXPECT_EQ(hideTimes.size(), 1u); // only the first splash reported
    EXPECT_EQ(early->alpha(), 1);
}
