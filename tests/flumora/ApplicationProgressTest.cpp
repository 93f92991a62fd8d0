// What the application keeps of the player's progress, in memory and in the store, through wins,
// replays, failures, returns to the title and exits.
#include "support/ApplicationHarness.h"
#include "flumora/DifficultyLevel.h"
#include "flumora/display/ui/TrophyRoomModal.h"
#include "flumora/events/UIEvent.h"
#include "flumora/utils/MetricCalculator.h"
#include <QJsonDocument>

using namespace apptest;
using flumora::Application;
using flumora::DifficultyLevel;
using flumora::MetricCalculator;

namespace {

// Moves, time and pipes are the same in every record, so two results differ by trophy and score
// alone.
QVariantMap metric(const QString& trophy, int score)
{
    return QVariantMap{{"score", score}, {"moves", 3}, {"time", 4000}, {"trophy", trophy}, {"pipes", 3}};
}

// A record that is missing or empty gives an empty string, so a comparison on it fails as a normal
// check instead of stopping the test.
QString trophyOf(const QVariant& record)
{
    return record.toMap().value("trophy").toString();
}

// A profile "Player 1" whose campaign stands at `index` with these results.
QVariantMap profilesWith(const QVariantList& metrics, int index, const QString& difficulty = DifficultyLevel::HARD)
{
    // Starting from the application's own empty form leaves the fields not set here at their
    // defaults. Index and results are set independently, so the index can point at a level that
    // already has a result.
    QVariantMap form = flumora::GameStateModel::getEmptyForm();
    form["levelMetrics"] = metrics;
    form["levelIndex"] = index;
    form["difficultyLevel"] = difficulty;
    return QVariantMap{{"gameProfiles", QVariantMap{{"Player 1", form}}}, {"activeProfile", "Player 1"}};
}

} // namespace

// Levels whose liquid waits 100 s, so that each test decides how a level ends.
class ApplicationProgress : public ApplicationHarness {
protected:
    void SetUp() override
    {
        // The base class sets up first; the levels are then put in place before a test launches. A
        // test that needs another number of levels calls useLevels again.
        ApplicationHarness::SetUp();
        useLevels(turnOneLevels(3, 100));
    }
    void launchWith(const QVariantList& metrics, int index)
    {
        // The profile is written before the launch so that the run begins with it.
        storeRecord("profiles", profilesWith(metrics, index));
        launch();
    }
    flumora::GameStateModel& campaign() { return *app().campaignStateModel(); }
    // Reads the store, while campaign().getLevelMetrics() reads memory. The two differ during
    // play, and many checks below rest on that difference.
    QVariantList storedMetrics() { return storedProgress().value("levelMetrics").toList(); }
};

TEST_F(ApplicationProgress, RetryKeepsTheBestResultHeldNotTheLastOne)
{
    launch();
    startNewGame();
    ASSERT_TRUE(winAndChoose("GoldTrophy", 900, "retry level"));
    // The held result is gold when this bronze comes in. Retrying again must compare the two and
    // keep the gold, not replace it with the latest.
    ASSERT_TRUE(winAndChoose("BronzeTrophy", 300, "retry level"));
    ASSERT_TRUE(waitForLevelStart());
    ASSERT_TRUE(campaign().retryMetric());
    EXPECT_EQ(campaign().retryMetric()->value("trophy").toString(), "GoldTrophy");
    EXPECT_EQ(app().levelState(), Application::LEVELSTATE_RETRYING);

    // A second bronze, this time followed by an advance, shows that the held gold goes back into
    // the results in memory and in the store.
    ASSERT_TRUE(winAndChoose("BronzeTrophy", 350, "play next level"));
    ASSERT_TRUE(advanceUntil([&] { return campaign().levelIndex() == 1; }));
    EXPECT_EQ(trophyOf(campaign().getLevelMetrics().value(0)), "GoldTrophy");
    EXPECT_EQ(trophyOf(storedMetrics().value(0)), "GoldTrophy");
}

