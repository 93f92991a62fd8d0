/*
 * Drives the screen on the fixture's clock and checks it at chosen moments: when its parts appear,
 * how they move, which sounds start, where things end up, and how it hides and shuts down. build()
 * notes the clock, creates the screen and attaches listeners that record button actions and the
 * end of hiding; until() then moves the clock to a time counted from that note. The clock runs
 * forward only, so times within one test must rise. Tests that build several screens in a loop
 * shut down, remove and reset one before the next, and TearDown() deals with one that is left.
 */
#include "flumora/display/ChampionScreen.h"
#include "flumora/AppContext.h"
#include "flumora/Application.h"
#include "flumora/GameStateModel.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/FontLibrary.h"
#include "flumora/events/UIEvent.h"
#include "runtime/Shape.h"
#include "runtime/Tween.h"
#include "support/Screenshot.h"
#include "support/StageFixture.h"
#include "support/TestApplication.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include <gtest/gtest.h>
#include <cmath>

using flumora::ChampionScreen;
using flumora::UIEvent;

namespace {

class ChampionScreenTest : public testsupport::StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        flumora::FontLibrary::registerFonts();
        stage().setVisibleRect(flumora::AppContext::screenRect());
    }
    // A test may have reset the screen already, hence the check. After the hide test the screen is
    // still held though its listener has shut it down, so shutdown() has to bear a second call.
    void TearDown() override
    {
        if (screen)
            screen->shutdown();
        screen.reset();
        StageFixture::TearDown();
    }

    void build(unsigned score = 48210)
    {
        // Read before the constructor, from which the screen's times are counted, in milliseconds.
        // If the screen is built at 5000 and the clock stands at 6000, until(3) advances 5000 +
        // 3000 - 6000 + 1 = 2001, the extra millisecond taking it just past the moment.
        builtAt = stage().now();
        screen = std::make_shared<ChampionScreen>(score);
        stage().addChild(screen);
        screen->addEventListener(UIEvent::BUTTON_SELECT,
                                 [this](runtime::Event& e) { actions.push_back(static_cast<UIEvent&>(e).action); });
        screen->addEventListener(UIEvent::HIDE_COMPLETE, [this](runtime::Event&) { ++hidden; });
    }
    // Runs the clock to `seconds` after the screen was built.
    void until(double seconds) { advance(builtAt + seconds * 1000 - stage().now() + 1); }
    void clickMenu()
    {
        const runtime::Rect r = screen->btnMenu()->getBounds(&stage());
        click(r.center().x(), r.center().y());
    }
    QString saveShot(const QString& name)
    {
        auto sky = std::make_shared<runtime::Shape>();
        sky->graphics().beginFill(0x061426, 1);
        // The visible screen starts at x -115 and is 1024 wide, which puts its centre at -115 +
        // 512 = 397, the centre line the tests expect. The sky goes in at the bottom of the stage
        // for the picture alone and is removed again.
        sky->graphics().drawRect(-115, 0, 1024, 600);
        sky->graphics().endFill();
        stage().addChildAt(sky, 0);
        const QString path = testsupport::Screenshot::save(
            stage().renderToImage(flumora::AppContext::screenRect(), QSize(1024, 600)), name);
        stage().removeChild(sky.get());
        return path;
    }
    static double centreX(const runtime::Rect& r) { return r.left() + r.width() / 2; }

    std::shared_ptr<ChampionScreen> screen;
    std::vector<QString> actions;
    int hidden = 0;
    double builtAt = 0;
};

template <class T>
bool hasFilter(const runtime::DisplayObject& o)
{
    for (const auto& f : o.filters())
        if (std::dynamic_pointer_cast<T>(f))
            return true;
    return false;
}

