// The application driven as a player drives it: the manual clock, pointer input on the stage and
// the store read back from its file.
#include "support/ApplicationHarness.h"
#include "flumora/display/entities/Tile.h"
#include "runtime/Tween.h"
#include "support/Screenshot.h"
#include "support/Screenshot.h"

using namespace apptest;
using flumora::Application;

class ApplicationScenario : public ApplicationHarness {};

TEST_F(ApplicationScenario, FirstLaunchMakesThePlayerOneProfileOnceTheMenuHasComeIn)
{
    useLevels(turnOneLevels(2));
    launch();
    EXPECT_FALSE(stored("profiles")) << "an empty store stays empty until the title asks";
    EXPECT_FALSE(Application::hasProfile());

    advanceUntil([&] { return app().titleScreen() != nullptr; });
    ASSERT_TRUE(app().titleScreen());
    EXPECT_NEAR(stage().now(), 3900, 40) << "the title comes at 3.9 s";

    // Presses on the menu are ignored while it comes in and until the profile exists, which the
    // title asks for when its menu has come in, 5.8 s after it arrived.
    const double titleAt = stage().now();
    const auto firstButton = app().titleScreen()->buttons().front();
    advance(titleAt + 5700 - stage().now()); // the first button stands, the profile does not exist yet
    clickOn(*firstButton);
    EXPECT_FALSE(stored("profiles"));

    advance(titleAt + 5900 - stage().now());
    EXPECT_EQ(app().titleScreen()->menuOptions().front().label, "start game") << "the press was ignored";
    const auto profiles = stored("profiles");
    ASSERT_TRUE(profiles);
    EXPECT_EQ(profiles->value("activeProfile").toString(), "Player 1");
    EXPECT_EQ(profiles->value("gameProfiles").toMap().keys(), QStringList{"Player 1"});
    EXPECT_TRUE(storedProgress().value("levelMetrics").toList().isEmpty());
    EXPECT_TRUE(Application::hasProfile());
    EXPECT_FALSE(Application::hasSavedGame());
}

// The campaign's road on the embedded levels: a new game on "casual (normal)", the first level
// with its tutorial played to a win, the summary, the next level, the title's "quit" and a
// second run that continues where the first stopped.
TEST_F(ApplicationScenario, EmbeddedCampaignFromANewGameToTheNextRun)
{
    launch();
    startNewGame();
    ASSERT_TRUE(waitForLevelStart());
    EXPECT_EQ(app().campaignStateModel()->difficultyLevel, "mediumCampaign");
    EXPECT_EQ(app().levelModel()->index, 0u);
    ASSERT_TRUE(answerTutorial());
    ASSERT_TRUE(advanceUntil([&] { return app().summaryScreen()->parent() != nullptr; }, 90000))
        << "the tutorial's turns complete the path and the liquid reaches the drain";
    EXPECT_TRUE(app().gameUIOverlay()->fastForwardHint()) << "the completed path offered fast-forward";
    const auto won = app().campaignStateModel()->getLevelMetrics().value(0).toMap();
    EXPECT_GT(won.value("score").toInt(), 0);

    // The summary's buttons do nothing until they are fully shown, 3.7 s after it came.
    const double summaryAt = stage().now();
    advance(3500);
    clickOn(*app().summaryScreen()->btnContinue());
    advance(100);
    EXPECT_TRUE(app().summaryScreen()->parent()) << "a press at 3.5 s is ignored";
    EXPECT_EQ(app().campaignStateModel()->levelIndex(), 0u);
    ASSERT_TRUE(pressSummary("play next level"));
    EXPECT_NEAR(stage().now() - summaryAt, 3700, 40) << "and answered as soon as they stand";
    ASSERT_TRUE(waitForLevelStart());
    EXPECT_EQ(app().levelModel()->index, 1u);
    EXPECT_FALSE(app().gameUIOverlay()->fastForwardHint()) << "the new level starts without the old hint";

    QVariantMap progress = storedProgress();
    EXPECT_EQ(progress.value("levelIndex").toInt(), 1);
    ASSERT_EQ(progress.value("levelMetrics").toList().size(), 1);
    EXPECT_EQ(progress.value("levelMetrics").toList()[0].toMap(), won);
    EXPECT_EQ(progress.value("difficultyLevel").toString(), "mediumCampaign");

    // Back to the title through the pause menu, which stores nothing; "quit" does.
    ASSERT_TRUE(pressPause());
    clickOn(*app().pauseMenu()->btnMenu());
    confirmQuestion();
    ASSERT_TRUE(app().titleScreen());
    EXPECT_FALSE(app().levelController()) << "the level is torn down";
    removeStore();
    ASSERT_TRUE(pressMenu("quit"));
    EXPECT_EQ(bridge().exitAppCalls, 1);
    EXPECT_EQ(bridge().playState, "after");
    progress = storedProgress();
    EXPECT_EQ(progress.value("levelIndex").toInt(), 1);
    EXPECT_EQ(progress.value("levelMetrics").toList().size(), 1) << "the unfinished level is not a result";

    restart();
    ASSERT_TRUE(pressMenu("start game"));
    ASSERT_TRUE(pressMenu("continue"));
    ASSERT_TRUE(waitForLevelStart());
    EXPECT_EQ(app().levelModel()->index, 1u);
    EXPECT_EQ(app().campaignStateModel()->levelIndex(), 1u);
    EXPECT_EQ(app().levelState(), Application::LEVELSTATE_CAMPAIGNING);
}