TEST_F(ApplicationProgress, ContinuingAFinishedCampaignHoldsTheResumedLevelsResult)
{
    // Three levels and three results leave no unplayed level to look for, so the stored index 1
    // decides, which is the level titled "Level 2".
    launchWith({metric("GoldTrophy", 900), metric("SilverTrophy", 700), metric("GoldTrophy", 950)}, 1);
    continueGame();
    EXPECT_EQ(app().levelModel()->title, "Level 2") << "every level has a result: the stored index is played";
    EXPECT_EQ(app().levelState(), Application::LEVELSTATE_RETRYING);
    EXPECT_EQ(campaign().difficultyLevel, DifficultyLevel::HARD);

    reportLeak();
    EXPECT_TRUE(flumora::GameStateModel::isMetricEmpty(campaign().getLevelMetrics().value(1)))
        << "the failed play's own record is cleared";
    // The exit saves while the failed level's own record is empty, so the silver can come only
    // from the result held aside.
    app().NWRequestOSExit();
    EXPECT_EQ(trophyOf(storedMetrics().value(1)), "SilverTrophy") << "the stored result survives the failure";
    EXPECT_EQ(storedMetrics().size(), 3);
}

TEST_F(ApplicationProgress, AWorseWinOnAResumedFinishedCampaignKeepsTheStoredResult)
{
    launchWith({metric("GoldTrophy", 900), metric("SilverTrophy", 700), metric("GoldTrophy", 950)}, 1);
    continueGame();
    // Bronze with 400 is below the stored silver with 700, so the advance has to put the silver
    // back.
    ASSERT_TRUE(winAndChoose("BronzeTrophy", 400, "play next level"));
    ASSERT_TRUE(advanceUntil([&] { return campaign().levelIndex() == 2 && app().levelModel(); }));
    EXPECT_EQ(trophyOf(campaign().getLevelMetrics().value(1)), "SilverTrophy");
}

TEST_F(ApplicationProgress, HostExitStoresTheIndexOfTheLevelToPlayNext)
{
    struct Case {
        const char* name;
        bool won;
        int index;
        // In the first case level 0 is won and level 1 only begun: index 1 with one result. In the
        // second level 1 is won too and its summary is up: index 2 with two results, although
        // "play next level" was not pressed.
        int metrics;
    };
    for (const Case c : {Case{"mid-level at the frontier", false, 1, 1}, Case{"summary shown", true, 2, 2}}) {
        SCOPED_TRACE(c.name);
        removeStore();
        launch();
        startNewGame();
        ASSERT_TRUE(winAndChoose("GoldTrophy", 900, "play next level"));
        ASSERT_TRUE(waitForLevelStart());
        clickTile(1, 0); // a move: the unfinished level now has a record of its own
        advance(1000);
        // Memory holds two records at this point in both cases. It is the save that must leave out
        // the second one when its level was not finished.
        ASSERT_EQ(campaign().getLevelMetrics().size(), 2);
        if (c.won) {
            reportWin("SilverTrophy", 700);
            // The exit must come while the summary is on the display, after the win and before any
            // choice has moved the index.
            ASSERT_TRUE(advanceUntil([&] { return app().summaryScreen()->parent() != nullptr; }));
        }

        EXPECT_TRUE(app().NWRequestOSExit());
        EXPECT_EQ(storedProgress().value("levelIndex").toInt(), c.index);
        EXPECT_EQ(storedMetrics().size(), c.metrics) << "an unfinished frontier level is not stored as played";
        EXPECT_EQ(bridge().playState, "after");
        EXPECT_EQ(bridge().exitAppCalls, 0) << "the host ends the program itself";

        // Goes past the stored numbers to what the player meets: continuing after the restart must
        // lead to the same level.
        restart();
        continueGame();
        EXPECT_EQ(campaign().levelIndex(), unsigned(c.index));
        shutdownRun();
    }
}

