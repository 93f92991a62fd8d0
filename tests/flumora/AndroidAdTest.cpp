/*
 * Sends AdEvents through a small display list and checks how AndroidAd answers them, both in its
 * own house ad and in the calls that AdMob records. The fixture puts an application sprite on the
 * stage and then creates the driver. The tests dispatch from the sprite or the stage, move the
 * stage's clock where time matters, and read the driver's state and AdMob's call list. AdMob is
 * used through static functions and keeps its state between tests, so it is reset both before and
 * after one.
 */
#include "flumora/AndroidAd.h"
#include "flumora/events/AdEvent.h"
#include "runtime/Stage.h"
#include "support/StageFixture.h"
#include "vozevozeruvu/ads/AdMob.h"
#include <gtest/gtest.h>

using flumora::AdEvent;
using flumora::AndroidAd;
using vozevozeruvu::AdMob;

namespace {

class AndroidAdTest : public testsupport::StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        AdMob::reset();
        // One frame per millisecond, so the clock can stop at any whole millisecond.
        stage().setFrameRate(1000);
        // The application joins the stage before the driver is created, because the house ad is
        // expected to be the last child, above it.
        app = std::make_shared<runtime::Sprite>();
        stage().addChild(app);
        // The callback stands in for opening a page: addresses collect in `opened`, where a test
        // can compare them.
        driver = AndroidAd::create(stage(), [this](const QString& address) { opened.push_back(address); });
    }
    void TearDown() override
    {
        // The driver was created on the stage, so it is released before the base fixture takes its
        // own things down.
        driver.reset();
        StageFixture::TearDown();
        AdMob::reset();
    }

    // Sends a new event with the default flags, so one sent from `app` bubbles up to the stage.
    void send(runtime::DisplayObject& from, const QString& type)
    {
        AdEvent e(type);
        from.dispatchEvent(e);
    }

    std::shared_ptr<runtime::Sprite> app;
    std::shared_ptr<AndroidAd> driver;
    std::vector<QString> opened;
};

} // namespace

TEST(AdEvent, BubblesByDefaultAndItsCopyKeepsTheFlags)
{
    AdEvent plain(AdEvent::REFRESH_AD);
    EXPECT_TRUE(plain.bubbles());
    EXPECT_FALSE(plain.cancelable());

    // Both flags are the reverse of the defaults, so a copy that fell back to the defaults would
    // fail.
    AdEvent still(AdEvent::HIDE_AD, false, true);
    auto copy = std::dynamic_pointer_cast<AdEvent>(still.clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->type(), QStringLiteral("hideAd"));
    EXPECT_FALSE(copy->bubbles());
    EXPECT_TRUE(copy->cancelable());
    EXPECT_TRUE(still.toString().startsWith(QStringLiteral("[AdEvent type=\"hideAd\" bubbles=false cancelable=true eventPhase=")));
}

TEST_F(AndroidAdTest, ARefreshNeedsThirtySecondsSinceTheLastOne)
{
    // `at` is stage time in milliseconds since the start; `refreshes` is the running total of
    // calls, not the calls of one step.
    struct Case {
        double at;
        int refreshes;
        int lastRefresh;
    };
    // Start-up counts as a refresh; a refused one leaves the last time as it was.
    const Case cases[] = {{29999, 0, 0}, {30000, 1, 30000}, {40000, 1, 30000}, {59999, 1, 30000}, {60000, 2, 60000}};
    // advance() takes a duration, so the steps are 29999, 1, 10000, 19999 and 1 ms. Had the
    // refused request at 40000 moved the last time, the one at 60000 would come 20000 ms after it
    // and be refused too.
    double now = 0;
    for (const Case& c : cases) {
        advance(c.at - now);
        now = c.at;
        ASSERT_DOUBLE_EQ(stage().now(), c.at);
        send(stage(), AdEvent::REFRESH_AD);
        EXPECT_EQ(AdMob::callCount(QStringLiteral("refreshAd")), c.refreshes) << "at " << c.at;
        EXPECT_EQ(driver->lastRefreshTime(), c.lastRefresh) << "at " << c.at;
    }
}