namespace {
QImage pictureOf(const runtime::BitmapPtr& bitmap)
{
    return bitmap && bitmap->bitmapData() ? bitmap->bitmapData()->image() : QImage();
}
} // namespace

TEST_F(ApplicationScenario, ALeakShowsWhoopsAndPlaysTheLevelAgain)
{
    // The second level: the first one's story page would come between the leak and the repeat.
    useLevels(turnOneLevels(2));
    storeProgressAt(1);
    launch();
    continueGame();
    const std::weak_ptr<flumora::LevelModel> first = app().levelModel();

    // Left alone, the liquid runs into the side of the pipe.
    ASSERT_TRUE(advanceUntil([&] { return app().failCount() == 1; }));
    const double failedAt = stage().now();
    EXPECT_TRUE(flumora::GameStateModel::isMetricEmpty(app().campaignStateModel()->getLevelMetrics().value(1)));

    auto expected = std::make_shared<flumora::LevelInfoScreen>();
    expected->show("Whoops!", "Try again...", 1);
    advance(1500);
    const auto& banner = *app().levelInfo();
    EXPECT_EQ(pictureOf(banner.bmpTitle()), pictureOf(expected->bmpTitle()));
    EXPECT_EQ(pictureOf(banner.bmpDescription()), pictureOf(expected->bmpDescription()));
    expected->shutdown();

    ASSERT_TRUE(advanceUntil([&] { return app().levelModel() && app().levelModel() != first.lock(); }));
    EXPECT_NEAR(stage().now() - failedAt, 5800, 100) << "the banner outlasts the falling tiles";
    EXPECT_EQ(app().levelModel()->title, "Level 2");
    EXPECT_EQ(app().campaignStateModel()->levelIndex(), 1u);
    EXPECT_TRUE(first.expired()) << "the failed level is gone";

    // The second try is won as usual.
    ASSERT_TRUE(waitForLevelStart());
    clickTile(1, 0);
    ASSERT_TRUE(advanceUntil([&] { return app().summaryScreen()->parent() != nullptr; }));
}