TEST_F(ApplicationProgress, TheStoreKeepsAReplayedLevelsEarlierResult)
{
    // The index is 0 in a finished campaign, so winning the first level leads to a second one that
    // already has a result.
    launchWith({metric("GoldTrophy", 900), metric("SilverTrophy", 700), metric("GoldTrophy", 950)}, 0);
    continueGame();
    ASSERT_TRUE(winAndChoose("GoldTrophy", 920, "play next level"));
    ASSERT_TRUE(advanceUntil([&] { return campaign().levelIndex() == 1 && app().levelModel(); }));

    // In play the next level starts empty, its earlier result held aside...
    EXPECT_TRUE(flumora::GameStateModel::isMetricEmpty(campaign().getLevelMetrics().value(1)));
    ASSERT_TRUE(campaign().retryMetric());
    // ...but the store, written at the advance, still holds it: a crash now loses nothing.
    EXPECT_EQ(storedProgress().value("levelIndex").toInt(), 1);
    EXPECT_EQ(trophyOf(storedMetrics().value(1)), "SilverTrophy");
    // The trophy is the same as before, so the better score decides: 920 replaces the stored 900.
    EXPECT_EQ(storedMetrics().value(0).toMap().value("score").toInt(), 920);

    // Nothing is saved between the advance and this restart, so the silver can only come from what
    // the advance wrote.
    restart();
    EXPECT_EQ(trophyOf(campaign().getLevelMetrics().value(1)), "SilverTrophy");
}

TEST_F(ApplicationProgress, AnEasyLevelSwitchEndsWithTheRunItWasMadeIn)
{
    launch();
    startNewGame("hardcore (hard)");
    ASSERT_TRUE(waitForLevelStart());
    app().useEasyForThisLevel();
    EXPECT_EQ(campaign().difficultyLevel, DifficultyLevel::EASY);
    ASSERT_TRUE(pressPause());
    clickOn(*app().pauseMenu()->btnMenu());
    confirmQuestion();
    // Leaving the run must drop the pending return to HARD along with it.
    EXPECT_FALSE(app().hasRevertDifficulty());

    ASSERT_TRUE(pressMenu("start game"));
    ASSERT_TRUE(pressMenu("new game"));
    // The new run is on EASY by the player's choice. A return left over from the earlier run would
    // turn it to HARD at the first advance, which the last check would catch.
    ASSERT_TRUE(pressMenu("relaxed (easy)"));
    ASSERT_TRUE(winAndChoose("GoldTrophy", 900, "play next level"));
    ASSERT_TRUE(advanceUntil([&] { return campaign().levelIndex() == 1; }));
    EXPECT_EQ(campaign().difficultyLevel, DifficultyLevel::EASY);
}

TEST_F(ApplicationProgress, AnEasyLevelSwitchRevertsAtTheNextAdvance)
{
    launch();
    startNewGame("hardcore (hard)");
    ASSERT_TRUE(waitForLevelStart());
    app().useEasyForThisLevel();
    // The switch changes the campaign's difficulty at once, but the level already running was
    // built with HARD and stays on it.
    EXPECT_EQ(app().levelModel()->getDifficultyLevel(), DifficultyLevel::HARD) << "the level in play keeps its own";
    ASSERT_TRUE(winAndChoose("GoldTrophy", 900, "play next level"));
    ASSERT_TRUE(advanceUntil([&] { return campaign().levelIndex() == 1 && app().levelModel(); }));
    EXPECT_EQ(campaign().difficultyLevel, DifficultyLevel::HARD);
    // The return to HARD must come before the advance is saved, or EASY would be stored and
    // outlive the one level it was meant for.
    EXPECT_EQ(storedProgress().value("difficultyLevel").toString(), DifficultyLevel::HARD);
}

TEST_F(ApplicationProgress, SummaryMainMenuOnTheLastLevelStoresTheIndexPastTheEnd)
{
    // Two results and index 2 put the player on the last of three levels, not yet won.
    launchWith({metric("GoldTrophy", 900), metric("GoldTrophy", 900)}, 2);
    continueGame();
    ASSERT_EQ(campaign().levelIndex(), 2u);
    ASSERT_TRUE(winAndChoose("GoldTrophy", 900, "main menu"));
    confirmQuestion();
    ASSERT_TRUE(advanceUntil([&] { return app().titleScreen() != nullptr; }));
    // Leaving through the summary counts the win like an advance would: indexes run from 0 to 2,
    // so the index stored is 3.
    EXPECT_EQ(storedProgress().value("levelIndex").toInt(), 3);
    EXPECT_EQ(storedMetrics().size(), 3);
    // Store and memory differ on purpose: 3 records that the campaign is finished, while the model
    // in memory needs an index that names a level.
    EXPECT_EQ(campaign().levelIndex(), 0u) << "reading the collection again puts the index back on it";
}

