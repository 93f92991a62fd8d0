/*
 * Plays through wins, failures, replays and difficulty switches on a keeper and compares two views
 * of the outcome: the live model it works on and the form it would store. During a level the live
 * model may hold unfinished counts, while the stored form shows finished results only. Leaving the
 * level brings the two together again. Each test begins from the same loaded campaign, with levels
 * 0 to 2 finished and the index at 3.
 */
#include "flumora/DifficultyLevel.h"
#include "flumora/ProgressKeeper.h"
#include "flumora/utils/MetricCalculator.h"
#include "flumora/utils/MetricCalculatorResult.h"
#include "support/QtPrinters.h"
#include <gtest/gtest.h>

using namespace flumora;

namespace {

// Moves, time and pipes are fixed at the values win() records, so a stored win can be compared
// with a whole result() map.
QVariantMap result(const QString& trophy, int score)
{
    return QVariantMap{{"score", score}, {"moves", 2}, {"time", 3000}, {"trophy", trophy}, {"pipes", 3}};
}

// Reads what would be stored, not the live model; the two differ while a level is being played.
QVariantList storedMetrics(const ProgressKeeper& keeper)
{
    return keeper.storedForm().value("levelMetrics").toList();
}

// A campaign with three finished levels, stored at the fourth.
class ProgressKeeperTest : public ::testing::Test {
protected:
    ProgressKeeperTest() { reset(); }
    // Builds model and keeper anew, so a test can call it between cases to get rid of the results
    // of the case before.
    void reset()
    {
        campaign = std::make_shared<GameStateModel>();
        keeper = std::make_unique<ProgressKeeper>(campaign);
        QVariantMap form = GameStateModel::getEmptyForm();
        form["levelMetrics"] = QVariantList{result("GoldTrophy", 900), result("NoTrophy", 100), result("SilverTrophy", 700)};
        form["levelIndex"] = 3;
        form["difficultyLevel"] = DifficultyLevel::HARD;
        keeper->setIndexSavable(true);
        keeper->loadStoredForm(form);
    }
    void win(const QString& trophy, int score)
    {
        keeper->recordWin(MetricCalculatorResult(trophy, score), 2, 3000, 3);
    }
    std::shared_ptr<GameStateModel> campaign;
    std::unique_ptr<ProgressKeeper> keeper;
};

} // namespace

// While a level is replayed only a finished result of it reaches the store, and leaving it
// unfinished puts that result back, whatever the unfinished play counted.
TEST_F(ProgressKeeperTest, AnUnfinishedPlayIsNeverAResult)
{
    const QVariantList before = storedMetrics(*keeper);
    // Level 1 has a result to put back. Level 3 has none, so the record its counts created must
    // vanish again for the list to equal the earlier one.
    for (const unsigned level : {1u, 3u}) { // a replay, the next level to play
        SCOPED_TRACE(level);
        keeper->startLevel(level);
        EXPECT_EQ(keeper->isRetrying(), level == 1);
        keeper->countScore(300);
        keeper->countMove();
        EXPECT_EQ(storedMetrics(*keeper), before);
        keeper->leaveLevel();
        EXPECT_EQ(campaign->getLevelMetrics(), before);
        EXPECT_EQ(campaign->levelIndex(), level) << "an unfinished level does not move the index";
        EXPECT_FALSE(keeper->isRetrying());
        EXPECT_FALSE(campaign->retryMetric());
    }
}

TEST_F(ProgressKeeperTest, LeavingAWonLevelKeepsTheBetterResultAndMovesOn)
{
    struct Case {
        const char* name;
        QString trophy;
        int score;
        QVariantMap kept;
    };
    const Case cases[] = {
        {"a better win", "SilverTrophy", 400, result("SilverTrophy", 400)},
        {"a worse win: the earlier result stays", "NoTrophy", 90, result("NoTrophy", 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        keeper->startLevel(1);
        win(c.trophy, c.score);
        // The worse win ties on the trophy and loses on the score, 90 against 100, so the earlier
        // result is already back in the stored form before the level is left.
        EXPECT_EQ(storedMetrics(*keeper).value(1).toMap(), c.kept) << "stored at once, should the game end here";
        keeper->countScore(500); // counts after the win change nothing
        keeper->leaveLevel();
        EXPECT_EQ(campaign->getLevelMetrics().value(1).toMap(), c.kept);
        // Both indexes become 2, the level after the one played, although the campaign was stored
        // at 3.
        EXPECT_EQ(campaign->levelIndex(), 2u);
        EXPECT_EQ(campaign->savableLevelIndex, 2u);
    }
}

TEST_F(ProgressKeeperTest, PlayingAgainHoldsTheBestFinishedResult)
{
    keeper->startLevel(3);
    win("BronzeTrophy", 500);
    keeper->playAgain();
    EXPECT_TRUE(keeper->isRetrying());
    win("GoldTrophy", 900);
    keeper->playAgain();
    // The higher score of 950 does not help: gold outranks silver, so the gold result with 900 is
    // still the one to beat.
    win("SilverTrophy", 950);
    keeper->playAgain();
    // The failure ends the last replay without a result, and the best finished one has to remain
    // in the store.
    keeper->recordFailure();
    EXPECT_EQ(storedMetrics(*keeper).value(3).toMap(), result("GoldTrophy", 900));
    keeper->backToTitle();
    EXPECT_EQ(campaign->getLevelMetrics().value(3).toMap(), result("GoldTrophy", 900));
    EXPECT_EQ(campaign->levelIndex(), 3u) << "back at the stored index";
}

TEST_F(ProgressKeeperTest, TheDifficultyToStoreIsTheOneInUseButForOneLevelOnEasy)
{
    // Sets the two difficulties apart, so the check below shows that continuing makes the one in
    // use also the one to store.
    campaign->savableDifficulty = DifficultyLevel::EASY; // taken for good in a run never stored
    keeper->continueCampaign(DifficultyLevel::HARD, 4);
    EXPECT_EQ(campaign->levelIndex(), 3u);
    EXPECT_EQ(campaign->difficultyLevel, DifficultyLevel::HARD);
    EXPECT_EQ(campaign->savableDifficulty, DifficultyLevel::HARD);

    // With true the switch holds for this level only: play goes on easy while hard stays the
    // difficulty to store, until leaveLevel() brings hard back.
    keeper->useEasier(true);
    EXPECT_EQ(campaign->difficultyLevel, DifficultyLevel::EASY);
    EXPECT_EQ(campaign->savableDifficulty, DifficultyLevel::HARD);
    EXPECT_TRUE(keeper->hasLevelOnlyDifficulty());
    keeper->recordFailure(); // the level goes on: so does the switch
    EXPECT_EQ(campaign->difficultyLevel, DifficultyLevel::EASY);
    keeper->leaveLevel();
    EXPECT_EQ(campaign->difficultyLevel, DifficultyLevel::HARD);
    EXPECT_FALSE(keeper->hasLevelOnlyDifficulty());

    keeper->startLevel(3);
    // With false the switch is lasting, so the difficulty to store and the stored form change at
    // once, before the level is left.
    keeper->useEasier(false);
    EXPECT_EQ(campaign->savableDifficulty, DifficultyLevel::EASY);
    EXPECT_EQ(keeper->storedForm().value("difficultyLevel").toString(), DifficultyLevel::EASY);
}
