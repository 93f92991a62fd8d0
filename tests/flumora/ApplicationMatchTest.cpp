// Match mode and mirror match mode as the application runs them: the series from the title,
// the banner and score pop-up between levels, the stored series index, the mirror award, pause.
#include "support/ApplicationHarness.h"
#include "flumora/awards/AwardDef.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/MatchLevelView.h"
#include "flumora/display/entities/ScoreBlurb.h"
#include "flumora/display/ui/AwardModal.h"
#include "flumora/events/GameEvent.h"
#include "flumora/events/ScoreEvent.h"
#include "flumora/level/MatchController.h"
#include "vozevozeruvu/utils/SoundManager.h"

using namespace apptest;
using flumora::Application;

namespace {

// Player 1 with match mode open at `matchIndex`, and mirror match open at `mirrorIndex` when that
// is not negative.
QVariantMap matchProfile(int matchIndex, int mirrorIndex = -1, bool mirrorAward = false)
{
    // Starting from the empty form leaves the fields not set below at the values of a new player.
    QVariantMap form = flumora::GameStateModel::getEmptyForm();
    form["matchLevelIndex"] = matchIndex;
    form["mirrorLevelIndex"] = mirrorIndex;
    // Slot 1 follows the mirror index and slot 2 takes `mirrorAward`: `matchProfile(7)` gives
    // true, false, false, false with a mirror index of -1, while `matchProfile(3, 49)` gives true,
    // true, false, false, so the award in slot 2 is still to be won.
    form["awards"] = QVariantList{true, mirrorIndex >= 0, mirrorAward, false};
    return QVariantMap{{"gameProfiles", QVariantMap{{"Player 1", form}}}, {"activeProfile", "Player 1"}};
}

} // namespace

// Drives a series through the real menus and event flow. A test stores a profile before
// `launch()`, enters with `startMatch()`, then alternates `winMatchLevel()` and
// `waitForMatchStart()`; those two share `m_wonModel`, which tells the level just won from the one
// that follows it.
class ApplicationMatch : public ApplicationHarness {
protected:
    void SetUp() override
    {
        ApplicationHarness::SetUp();
        useLevels(turnOneLevels(3, 100));
    }
    void startMatch(const QString& label = QStringLiteral("match mode"))
    {
        ASSERT_TRUE(pressMenu("start game"));
        ASSERT_TRUE(pressMenu(label));
        ASSERT_TRUE(waitForMatchStart());
    }
    // The won model stays in place for a while after a win, so a started model alone does not
    // prove that the next level has begun. Before the first win `lock()` gives null, and the first
    // started model is accepted.
    bool waitForMatchStart()
    {
        return advanceUntil([&] {
            const auto& model = app().matchModel();
            return model && model->isStarted && model != m_wonModel.lock();
        });
    }
    // The match controller reports the win a finishing move would.
    void winMatchLevel()
    {
        // Taken before the dispatch, since the handlers run inside it and the win must be tied to
        // the model that was current beforehand.
        m_wonModel = app().matchModel();
        flumora::GameEvent win(flumora::GameEvent::LEVEL_WIN);
        app().matchController()->dispatchEvent(win);
    }
    // Scans the layer afresh at every call, so an empty result means that no pop-up is on the
    // layer at that moment.
    std::vector<std::shared_ptr<flumora::ScoreBlurb>> blurbs() const
    {
        std::vector<std::shared_ptr<flumora::ScoreBlurb>> found;
        for (const auto& child : app().staticUiLayer()->children())
            if (auto blurb = std::dynamic_pointer_cast<flumora::ScoreBlurb>(child))
                found.push_back(blurb);
        return found;
    }
    // Reads the stored record, not the live state model, so a test can tell a saved index from one
    // merely counted up. A key that is absent reads as 0.
    int storedInt(const char* key) { return storedProgress().value(key).toInt(); }

    // Weak, so the fixture does not keep a finished level alive. Once the model is freed `lock()`
    // gives null, which still differs from the next live model, and a new model at a reused
    // address cannot be mistaken for the old one.
    std::weak_ptr<flumora::LevelModel> m_wonModel;
};