// Each part waits transparent until its time, then fades or flies in.
TEST_F(ChampionScreenTest, PartsWaitTransparentThenComeInOnTime)
{
    build();
    struct Part {
        const char* name;
        runtime::DisplayObject* object;
        double from, to;
    };
    const Part parts[] = {
        {"star field", screen->starField().get(), 0, 1},
        {"logo", screen->spriteFlumora().get(), 3, 3.55},
        {"GRAND", screen->spriteGrand().get(), 3.8, 4.35},
        {"CHAMPION!", screen->spriteChampion().get(), 4.6, 5.15},
        {"score label", screen->spriteScoreLabel().get(), 5.2, 5.9},
        {"score", screen->scoreCounter().get(), 5.6, 6.3},
        {"tip", screen->txtTrophyTip().get(), 7, 8},
        {"Main Menu", screen->btnMenu().get(), 8, 10},
    };
    // Three moments per part: just before its start, shortly after it, and just after its end. The
    // logo, 3 to 3.55, gives 2.95, 3.1 and 3.6. They are sorted because the clock cannot go back.
    std::vector<double> times;
    for (const Part& p : parts)
        times.insert(times.end(), {p.from - 0.05, p.from + 0.1, p.to + 0.05});
    std::sort(times.begin(), times.end());
    for (double t : times) {
        // The star field starts at 0, so its first moment is -0.05, before the screen exists.
        if (t < 0)
            continue;
        until(t);
        // Every part is checked at every moment, so one that comes in early is caught. At 3.6 the
        // logo must be opaque, as 3.55 + 0.04 is past, while GRAND, due at 3.8, must still be at
        // 0.
        for (const Part& p : parts) {
            SCOPED_TRACE(std::string(p.name) + " at " + std::to_string(t));
            ASSERT_TRUE(p.object);
            // A frame is 1/30 s: times within one frame of a start or an end could fall either side.
            if (t < p.from) {
                EXPECT_DOUBLE_EQ(p.object->alpha(), 0);
            } else if (t > p.from + 0.04 && t < p.to) {
                EXPECT_GT(p.object->alpha(), 0);
            } else if (t > p.to + 0.04) {
                EXPECT_NEAR(p.object->alpha(), 1, 1e-9);
            }
        }
    }
}

// The logo and the words fly in blurred and shrunken and end sharp, upright and full size; the
// words are brightened from the start, while still transparent.
TEST_F(ChampionScreenTest, LogoAndWordsFlyInBlurredAndEndSharp)
{
    build();
    const auto& logo = *screen->spriteFlumora();
    const auto& grand = *screen->spriteGrand();
    // At 0.9 neither the logo nor the words have started, so the values below are their starting
    // poses.
    until(0.9);
    EXPECT_DOUBLE_EQ(grand.alpha(), 0);
    ASSERT_TRUE(hasFilter<runtime::ColorMatrixFilter>(grand));
    for (const auto& f : grand.filters()) {
        if (auto m = std::dynamic_pointer_cast<runtime::ColorMatrixFilter>(f)) {
            EXPECT_EQ(m->matrix, runtime::ColorMatrixFilter::fromHueSaturationBrightness(0, 1, 1.8));
        }
    }
    for (const auto& f : logo.filters()) {
        if (auto b = std::dynamic_pointer_cast<runtime::BlurFilter>(f)) {
            EXPECT_DOUBLE_EQ(b->blurX, 64);
        }
    }
    EXPECT_TRUE(hasFilter<runtime::BlurFilter>(logo));
    EXPECT_DOUBLE_EQ(logo.scaleX(), 0.1);
    EXPECT_DOUBLE_EQ(logo.rotation(), 35);
    EXPECT_DOUBLE_EQ(logo.y(), 252);
    EXPECT_DOUBLE_EQ(grand.y(), 300);
    EXPECT_DOUBLE_EQ(grand.x(), 397);

    // About half way through the logo's flight from 3 to 3.55, which leads up from y 252 to 150.
    until(3.3);
    EXPECT_GT(logo.alpha(), 0);
    EXPECT_LT(logo.y(), 252);

    until(6);
    const runtime::DisplayObject* flown[] = {&logo, &grand, screen->spriteChampion().get()};
    for (const runtime::DisplayObject* o : flown) {
        EXPECT_FALSE(hasFilter<runtime::BlurFilter>(*o));
        EXPECT_DOUBLE_EQ(o->scaleX(), 1);
        EXPECT_DOUBLE_EQ(o->rotation(), 0);
    }
    EXPECT_DOUBLE_EQ(logo.y(), 150);
    EXPECT_TRUE(hasFilter<runtime::ColorMatrixFilter>(grand)) << "the words stay bright";
}