TEST_F(AndroidAdTest, TheHouseAdShowsWithoutABannerUntilTheFirstLevelPreparesOne)
{
    const auto& house = driver->houseAd();
    EXPECT_FALSE(house->visible());
    EXPECT_EQ(stage().getChildAt(stage().numChildren() - 1), house); // above the application
    // 909 is the right edge of AppContext::screenRect(): -115 + 1024.
    EXPECT_DOUBLE_EQ(house->x() + house->width(), 909);
    EXPECT_EQ(house->y(), 0);

    // "showAd" from the application before any level: the house ad only.
    send(*app, AdEvent::SHOW_AD);
    EXPECT_TRUE(driver->isAdVisible());
    EXPECT_TRUE(house->visible());
    EXPECT_FALSE(AdMob::hasBanner());

    AndroidAd::showFirstAd();
    EXPECT_TRUE(AdMob::isInitialised());
    EXPECT_TRUE(AdMob::hasBanner());
    EXPECT_FALSE(AdMob::isBannerVisible());
    // The second call from the end: one more follows showAd, and the banner is left made but
    // hidden.
    const auto& show = AdMob::calls()[AdMob::calls().size() - 2];
    EXPECT_EQ(show.name, QStringLiteral("showAd"));
    EXPECT_EQ(show.args, (QStringList{QStringLiteral("BANNER"), QStringLiteral("LEFT"), QStringLiteral("TOP"),
                                      QStringLiteral("0 test devices")}));

    send(*app, AdEvent::SHOW_AD);
    EXPECT_TRUE(AdMob::isBannerVisible());
    send(stage(), AdEvent::HIDE_AD);
    EXPECT_FALSE(AdMob::isBannerVisible());
    EXPECT_FALSE(house->visible());
    EXPECT_FALSE(driver->isAdVisible());
}

TEST_F(AndroidAdTest, OnlyEventsThatReachTheStageCount)
{
    auto offStage = std::make_shared<runtime::Sprite>();
    send(*offStage, AdEvent::SHOW_AD);
    // `app` is on the stage, but without bubbling the event ends at the sprite.
    AdEvent notBubbling(AdEvent::SHOW_AD, false);
    app->dispatchEvent(notBubbling);
    EXPECT_FALSE(driver->isAdVisible());
    EXPECT_FALSE(driver->houseAd()->visible());
    EXPECT_EQ(AdMob::callCount(QStringLiteral("setVisibility")), 0);

    // A screen that joins the stage later is heard.
    app->addChild(offStage);
    send(*offStage, AdEvent::SHOW_AD);
    EXPECT_TRUE(driver->isAdVisible());
}

TEST_F(AndroidAdTest, ARefusingExtensionLeavesTheHouseAdWorking)
{
    AdMob::setFailing(true);
    EXPECT_NO_THROW(AndroidAd::showFirstAd());
    EXPECT_NO_THROW(send(*app, AdEvent::SHOW_AD));
    EXPECT_TRUE(driver->houseAd()->visible());
    EXPECT_FALSE(AdMob::hasBanner());

    // Exactly the interval since start-up, so the request is accepted. The last time moves to
    // 30000 although the extension refuses the call.
    advance(30000);
    EXPECT_NO_THROW(send(stage(), AdEvent::REFRESH_AD));
    EXPECT_EQ(driver->lastRefreshTime(), 30000);
    EXPECT_NO_THROW(send(stage(), AdEvent::HIDE_AD));
    EXPECT_FALSE(driver->houseAd()->visible());
    // The first refusal ends the banner's preparation; every later call is still tried.
    QStringList names;
    for (const auto& call : AdMob::calls())
        names << call.name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("init"), QStringLiteral("setVisibility"), QStringLiteral("refreshAd"),
                                  QStringLiteral("setVisibility")}));
}

TEST_F(AndroidAdTest, AClickOnTheHouseAdOpensTheStorePage)
{
    send(stage(), AdEvent::SHOW_AD);
    const runtime::Point c = driver->houseAd()->getBounds(&stage()).center();
    click(c.x(), c.y());
    EXPECT_EQ(opened, (std::vector<QString>{AndroidAd::MARKET_URL}));
    EXPECT_FALSE(AndroidAd::MARKET_URL.isEmpty());
}