TEST_F(ApplicationMatch, AFirstSeriesGreetsThePlayerThenEachWinLeadsToTheNextLevel)
{
    storeRecord("profiles", matchProfile(0));
    launch();
    startMatch();
    EXPECT_EQ(app().matchView()->parent(), app().gameLayer().get());
    EXPECT_TRUE(app().gameUIOverlay()->isMatch());
    EXPECT_TRUE(bannerShows("Match Mode", "Ready, set, go!"));
    EXPECT_TRUE(blurbs().empty()) << "no pop-up before the first level";
    EXPECT_FALSE(app().matchView()->preview()->mirrorMode());
    EXPECT_FALSE(flumora::MatchController::areModelsIdentical(*app().matchModel(), *app().matchController()->getGoalModel()))
        << "the goal differs from the grid the player starts with";

    winMatchLevel();
    EXPECT_TRUE(bannerShows("NICE JOB!", "Get ready for level 2"));
    winMatchLevel(); // a second finishing move before the grid has gone counts for nothing
    ASSERT_TRUE(advanceUntil([&] { return app().matchModel() != m_wonModel.lock(); }));

    // One step on from 0 although the win was reported twice; counting both would give 2 here and
    // a score of 400 below.
    EXPECT_EQ(app().campaignStateModel()->matchLevelIndex, 1);
    EXPECT_EQ(storedInt("matchLevelIndex"), 1) << "stored after every won level";
    const auto* bonus = vozevozeruvu::SoundManager::getInstance().lastSound();
    EXPECT_TRUE(bonus == &flumora::AssetLibrary::BonusOneSound || bonus == &flumora::AssetLibrary::BonusTwoSound);
    ASSERT_EQ(blurbs().size(), 1u);
    EXPECT_EQ(blurbs()[0]->points(), 200);
    EXPECT_EQ(blurbs()[0]->x(), 730);
    EXPECT_EQ(blurbs()[0]->y(), 570);
    EXPECT_EQ(app().campaignStateModel()->score(), 200);
    advance(1500);
    EXPECT_TRUE(blurbs().empty()) << "the pop-up goes once it has shown";
    ASSERT_TRUE(waitForMatchStart());
    EXPECT_EQ(app().matchSeriesIndex(), 1u);
}

// The stored index decides between greeting and silence: 0 brings the banner in the test above, 7
// does not.
TEST_F(ApplicationMatch, AContinuedSeriesStartsQuietlyAtItsStoredLevel)
{
    storeRecord("profiles", matchProfile(7));
    launch();
    startMatch();
    EXPECT_EQ(app().matchSeriesIndex(), 7u);
    EXPECT_FALSE(app().levelInfo()->bmpTitle()) << "no banner";
    EXPECT_TRUE(blurbs().empty()) << "no pop-up";
}

TEST_F(ApplicationMatch, TheMirrorSeriesTakesOverAndGivesItsAwardOnceAtFifty)
{
    // Indices count from 0, so 49 is the fiftieth level and a single win completes it. The match
    // index of 3 differs on purpose, to show which of the two the series reads.
    storeRecord("profiles", matchProfile(3, 49));
    launch();
    startMatch("mirror match mode");
    EXPECT_EQ(app().matchSeriesIndex(), 49u) << "the mirror index, not the match index";
    EXPECT_TRUE(app().matchView()->preview()->mirrorMode());

    winMatchLevel();
    // The modal may not exist yet, hence the null check first; having a parent means it is on
    // display.
    ASSERT_TRUE(advanceUntil([&] { return flumora::UIManager::getInstance().getModal("awardModal") &&
                                          flumora::UIManager::getInstance().getModal("awardModal")->parent(); }));
    auto award = std::dynamic_pointer_cast<flumora::AwardModal>(flumora::UIManager::getInstance().getModal("awardModal"));
    ASSERT_TRUE(award);
    EXPECT_TRUE(award->message().contains(flumora::AwardDef::MIRROR_MASTER));
    EXPECT_FALSE(app().levelInfo()->visible()) << "the banner makes way for the award";
    EXPECT_TRUE(app().campaignStateModel()->awards[2]);
    EXPECT_EQ(storedInt("mirrorLevelIndex"), 49) << "stored when the award is dismissed";
    // Ten seconds of game time show that the wait ends with the click and not with a timer.
    advance(10000);
    EXPECT_EQ(app().matchSeriesIndex(), 50u);
    EXPECT_EQ(app().matchModel(), m_wonModel.lock()) << "the next level waits for the dismissal";

    clickOn(*award->getButtonList().at(0));
    EXPECT_FALSE(award->parent());
    EXPECT_EQ(storedInt("mirrorLevelIndex"), 50);
    EXPECT_TRUE(storedProgress().value("awards").toList().value(2).toBool());
    EXPECT_TRUE(app().levelInfo()->visible());
    ASSERT_EQ(blurbs().size(), 1u);
    EXPECT_EQ(blurbs()[0]->points(), 350);
    // The total follows from both indices: 50 mirror levels at 350 and 3 match levels at 200 make
    // 17500 + 600 = 18100.
    EXPECT_EQ(app().campaignStateModel()->score(), 50 * 350 + 3 * 200);
    ASSERT_TRUE(waitForMatchStart());

    // An award already held is not given again.
    shutdownRun();
    storeRecord("profiles", matchProfile(3, 49, true));
    launch();
    startMatch("mirror match mode");
    winMatchLevel();
    // The next model arrives without a click, so no award held the series up this time.
    ASSERT_TRUE(advanceUntil([&] { return app().matchModel() != m_wonModel.lock(); }));
    EXPECT_FALSE(flumora::UIManager::getInstance().getModal("awardModal"));
    EXPECT_EQ(storedInt("mirrorLevelIndex"), 50);
}

