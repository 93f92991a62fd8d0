/*
 * Checks the level banner, two lines of text baked into pictures that fly in, stand and fly out,
 * over its whole life. show() bakes the pictures or takes ones baked ahead, and returns the
 * seconds until the end; the end releases the pictures and sends HIDE_COMPLETE, which the fixture
 * counts. A second show or a shutdown brings that end forward, and the tests make sure it is
 * reported once for each banner. The store of banners baked ahead is static and outlives a single
 * banner object.
 */
#include "flumora/display/LevelInfoScreen.h"
#include "flumora/display/FontLibrary.h"
#include "flumora/events/UIEvent.h"
#include "runtime/Tween.h"
#include "flumora/AppContext.h"
#include "support/Screenshot.h"
#include "support/StageFixture.h"
#include <gtest/gtest.h>
#include <cmath>

using flumora::LevelInfoScreen;
using flumora::UIEvent;

namespace {

class LevelInfoScreenTest : public testsupport::StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        // The fonts have to be registered before a show bakes its texts, since widths and pictures
        // depend on them.
        flumora::FontLibrary::registerFonts();
        banner = std::make_shared<LevelInfoScreen>();
        stage().addChild(banner);
        banner->addEventListener(UIEvent::HIDE_COMPLETE, [this](runtime::Event&) { ++ends; });
    }
    void TearDown() override
    {
        // Banners a test baked ahead and never showed would be taken by a later test's banner.
        LevelInfoScreen::dropBakedAhead();
        StageFixture::TearDown();
    }

    std::shared_ptr<LevelInfoScreen> banner;
    int ends = 0;
};

TEST_F(LevelInfoScreenTest, EndsExactlyWhenShowSaidAndReleasesItsPictures)
{
    struct Case {
        double delay;
        double expected;
    };
    // The run itself takes 4.8 s and the delay is added once, so a delay of 1 gives 5.8. Both
    // rounds use the same banner object, which also proves that it can be shown again after its
    // end.
    for (const Case& c : {Case{0, 4.8}, Case{1, 5.8}}) {
        SCOPED_TRACE(c.delay);
        ends = 0;
        const double seconds = banner->show(QStringLiteral("Level 1"), QStringLiteral("First steps"), c.delay);
        EXPECT_DOUBLE_EQ(seconds, c.expected);
        // Stops 100 ms before the promised end; the next advance goes 100 ms past it.
        advance(seconds * 1000 - 100);
        EXPECT_EQ(ends, 0);
        EXPECT_TRUE(banner->bmpTitle());
        advance(200);
        EXPECT_EQ(ends, 1);
        EXPECT_FALSE(banner->bmpTitle());
        EXPECT_FALSE(banner->bmpDescription());
        EXPECT_EQ(banner->numChildren(), 0);
    }
}

TEST_F(LevelInfoScreenTest, LinesWaitOutsideThroughTheDelayThenStandCentred)
{
    banner->show(QStringLiteral("Level 1"), QStringLiteral("First steps"), 1);
    // Copies of the pointers, so that both lines can still be examined after shutdown has detached
    // them from the banner.
    auto title = banner->bmpTitle();
    auto description = banner->bmpDescription();
    advance(900);
    // Above the top edge for the title, and below the bottom edge of 600 for the description.
    EXPECT_DOUBLE_EQ(title->y(), -100);
    EXPECT_DOUBLE_EQ(description->y(), 625);

    advance(1200); // 2.1 s: flown in, standing
    EXPECT_DOUBLE_EQ(title->y(), 200);
    EXPECT_DOUBLE_EQ(description->y(), 200 + std::floor(0.7 * title->height()));
    // 397 is the middle of the screen, which runs from −115 to 909.
    EXPECT_NEAR(title->x() + title->width() / 2, 397, 0.5);
    EXPECT_NEAR(description->x() + description->width() / 2, 397, 0.5);
    EXPECT_FALSE(banner->mouseEnabled());
    EXPECT_FALSE(banner->mouseChildren());

    // Where the fly-out ends: the title just right of the design origin (its outline margin
    // only), the description at the screen's right edge, both hidden.
    advance(3000);
    EXPECT_LT(description->x(), 800);
    // Taken before shutdown, which releases the picture that gives the title its width.
    const double titleWidth = title->width();
    banner->shutdown();
    EXPECT_LT(title->x(), 0);
    EXPECT_GT(title->x() + titleWidth, 0);
    EXPECT_LT(title->x() + titleWidth, 40);
    EXPECT_DOUBLE_EQ(description->x(), 909);
    EXPECT_FALSE(title->visible());
    EXPECT_FALSE(description->visible());
}

TEST_F(LevelInfoScreenTest, ANewBannerEndsTheOldOneFirst)
{
    banner->show(QStringLiteral("Level 1"), QStringLiteral("First steps"));
    advance(2000);
    auto firstTitle = banner->bmpTitle();
    int endsSeenWhenRebuilding = -1;
    banner->show(QStringLiteral("Level 2"), QStringLiteral("Second steps"));
    // Read without advancing the clock: the old banner's end is reported inside the second show
    // itself.
    endsSeenWhenRebuilding = ends;
    EXPECT_EQ(endsSeenWhenRebuilding, 1);
    EXPECT_NE(banner->bmpTitle(), firstTitle);
    EXPECT_EQ(banner->numChildren(), 2);
    // The first banner would have ended by itself 2.8 s after the second show. That moment lies
    // within this advance, so a leftover timer would raise the count to 2 too early.
    advance(4700);
    EXPECT_EQ(ends, 1);
    advance(200);
    EXPECT_EQ(ends, 2);
}