TEST_F(ApplicationProgress, SaveGameWithoutAProfileStoresNothing)
{
    launch(); // an empty store: the title has not made "Player 1" yet
    EXPECT_FALSE(app().saveGame());
    // Having nothing to save must not hold up the exit: the request is granted although saveGame()
    // reported false.
    EXPECT_TRUE(app().NWRequestOSExit());
    EXPECT_FALSE(stored("profiles"));
    EXPECT_TRUE(bridge().lines.contains("no current profile: progress not stored"));
}

TEST_F(ApplicationProgress, ANewGameOverASavedOneStartsAfreshInTheStore)
{
    // The saved game stands at index 2 with two results on HARD, so each of the three checks at
    // the end would notice if something of it were left.
    launchWith({metric("GoldTrophy", 900), metric("GoldTrophy", 900)}, 2);
    ASSERT_TRUE(pressMenu("start game"));
    ASSERT_TRUE(pressMenu("start over"));
    confirmTitleQuestion();
    ASSERT_TRUE(pressMenu("casual (normal)"));
    ASSERT_TRUE(waitForLevelStart());
    EXPECT_EQ(app().levelModel()->title, "Level 1");
    // Read while the first level has just started and nothing has been won: the old progress is
    // replaced when the new game begins, not at its first advance.
    const QVariantMap progress = storedProgress();
    EXPECT_TRUE(progress.value("levelMetrics").toList().isEmpty());
    EXPECT_EQ(progress.value("levelIndex").toInt(), 0);
    EXPECT_EQ(progress.value("difficultyLevel").toString(), DifficultyLevel::MEDIUM);
}

TEST_F(ApplicationProgress, SavesBeforeTheNextAdvanceKeepTheIndexThatWasRead)
{
    // A finished campaign stopped at its second level: only the stored index says where.
    const QVariantList results = {metric("GoldTrophy", 900), metric("GoldTrophy", 900), metric("GoldTrophy", 900)};
    for (const char* how : {"quit from the title", "a replay from the trophy room"}) {
        SCOPED_TRACE(how);
        removeStore();
        launchWith(results, 1);
        // The loop variable is a plain character pointer, so it is wrapped to compare the text and
        // not the address.
        if (QLatin1String(how) == QLatin1String("quit from the title")) {
            ASSERT_TRUE(pressMenu("quit"));
        } else {
            titleAction("trophyRoom");
            flumora::UIEvent chosen(flumora::UIEvent::BUTTON_SELECT, false, false, "levelSelect");
            // Replaying level 0 and going on leads to level 1, so both ways out must leave the
            // same stored index, 1.
            chosen.params = QVariantMap{{"index", 0}, {"difficulty", DifficultyLevel::HARD}};
            app().trophyRoom()->dispatchEvent(chosen);
            ASSERT_TRUE(winAndChoose("GoldTrophy", 900, "play next level"));
            ASSERT_TRUE(waitForLevelStart());
        }
        EXPECT_EQ(storedProgress().value("levelIndex").toInt(), 1);
        shutdownRun();
    }
}

namespace {
// Records as the store gives them back (numbers read from JSON), for comparing with what was stored.
QVariantList asStored(const QVariantList& records)
{
    return QJsonDocument::fromVariant(records).toVariant().toList();
}
} // namespace