// Points a match controller sends are handled as the campaign's, and so never land in the
// campaign result at the stored level index; every level's listening ends with it.
TEST_F(ApplicationMatch, PointsFromTheMatchControllerLeaveTheCampaignResultsAloneAndGoWithTheirLevel)
{
    QVariantMap profiles = matchProfile(2);
    // `toMap()` returns a copy, so the changes to `form` reach the profile through the assignment
    // to `gameProfiles` further down.
    QVariantMap form = profiles["gameProfiles"].toMap()["Player 1"].toMap();
    const QVariantMap won{{"score", 700}, {"moves", 4}, {"time", 9000}, {"trophy", "GoldTrophy"}, {"pipes", 5}};
    form["levelMetrics"] = QVariantList{won, won};
    // Points the index at the second of the two results, where 50 stray points would show as a
    // change from 700.
    form["levelIndex"] = 1;
    profiles["gameProfiles"] = QVariantMap{{"Player 1", form}};
    storeRecord("profiles", profiles);
    launch();
    startMatch();
    const auto metrics = app().campaignStateModel()->getLevelMetrics();
    const int total = app().campaignStateModel()->score();
    ASSERT_EQ(metrics.size(), 2);

    // Kept so that its listeners can still be counted after the application has moved on to the
    // next level's controller.
    const auto first = app().matchController();
    EXPECT_EQ(first->listenerCount(flumora::ScoreEvent::GAIN_SCORE), 1) << "the flow listens for points";
    flumora::ScoreEvent points(flumora::ScoreEvent::GAIN_SCORE, 50);
    first->dispatchEvent(points);
    EXPECT_EQ(app().campaignStateModel()->getLevelMetrics(), metrics);
    EXPECT_EQ(app().campaignStateModel()->score(), total);

    winMatchLevel();
    ASSERT_TRUE(waitForMatchStart());
    EXPECT_EQ(first->listenerCount(flumora::ScoreEvent::GAIN_SCORE), 0) << "the won level's controller is left";
    const auto second = app().matchController();
    ASSERT_NE(second, first);
    // Exactly 1 again: the listening moved over with the level and did not pile up.
    EXPECT_EQ(second->listenerCount(flumora::ScoreEvent::GAIN_SCORE), 1);

    ASSERT_TRUE(pressPause());
    clickOn(*app().pauseMenu()->btnMenu());
    confirmQuestion();
    ASSERT_TRUE(advanceUntil([&] { return app().titleScreen() != nullptr; }));
    // The other way out of a level, quitting instead of winning, has to remove the listeners as
    // well; the event sent below then reaches no one.
    EXPECT_EQ(second->listenerCount(flumora::ScoreEvent::GAIN_SCORE), 0) << "leaving the series stops listening";
    EXPECT_EQ(second->listenerCount(flumora::GameEvent::LEVEL_WIN), 0);
    second->dispatchEvent(points);
    EXPECT_EQ(app().campaignStateModel()->getLevelMetrics(), metrics);
    EXPECT_EQ(storedProgress().value("levelMetrics").toList(), QVariantList({won, won}));
}

TEST_F(ApplicationMatch, PauseHoldsTheMatchAndTheTitleContinuesTheSeriesWhereItStopped)
{
    storeRecord("profiles", matchProfile(4));
    launch();
    startMatch();

    app().NWSetActivated(false);
    EXPECT_FALSE(app().pauseMenu()) << "losing focus does not pause a match";
    app().NWSetActivated(true);

    ASSERT_TRUE(pressPause());
    EXPECT_FALSE(app().pauseMenu()->difficultyAllowed());
    EXPECT_TRUE(app().matchModel()->isPaused);
    // Pausing has two halves, the model's flag and the controller's second timer, and resuming
    // must restore both.
    EXPECT_FALSE(app().matchController()->secondTimer->running());
    clickOn(*app().pauseMenu()->btnResume());
    EXPECT_FALSE(app().pauseMenu());
    EXPECT_FALSE(app().matchModel()->isPaused);
    EXPECT_TRUE(app().matchController()->secondTimer->running());

    winMatchLevel();
    ASSERT_TRUE(advanceUntil([&] { return app().matchModel() != m_wonModel.lock(); }));
    ASSERT_TRUE(waitForMatchStart());
    EXPECT_EQ(storedInt("matchLevelIndex"), 5);

    ASSERT_TRUE(pressPause());
    clickOn(*app().pauseMenu()->btnMenu());
    // The menu button asks before it leaves, so the title comes back after the answer.
    confirmQuestion();
    ASSERT_TRUE(advanceUntil([&] { return app().titleScreen() != nullptr; }));
    EXPECT_FALSE(app().matchController());
    EXPECT_FALSE(app().matchView());
    EXPECT_EQ(app().gameLayer()->numChildren(), 1) << "only the title";
    // Level 5 was begun but not won, so leaving it keeps the index that the win at 4 stored.
    EXPECT_EQ(storedInt("matchLevelIndex"), 5);

    app().NWSetActivated(false);
    EXPECT_FALSE(app().pauseMenu()) << "nothing left to pause on the title";
    app().NWSetActivated(true);

    // Entered again within the same launch, so this also shows that the torn-down controller and
    // view are built anew.
    startMatch();
    EXPECT_EQ(app().matchSeriesIndex(), 5u);
}