TEST_F(LevelInfoScreenTest, ShutdownReportsOnlyABannerThatExists)
{
    banner->shutdown();
    EXPECT_EQ(ends, 0);

    banner->show(QStringLiteral("Level 1"), QStringLiteral("First steps"), 2);
    advance(500);
    banner->shutdown();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(banner->numChildren(), 0);
    // Well past 6.8 s, when the delayed banner would have ended by itself.
    advance(8000);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(banner->numChildren(), 0);

    // Ended while the level holds every tween: nothing of it is left to fire after the resume.
    banner->show(QStringLiteral("Level 2"), QStringLiteral("Second steps"));
    advance(1500);
    runtime::Tween::pauseAll();
    banner->shutdown();
    EXPECT_EQ(ends, 2);
    runtime::Tween::resumeAll();
    // The count covers all tweens, not just the banner's. Zero shows that shutdown removed the
    // held ones, so that the resume had nothing to set going again.
    EXPECT_EQ(runtime::Tween::activeCount(), 0);
    advance(8000);
    EXPECT_EQ(ends, 2);
}

// Level titles come from files: markup in them is shown as typed.
TEST_F(LevelInfoScreenTest, TextsAreShownAsTypedNotAsMarkup)
{
    // Every call shows, measures and shuts down, so the two measurements in one comparison do not
    // depend on which is evaluated first.
    auto titleWidth = [this](const QString& text) {
        banner->show(text, QStringLiteral("x"));
        const double width = banner->bmpTitle()->width();
        banner->shutdown();
        return width;
    };
    // Read as markup, the tag would vanish and leave about the width of "AB"; in the same way
    // "&amp;" would shrink to a single "&".
    EXPECT_GT(titleWidth(QStringLiteral("A<b>B")), titleWidth(QStringLiteral("AB")) + 20);
    EXPECT_GT(titleWidth(QStringLiteral("&amp;")), titleWidth(QStringLiteral("&")) + 40);
}

// A banner baked ahead is taken by the next show of the same texts and looks as one baked then;
// other texts bake their own, and only the last few baked ahead are kept.
TEST_F(LevelInfoScreenTest, ABannerBakedAheadIsTakenByItsShow)
{
    const QString title = QStringLiteral("Level 3"), description = QStringLiteral("Two & two");
    banner->show(title, description);
    // The image is copied out, so it remains for the comparison after shutdown has released the
    // banner's pictures.
    const QImage bakedThen = banner->bmpTitle()->bitmapData()->image();
    const QImage descriptionThen = banner->bmpDescription()->bitmapData()->image();
    banner->shutdown();

    const int kept = LevelInfoScreen::bannersAhead();
    LevelInfoScreen::bakeAhead(title, description);
    ASSERT_EQ(LevelInfoScreen::bannersAhead(), kept + 1);
    // The same description with another title must not match: both texts have to agree before a
    // stored banner is taken.
    banner->show(QStringLiteral("Level 4"), description);
    EXPECT_EQ(LevelInfoScreen::bannersAhead(), kept + 1) << "another title bakes its own";
    banner->show(title, description);
    EXPECT_EQ(LevelInfoScreen::bannersAhead(), kept);
    EXPECT_EQ(banner->bmpTitle()->bitmapData()->image(), bakedThen);
    EXPECT_EQ(banner->bmpDescription()->bitmapData()->image(), descriptionThen);
    advance(2000);
    EXPECT_EQ(banner->bmpTitle()->y(), std::floor(flumora::AppContext::screenRect().height() / 3))
        << "it flies in as a banner baked then";

    for (int i = 0; i < 6; ++i)
        LevelInfoScreen::bakeAhead(QStringLiteral("Level %1").arg(10 + i), description);
    EXPECT_LE(LevelInfoScreen::bannersAhead(), 4);
    // Level 15 was baked last. Had the store dropped new banners when full, this show would bake
    // its own and leave the count at 4.
    banner->show(QStringLiteral("Level 15"), description);
    EXPECT_LE(LevelInfoScreen::bannersAhead(), 3) << "the newest is kept";
}

TEST_F(LevelInfoScreenTest, LooksRightWhileStanding)
{
    banner->show(QStringLiteral("Level 12: Twists & Turns"), QStringLiteral("Bring the flow to the drain\nwithout a single leak."));
    advance(2000);
    const runtime::Rect screen = flumora::AppContext::screenRect();
    testsupport::Screenshot::save(stage().renderToImage(screen, QSize(1024, 600)), QStringLiteral("banner"));
    const runtime::Rect title = banner->bmpTitle()->getBounds(&stage());
    const runtime::Rect description = banner->bmpDescription()->getBounds(&stage());
    EXPECT_GE(title.left(), screen.left());
    EXPECT_LE(title.right(), screen.right());
    // The description starts 0.7 of the title's height below the title's top, so the two boxes may
    // overlap. The check asks for no more than half.
    EXPECT_GT(description.top(), title.top() + 0.5 * title.height());
}

} // namespace