TEST_F(ChampionScreenTest, SoundsPlayOnCue)
{
    using flumora::AssetLibrary;
    auto& sound = vozevozeruvu::SoundManager::getInstance();
    sound.stopAllSounds(); // free the mixer's channels from earlier tests
    const std::uint64_t before = sound.soundsStarted();
    build();
    struct Cue {
        double at;
        std::uint64_t started;
        const vozevozeruvu::Asset* last;
    };
    // The counts are running totals. Two rows with the same total, such as 3 at 1.75 and at 2.95,
    // show that nothing starts between them; the row at 12 shows the same for the rest of the
    // entrance.
    const Cue cues[] = {
        {0.05, 1, &AssetLibrary::BigWhooshSound}, {0.95, 2, &AssetLibrary::BigWhooshSound},
        {1.75, 3, &AssetLibrary::BigWhooshSound}, {2.95, 3, &AssetLibrary::BigWhooshSound},
        {3.05, 4, &AssetLibrary::SwishSound},     {3.85, 5, &AssetLibrary::SwishSound},
        {4.65, 6, &AssetLibrary::SwishSound},     {5.25, 7, &AssetLibrary::FireworkOneSound},
        {12, 7, &AssetLibrary::FireworkOneSound},
    };
    for (const Cue& c : cues) {
        SCOPED_TRACE(c.at);
        until(c.at);
        EXPECT_EQ(sound.soundsStarted() - before, c.started);
        EXPECT_EQ(sound.lastSound(), c.last);
    }
}

// After the entrance everything stands on the screen's centre line, x 397.
TEST_F(ChampionScreenTest, StandsOnTheCentreLineOfTheVisibleScreen)
{
    build();
    until(10.5);
    EXPECT_FALSE(saveShot(QStringLiteral("champion-entered")).isEmpty());

    EXPECT_DOUBLE_EQ(screen->centerX(), 397);
    EXPECT_DOUBLE_EQ(screen->starField()->x(), 397);
    EXPECT_DOUBLE_EQ(screen->starField()->y(), 300);
    EXPECT_DOUBLE_EQ(screen->spriteFlumora()->x(), 397);
    const runtime::Rect grand = screen->spriteGrand()->getBounds(&stage());
    const runtime::Rect champion = screen->spriteChampion()->getBounds(&stage());
    EXPECT_DOUBLE_EQ(screen->spriteGrand()->x() + screen->spriteChampion()->x(), 2 * 397) << "word centres mirror";
    EXPECT_DOUBLE_EQ(screen->spriteGrand()->y(), screen->spriteChampion()->y());
    EXPECT_LT(grand.right(), champion.left() + 1) << "the words do not overlap";
    EXPECT_NEAR(centreX(screen->spriteScoreLabel()->getBounds(&stage())), 397, 1);
    EXPECT_NEAR(centreX(screen->scoreCounter()->textField()->getBounds(&stage())), 397, 1);
    EXPECT_NEAR(centreX(screen->btnMenu()->getBounds(&stage())), 397, 1);
    ASSERT_TRUE(screen->showsTrophyTip());
    const runtime::Rect tip = screen->txtTrophyTip()->getBounds(&stage());
    EXPECT_NEAR(centreX(tip), 397, 1);
    EXPECT_NEAR(tip.bottom(), 600, 1);
    const runtime::Rect menu = screen->btnMenu()->getBounds(&stage());
    EXPECT_LE(menu.bottom(), tip.top()) << "the button's words clear the tip";
    EXPECT_GT(menu.top(), screen->scoreCounter()->getBounds(&stage()).bottom() + 100) << "and stay near the bottom";

    // Top to bottom: logo, words, label, score.
    EXPECT_LT(screen->spriteFlumora()->y(), screen->spriteGrand()->y());
    EXPECT_LT(screen->spriteGrand()->y(), screen->spriteScoreLabel()->y());
    EXPECT_LT(screen->spriteScoreLabel()->getBounds(&stage()).top(), screen->scoreCounter()->getBounds(&stage()).top());
}

// Part-way through its flight the logo is still blurred, less than at the start.
TEST_F(ChampionScreenTest, MidFlightPicture)
{
    build();
    until(3.07);
    EXPECT_FALSE(saveShot(QStringLiteral("champion-midflight")).isEmpty());
    const auto& logo = *screen->spriteFlumora();
    EXPECT_GT(logo.alpha(), 0);
    EXPECT_LT(logo.scaleX(), 1);
    // Stays 0 if no blur filter is found, and the first check below then fails.
    double blur = 0;
    for (const auto& f : logo.filters())
        if (auto b = std::dynamic_pointer_cast<runtime::BlurFilter>(f))
            blur = b->blurX;
    EXPECT_GT(blur, 0);
    EXPECT_LT(blur, 64);
}