// Whatever was pending for a level (its start after the pop-in, the repeat after a leak) must
// not reach the title once the player has left the level from the pause menu.
TEST_F(ApplicationScenario, LeavingAPausedLevelLeavesNothingBehind)
{
    useLevels(turnOneLevels(2));
    storeProgressAt(1); // past the first level's story page
    struct Case {
        const char* name;
        bool leakFirst;
    };
    for (const Case c : {Case{"paused during the pop-in", false}, Case{"paused during the leak's banner", true}}) {
        SCOPED_TRACE(c.name);
        launch();
        ASSERT_TRUE(pressMenu("start game"));
        ASSERT_TRUE(pressMenu("continue"));
        if (c.leakFirst) {
            ASSERT_TRUE(advanceUntil([&] { return app().failCount() == 1; }));
            advance(1500);
        } else {
            advance(1500);
            ASSERT_TRUE(app().levelModel() && !app().levelModel()->isReady);
        }
        app().NWSetActivated(false);
        ASSERT_TRUE(app().pauseMenu()) << "losing focus pauses the level";
        app().NWSetActivated(true);
        clickOn(*app().pauseMenu()->btnMenu());
        confirmQuestion();
        ASSERT_TRUE(app().titleScreen());
        EXPECT_FALSE(app().levelInfo());

        advance(15000);
        EXPECT_FALSE(app().levelModel()) << "no level started behind the title";
        EXPECT_TRUE(app().titleScreen());
        EXPECT_FALSE(app().gameUIOverlay()->visible());
        EXPECT_FALSE(app().pauseMenu());
        // The title has come in and stands still; nothing the level's pause held is left waiting.
        EXPECT_EQ(app().titleScreen()->ticker()->alpha(), 1);
        EXPECT_EQ(runtime::Tween::activeCount(), 0);
        shutdownRun();
    }
}

TEST_F(ApplicationScenario, PauseOpensOneMenuAndResumeClosesIt)
{
    useLevels(turnOneLevels(2, 100));
    launch();
    startNewGame();
    ASSERT_TRUE(waitForLevelStart());
    app().pause();
    const auto menu = app().pauseMenu();
    app().pause();
    EXPECT_EQ(app().pauseMenu(), menu) << "a second pause opens no second menu";
    const auto& modals = *flumora::UIManager::getInstance().modalContainer();
    int menus = 0;
    for (const auto& child : modals.children())
        menus += std::dynamic_pointer_cast<flumora::PauseMenu>(child) ? 1 : 0;
    EXPECT_EQ(menus, 1);
    EXPECT_TRUE(app().levelModel()->isPaused);
    EXPECT_FALSE(app().gameUIOverlay()->visible());

    advance(1200);
    clickOn(*menu->btnResume());
    EXPECT_FALSE(app().pauseMenu());
    EXPECT_EQ(menu->parent(), nullptr);
    EXPECT_EQ(modals.numChildren(), 0) << "neither the menu nor its blocker is left";
    EXPECT_FALSE(app().levelModel()->isPaused);
    EXPECT_TRUE(app().gameUIOverlay()->visible());
}

// Pictures of the title, a level in play and the summary, for a person to look at.
TEST_F(ApplicationScenario, Screenshots)
{
    launch();
    ASSERT_TRUE(advanceUntil([&] { return app().titleScreen() && !app().titleScreen()->waitProfileLatched(); }));
    advance(1500);
    EXPECT_FALSE(testsupport::Screenshot::save(stage(), "app_title").isEmpty());

    startNewGame();
    ASSERT_TRUE(waitForLevelStart());
    ASSERT_TRUE(answerTutorial());
    ASSERT_TRUE(advanceUntil([&] { return app().levelModel()->pipesFilled >= 2; }, 60000));
    EXPECT_FALSE(testsupport::Screenshot::save(stage(), "app_level").isEmpty());

    ASSERT_TRUE(advanceUntil([&] { return app().summaryScreen()->parent() && app().summaryScreen()->acceptsPresses(); },
                             60000));
    advance(500);
    EXPECT_FALSE(testsupport::Screenshot::save(stage(), "app_summary").isEmpty());
}