TEST_F(ApplicationProgress, AnUnfinishedReplayLeavesTheStoredResultsAsTheyWere)
{
    // Results without a trophy, so that the unfinished play's points outscore the finished one.
    useLevels(turnOneLevels(4, 100));
    // Levels 0 to 2 have results and level 3 has none. The 300 points scored below exceed the 100
    // held, so an unfinished play wrongly taken for a result would win the comparison and show.
    const QVariantList results = {metric("NoTrophy", 100), metric("NoTrophy", 100), metric("NoTrophy", 100)};
    for (const bool throughPauseMenu : {true, false}) {
        SCOPED_TRACE(throughPauseMenu ? "pause, main menu, then the window closed on the title"
                                      : "the window closed in the middle of the replay");
        removeStore();
        launchWith(results, 3);
        // Level 1 has a result and is not the next to play, so leaving it unfinished must change
        // neither that result nor the place to continue.
        chooseInTrophyRoom(1, DifficultyLevel::MEDIUM);
        ASSERT_TRUE(waitForLevelStart());
        scorePoints(300);
        if (throughPauseMenu) {
            ASSERT_TRUE(leaveThroughPauseMenu());
        }
        EXPECT_TRUE(app().NWRequestOSExit());
        // Comparing the whole list catches a changed record as well as an extra one for level 3.
        // The expected side goes through JSON first so that its numbers have the same form as
        // those read back.
        EXPECT_EQ(storedMetrics(), asStored(results))
            << "no result from an unfinished play, and none for a level never played";

        restart();
        continueGame();
        EXPECT_EQ(app().levelModel()->index, 3u) << "continue starts the first level never played";
        shutdownRun();
    }
}

TEST_F(ApplicationProgress, AReplayOfTheNextUnplayedLevelLeftUnfinishedLeavesItUnplayed)
{
    for (const bool throughPauseMenu : {true, false}) {
        SCOPED_TRACE(throughPauseMenu ? "pause, main menu, quit" : "the window closed in the middle of the level");
        removeStore();
        // One result and index 1: the level picked from the room below has no earlier result that
        // could be held aside or put back.
        launchWith({metric("GoldTrophy", 900)}, 1);
        chooseInTrophyRoom(1, DifficultyLevel::HARD); // the next level to play, from the trophy room
        ASSERT_TRUE(waitForLevelStart());
        clickTile(1, 0);
        advance(1000);
        // Confirms the starting point: without a second record in memory, the stored size of 1
        // further down would show nothing.
        ASSERT_EQ(campaign().getLevelMetrics().size(), 2) << "the move is counted in the level's record";
        if (throughPauseMenu) {
            ASSERT_TRUE(leaveThroughPauseMenu());
            ASSERT_TRUE(pressMenu("quit"));
        } else {
            EXPECT_TRUE(app().NWRequestOSExit());
        }
        EXPECT_EQ(storedMetrics().size(), 1);

        restart();
        continueGame();
        EXPECT_EQ(app().levelModel()->index, 1u);
        shutdownRun();
    }
}

TEST_F(ApplicationProgress, ContinuingPlaysOnTheStoredDifficultyAndStoresTheOneItPlays)
{
    launchWith({metric("GoldTrophy", 900)}, 1); // stored on "hardcore (hard)"
    continueGame();
    reportLeak();
    ASSERT_TRUE(waitForLevelStart());
    reportLeak();
    // The answer is yes with the box not ticked, so EASY becomes the campaign's difficulty, but at
    // this moment only in memory.
    ASSERT_TRUE(answerDifficultyOffer(true, false)); // easy for good, stored by the next save
    ASSERT_TRUE(waitForLevelStart());
    EXPECT_EQ(app().levelModel()->getDifficultyLevel(), DifficultyLevel::EASY);
    ASSERT_TRUE(leaveThroughPauseMenu()); // stores nothing

    // Continuing reads the stored profile again, so the switch that was not saved is gone and play
    // resumes on HARD.
    continueGame();
    const QString stored = storedProgress().value("difficultyLevel").toString();
    EXPECT_EQ(stored, DifficultyLevel::HARD);
    EXPECT_EQ(app().levelModel()->getDifficultyLevel(), stored);
    // The exit saves once more, now with a level in play, to show that the stored difficulty and
    // the one played still agree.
    EXPECT_TRUE(app().NWRequestOSExit());
    EXPECT_EQ(storedProgress().value("difficultyLevel").toString(), app().levelModel()->getDifficultyLevel())
        << "what is stored is what the next level plays on";
}