TEST_F(ChampionScreenTest, FinalScoreIsShownAtOnceInPlace)
{
    struct Case {
        unsigned score;
        const char* shown;
    };
    // The last score is above the signed 32-bit maximum. The display must stop at 2147483647; a
    // plain wrap would show -294967296.
    for (const Case& c : {Case{0, "0"}, Case{48210, "48210"}, Case{4000000000u, "2147483647"}}) {
        SCOPED_TRACE(c.shown);
        build(c.score);
        EXPECT_EQ(screen->scoreCounter()->text(), QString::fromLatin1(c.shown));
        screen->shutdown();
        stage().removeChild(screen.get());
        screen.reset();
    }
}

// "Main Menu" answers from the start, while still transparent, and only until hide().
TEST_F(ChampionScreenTest, MainMenuAnswersBeforeItShowsAndNotWhileHiding)
{
    build();
    until(1);
    ASSERT_DOUBLE_EQ(screen->btnMenu()->alpha(), 0);
    clickMenu();
    EXPECT_EQ(actions, std::vector<QString>{QStringLiteral("mainMenu")});
    screen->hide();
    // No time passes between hide() and this click, so the button must go dead at once and not at
    // the end of the fade.
    clickMenu();
    EXPECT_EQ(actions.size(), 1u);
    EXPECT_EQ(screen->btnQuit()->parent(), nullptr) << "quit is never offered";
}

// hideComplete comes 1 s after hide(); the owner's shutdown then stops what still runs.
TEST_F(ChampionScreenTest, HideEndsAfterOneSecondAndShutdownStopsTheRest)
{
    // The tween count is shared by the whole program, so the screen is measured against what was
    // there before it.
    const int tweensBefore = runtime::Tween::activeCount();
    build();
    // Stands in for the owner, next to the listener from build() that counts. It shuts the screen
    // down from inside the screen's own event.
    screen->addEventListener(UIEvent::HIDE_COMPLETE, [this](runtime::Event&) {
        stage().removeChild(screen.get());
        screen->shutdown();
    });
    // Hiding this early leaves the logo, the words and later sounds still waiting, so shutdown has
    // something to stop.
    until(2);
    screen->hide();
    // 950 ms falls short of the second and the next 100 ms pass it, so the end is fixed to that
    // gap.
    advance(950);
    EXPECT_EQ(hidden, 0);
    EXPECT_GT(screen->alpha(), 0);
    advance(100);
    EXPECT_EQ(hidden, 1);
    EXPECT_DOUBLE_EQ(screen->alpha(), 0);
    EXPECT_EQ(runtime::Tween::activeCount(), tweensBefore) << "no tween or delayed sound outlives the screen";
    EXPECT_EQ(screen->numChildren(), 0);
    EXPECT_FALSE(screen->starField());
    const std::uint64_t sounds = vozevozeruvu::SoundManager::getInstance().soundsStarted();
    advance(8000);
    EXPECT_EQ(vozevozeruvu::SoundManager::getInstance().soundsStarted(), sounds);
    EXPECT_EQ(hidden, 1);
}

// The tip is for players still short of platinum trophies on every level.
TEST_F(ChampionScreenTest, TipOnlyForPlayersWithoutThePlatinumAward)
{
    for (bool platinum : {false, true}) {
        SCOPED_TRACE(platinum);
        // The application supplies the game state that getGameState() returns. It exists before
        // build() and, being declared in the loop, goes only after the round's screen is gone.
        const testsupport::TestApplication running(stage(), true);
        flumora::GameStateModel* progress = flumora::Application::getGameState();
        ASSERT_TRUE(progress);
        progress->awards[ChampionScreen::PLATINUM_AWARD] = platinum;
        build();
        EXPECT_EQ(screen->showsTrophyTip(), !platinum);
        // The text object exists in both cases; without a use for it, it just has no place in the
        // screen.
        EXPECT_EQ(screen->txtTrophyTip()->parent() == screen.get(), !platinum);
        const double menuY = screen->btnMenu()->y();
        until(12);
        EXPECT_DOUBLE_EQ(screen->btnMenu()->y(), menuY) << "the button stands in one place either way";
        EXPECT_DOUBLE_EQ(screen->btnMenu()->alpha(), 1);
        screen->shutdown();
        stage().removeChild(screen.get());
        screen.reset();
    }
}

} // namespace
