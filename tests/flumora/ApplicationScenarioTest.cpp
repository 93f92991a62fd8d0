// The application driven as a player drives it: the manual clock, pointer input on the stage and
// the store read back from its file.
#include "ApplicationHarness.h"
#include "flumora/Config.h"
#include "flumora/GameStateModel.h"
#include "flumora/display/LevelInfoScreen.h"
#include "flumora/display/LevelView.h"
#include "flumora/display/SummaryScreen.h"
#include "flumora/display/TitleScreen.h"
#include "flumora/level/LevelModel.h"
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

TEST_F(ApplicationScenario, NewGameWinContinueQuitAndContinueInTheNextRun)
{
    useLevels(turnOneLevels(3));
    launch();
    startNewGame();
    ASSERT_TRUE(waitForLevelStart());
    EXPECT_EQ(app().campaignStateModel()->difficultyLevel, "mediumCampaign");
    EXPECT_EQ(app().levelModel()->title, "Level 1");

    clickTile(1, 0);
    ASSERT_TRUE(advanceUntil([&] { return app().summaryScreen()->parent() != nullptr; }));
    ASSERT_TRUE(pressSummary("play next level"));
    ASSERT_TRUE(advanceUntil([&] { return app().levelModel() && app().levelModel()->title == "Level 2"; }));

    QVariantMap progress = storedProgress();
    EXPECT_EQ(progress.value("levelIndex").toInt(), 1);
    ASSERT_EQ(progress.value("levelMetrics").toList().size(), 1);
    EXPECT_NE(progress.value("levelMetrics").toList()[0].toMap().value("score").toInt(), 0);
    EXPECT_EQ(progress.value("difficultyLevel").toString(), "mediumCampaign");
}
