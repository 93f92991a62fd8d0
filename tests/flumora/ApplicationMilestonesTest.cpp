// The campaign's milestones: the match-mode award before level 24, the story pages, the easier
// difficulty after a second failure, the all-platinum award, the end of the campaign with its
// unlocks, final story and champion screen, and replays from the trophy room.
#include "support/ApplicationHarness.h"
#include "flumora/DifficultyLevel.h"
#include "flumora/awards/AwardDef.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/ChampionScreen.h"
#include "flumora/display/StoryScreen.h"
#include "flumora/display/ui/AwardModal.h"
#include "flumora/display/ui/CheckboxControl.h"
#include "flumora/display/ui/InGameDifficultyModal.h"
#include "flumora/display/ui/TrophyRoomModal.h"
#include "flumora/events/UIEvent.h"
#include "support/Screenshot.h"
#include "vozevozeruvu/utils/SoundManager.h"

using namespace apptest;
using flumora::Application;
using flumora::DifficultyLevel;

namespace {
// The tests compare this text whole with notice->message(), blank line included, so a change to
// the wording in the application must be made here as well.
const QString kMatchNotice = "-SECRET UNLOCKED!-\n\nMATCH MODE has been unlocked on the main menu!";
const QString kMirrorNotice = "-SECRET UNLOCKED!-\n\nMIRROR MATCH has been unlocked on the main menu!";
} // namespace

class ApplicationMilestones : public ApplicationHarness {
protected:
    // Looks the model up at each call, so the same expression reads the new run after restart().
    // It dereferences the result unchecked, so launch() has to come first.
    flumora::GameStateModel& campaign() { return *app().campaignStateModel(); }
    // The named dialog while it is on the display.
    std::shared_ptr<flumora::AbstractModalDialog> shown(const QString& name) const
    {
        // The lookup by name is not enough: a dialog still registered but taken off the display
        // has no parent and counts as not shown. An unknown name, or a modal of another type,
        // fails the cast and gives null too.
        auto dialog = std::dynamic_pointer_cast<flumora::AbstractModalDialog>(flumora::UIManager::getInstance().getModal(name));
        return dialog && dialog->parent() ? dialog : nullptr;
    }
    // Answers every unlock notice and award dialog with "Ok" until a story page, the champion
    // screen or a level comes; gives what each said, in order.
    QStringList dismissNotices()
    {
        QStringList said;
        // The level model on entry is the mark for "a level comes": the loop ends once
        // levelModel() differs from it, which includes the model going away.
        const auto before = app().levelModel();
        // The condition acts as well as tests: each pass answers at most one dialog, then looks
        // whether the end has been reached. The result of advanceUntil is dropped, so a wait that
        // fails shows up in the returned list or in the caller's next check.
        advanceUntil([&] {
            if (auto notice = std::dynamic_pointer_cast<flumora::QuestionModal>(shown("notifyModal"))) {
                said << notice->message();
                clickOn(*notice->getButtonList().at(0));
            } else if (auto award = std::dynamic_pointer_cast<flumora::AwardModal>(shown("awardModal"))) {
                // The award's name is the second line of the message, less its closing tag. A
                // message such as "a\nLIGHT WATER</font>\nb" gives "LIGHT WATER".
                said << award->message().section('\n', 1, 1).remove("</font>");
                clickOn(*award->getButtonList().at(0));
            }
            return app().storyScreen() || app().championScreen() || app().levelModel() != before;
        });
        return said;
    }
    bool waitForStory(int page)
    {
        // The screen is tested before its index is read, since there may be no story screen yet
        // when the wait begins.
        return advanceUntil([&] { return app().storyScreen() && app().storyScreen()->curScreenIndex() == page; });
    }
    // Read from the store, not from the running campaign; the positions are those of
    // campaign().awards. With nothing stored the list is empty, and value(i).toBool() then gives
    // false.
    QVariantList storedAwards() { return storedProgress().value("awards").toList(); }
};

TEST_F(ApplicationMilestones, MatchModeOpensBeforeLevel24AndAStoryPageComesBefore25)
{
    // Indexes count from 0, so 27 levels run from 0 to 26. Level 25 therefore exists and is not
    // the last, which keeps the end of the campaign out of this test.
    useLevels(turnOneLevels(27, 100));
    storeProgressAt(23);
    launch();
    continueGame();
    ASSERT_EQ(campaign().levelIndex(), 23u);
    // Winning level 23 is what leads to level 24, so the award and the notice fall between this
    // summary and the next level start.
    ASSERT_TRUE(winAndChoose("GoldTrophy", 900, "play next level"));

    // The comparison covers order as well as content: the award dialog first, then the notice
    // about match mode.
    EXPECT_EQ(dismissNotices(), QStringList({"LIGHT WATER", kMatchNotice}));
    ASSERT_TRUE(waitForLevelStart());
    EXPECT_EQ(app().levelModel()->index, 24u);
    EXPECT_TRUE(campaign().awards[0]);
    EXPECT_EQ(campaign().matchLevelIndex, 0);
    EXPECT_FALSE(storedAwards().value(0).toBool()) << "stored by the next save, not before";

    // This second win brings the save that the check above was waiting for, so the award can be
    // read from the store once the page is up.
    ASSERT_TRUE(winAndChoose("GoldTrophy", 900, "play next level"));
    ASSERT_TRUE(waitForStory(1));
    EXPECT_TRUE(storedAwards().value(0).toBool());
    EXPECT_EQ(storedProgress().value("matchLevelIndex").toInt(), 0);
    EXPECT_FALSE(shown("awardModal")) << "the award came once";
    // The page knows which level it precedes; the final story, which has none after it, holds null
    // here.
    EXPECT_EQ(app().storyScreen()->nextLevelDef->index, 25u);
    EXPECT_EQ(flumora::UIManager::getInstance().getModal("storyScreen"), app().storyScreen());
    EXPECT_TRUE(app().isStoryShowing());
    EXPECT_TRUE(vozevozeruvu::SoundManager::getInstance().isFadingMusic());

    // Losing focus over the page mutes it and opens no pause menu; regaining it gives the page its volume.
    app().NWSetActivated(false);
    EXPECT_FALSE(app().pauseMenu());
    app().NWSetActivated(true);
    // The bridge's lines add up over the run, so a count of exactly one shows that the volume was
    // reset when focus came back and at no other moment so far.
    EXPECT_EQ(bridge().lines.filter("story.resetvolume:").size(), 1);

    ASSERT_TRUE(waitForLevelStart());
    EXPECT_EQ(app().levelModel()->index, 25u);
    EXPECT_FALSE(app().isStoryShowing());
    // The old page must be gone before the leak below, or waitForStory(1) could be met by it and
    // prove nothing about a new one.
    EXPECT_FALSE(app().storyScreen());

    // The page shows again on every start of its level: the repeat after a leak, a retry.
    reportLeak();
    ASSERT_TRUE(waitForStory(1));
    ASSERT_TRUE(waitForLevelStart());
    ASSERT_TRUE(winAndChoose("GoldTrophy", 900, "retry level"));
    ASSERT_TRUE(waitForStory(1));
    ASSERT_TRUE(waitForLevelStart());
    EXPECT_EQ(app().levelModel()->index, 25u);
}

TEST_F(ApplicationMilestones, TheSecondFailureOffersTheEasyDifficulty)
{
    // Play starts at level 1 and ends with an advance to level 2. With fewer than three levels
    // that advance would be the end of the campaign instead.
    useLevels(turnOneLevels(3, 100));
    struct Case {
        const char* name;
        QString difficulty;
        bool ticked;     // "Only for this level"
        bool yes;        // the answer, when the offer comes
        bool offered;
        // playedOn is the difficulty of the level that starts after the second failure, stored is
        // what goes to the store, and afterAdvance is what the campaign uses for the following
        // level.
        QString playedOn, stored, afterAdvance;
    };
    // In the first row the box is ticked, so the level is replayed on EASY while MEDIUM stays the
    // stored difficulty and returns at the advance. In the second it is not ticked, so HARD gives
    // way to EASY in all three places. The last row has no offer, so its answer is not read.
    const Case cases[] = {
        {"medium, yes for this level", DifficultyLevel::MEDIUM, true, true, true, DifficultyLevel::EASY,
         DifficultyLevel::MEDIUM, DifficultyLevel::MEDIUM},
        {"hard, yes for good", DifficultyLevel::HARD, false, true, true, DifficultyLevel::EASY, DifficultyLevel::EASY,
         DifficultyLevel::EASY},
        {"hard, no", DifficultyLevel::HARD, false, false, true, DifficultyLevel::HARD, DifficultyLevel::HARD,
         DifficultyLevel::HARD},
        {"easy: never offered", DifficultyLevel::EASY, false, true, false, DifficultyLevel::EASY, DifficultyLevel::EASY,
         DifficultyLevel::EASY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a store of its own, or the progress and difficulty saved by the case
        // before would be what continueGame() picks up.
        removeStore();
        // Both difficulty entries start equal, so a difference between them later comes from the
        // answer given to the offer.
        storeProgressAt(1, "SilverTrophy", {{"difficultyLevel", c.difficulty}, {"savableDifficulty", c.difficulty}});
        launch();
        continueGame();
        reportLeak();
        ASSERT_TRUE(waitForLevelStart());
        EXPECT_FALSE(shown("difficultyChange")) << "not after the first failure";

        reportLeak();
        if (c.offered) {
            ASSERT_TRUE(advanceUntil([&] { return shown("difficultyChange") != nullptr; }));
            auto offer = std::dynamic_pointer_cast<flumora::InGameDifficultyModal>(shown("difficultyChange"));
            ASSERT_TRUE(offer);
            app().NWSetActivated(false);
            EXPECT_FALSE(app().pauseMenu()) << "the failed level behind the offer has nothing to pause";
            app().NWSetActivated(true);
            // The box has to be ticked before the answer, because the answer closes the dialog and
            // is what applies the choice.
            if (c.ticked)
                clickOn(*offer->levelOnlyCheckbox());
            // Button 0 accepts the easier difficulty and button 1 declines it.
            clickOn(*offer->getButtonList().at(c.yes ? 0 : 1));
            EXPECT_FALSE(offer->parent());
        }
        ASSERT_TRUE(waitForLevelStart());
        EXPECT_EQ(app().levelModel()->getDifficultyLevel(), c.playedOn);
        EXPECT_EQ(campaign().savableDifficulty, c.stored);

        // Together with the checks above this pins the offer to the second failure alone: not at
        // one, shown at two, not again at three, even when the answer was no.
        reportLeak();
        ASSERT_TRUE(waitForLevelStart());
        EXPECT_FALSE(shown("difficultyChange")) << "not after the third failure";

        ASSERT_TRUE(winAndChoose("GoldTrophy", 900, "play next level"));
        ASSERT_TRUE(waitForLevelStart());
        // The advance is where a switch for one level ends: the first row goes from EASY back to
        // MEDIUM here, while the switch for good stays on EASY.
        EXPECT_EQ(campaign().difficultyLevel, c.afterAdvance);
        EXPECT_EQ(storedProgress().value("difficultyLevel").toString(), c.stored);
        shutdownRun();
    }
}

TEST_F(ApplicationMilestones, LevelsOfTheDayHaveNoStoryAndNoDifficultyOffer)
{
    useLevels(turnOneLevels(3, 100));
    Application::setRemoteLevelAddress("file:///no/server"); // straight to the fallback levels
    launch();
    titleAction("playLotd");
    ASSERT_TRUE(waitForLevelStart());
    EXPECT_TRUE(app().isPlayingLotd());
    EXPECT_EQ(app().lotdStateModel()->levelIndex(), 0u);
    EXPECT_FALSE(app().storyScreen()) << "no story before the first level of the day";
    reportLeak();
    ASSERT_TRUE(waitForLevelStart());
    // This is the second failure on the same level, the one that brings the offer in the campaign.
    reportLeak();
    ASSERT_TRUE(waitForLevelStart());
    EXPECT_FALSE(shown("difficultyChange"));
    // The address is set through a static function and would outlast this test, so it is cleared
    // for the ones that follow.
    Application::setRemoteLevelAddress(QString());
}

TEST_F(ApplicationMilestones, TheLastPlatinumTrophyIsAwardedBeforeTheSummaryAndTheCampaignEndsWithTheChampion)
{
    useLevels(turnOneLevels(2, 100));
    // Level 0 already holds platinum and level 1 is the last one open, so a single platinum win
    // completes the set and ends the campaign.
    storeProgressAt(1, "PlatinumTrophy", {{"difficultyLevel", DifficultyLevel::HARD}});
    launch();
    continueGame();
    reportWin("PlatinumTrophy", 1500);
    ASSERT_TRUE(advanceUntil([&] { return shown("awardModal") != nullptr; }));
    EXPECT_FALSE(app().summaryScreen()->visible()) << "the summary waits for the award";
    EXPECT_TRUE(campaign().awards[3]);
    clickOn(*shown("awardModal")->getButtonList().at(0));
    // No time is advanced between the click and this check: closing the award is itself what shows
    // the summary.
    EXPECT_TRUE(app().summaryScreen()->visible());
    ASSERT_TRUE(pressSummary("play next level"));

    // The list runs up to the final story. Here the all-platinum award came at the win, so it must
    // not appear a second time among the notices.
    EXPECT_EQ(dismissNotices(), QStringList({kMirrorNotice, "ZON CHAMP"})) << "ULTRAZONER was given already";
    // Two levels have indexes 0 and 1, so 2 means that none is left to play.
    EXPECT_EQ(storedProgress().value("levelIndex").toInt(), 2) << "stored past the end";
    ASSERT_TRUE(waitForStory(3));
    EXPECT_FALSE(app().storyScreen()->nextLevelDef);
    // The skip is tried again on each pass because the page's skip button need not be showing at
    // first, and the champion screen comes after the story.
    ASSERT_TRUE(advanceUntil([&] {
        skipStoryIfShown();
        return app().championScreen() != nullptr;
    }));
    EXPECT_EQ(app().championScreen()->parent(), app().gameLayer().get());
    // Compares addresses: the track playing must be this very asset, not one that is equal to it.
    EXPECT_EQ(vozevozeruvu::SoundManager::getInstance().currentMusic(), &flumora::AssetLibrary::IstanbulMusic);
    EXPECT_FALSE(app().isStoryShowing());

    // "quit" stores what the end opened.
    flumora::UIEvent quit(flumora::UIEvent::BUTTON_SELECT, false, false, "quit");
    app().championScreen()->dispatchEvent(quit);
    EXPECT_EQ(bridge().exitAppCalls, 1);
    // Position 1 is ZON CHAMP, from finishing the campaign, and position 3 is ULTRAZONER, from the
    // platinum set. Position 0 stays false because this short campaign does not reach the
    // match-mode award.
    EXPECT_EQ(storedAwards(), QVariantList({false, true, false, true}));
    EXPECT_EQ(storedProgress().value("mirrorLevelIndex").toInt(), 0);
}

TEST_F(ApplicationMilestones, AFirstCompletionShowsItsNoticesInOrderAndTheChampionLeadsToTheTitle)
{
    // Both levels platinum; the last one is replayed for gold, so the platinum comes back at the
    // advance and its award comes with the end of the campaign.
    useLevels(turnOneLevels(2, 100));
    // Two platinum results are stored, but the index is put back to 1. With a result for every
    // level it is the stored index that decides where play resumes, here on the last level.
    storeProgressAt(2, "PlatinumTrophy", {{"levelIndex", 1}});
    launch();
    continueGame();
    ASSERT_EQ(campaign().levelIndex(), 1u);
    ASSERT_TRUE(winAndChoose("GoldTrophy", 900, "play next level"));
    // ULTRAZONER comes last: the win itself was gold, so the set is complete only after the
    // advance has put the held platinum back.
    EXPECT_EQ(dismissNotices(), QStringList({kMirrorNotice, "ZON CHAMP", "ULTRAZONER"}));
    ASSERT_TRUE(waitForStory(3));
    ASSERT_TRUE(advanceUntil([&] {
        skipStoryIfShown();
        return app().championScreen() != nullptr;
    }));

    const auto champion = app().championScreen();
    clickOn(*champion->btnMenu());
    ASSERT_TRUE(app().titleScreen());
    EXPECT_FALSE(app().levelController()) << "the finished level is torn down";
    // The title is up at once, while the champion screen stays on the display until its fade is
    // over; hence the time between the two checks.
    advance(1500);
    EXPECT_FALSE(champion->parent()) << "gone once it has faded";
    app().NWSetActivated(false);
    EXPECT_FALSE(app().pauseMenu());
    app().NWSetActivated(true);

    continueGame();
    EXPECT_EQ(app().levelModel()->index, 0u) << "the title's continue starts from the first level";
}

TEST_F(ApplicationMilestones, TheEndOfTheCampaignIsStoredAsSoonAsItComes)
{
    useLevels(turnOneLevels(2, 100));
    storeProgressAt(1, "PlatinumTrophy", {{"difficultyLevel", DifficultyLevel::HARD}});
    launch();
    continueGame();
    reportWin("PlatinumTrophy", 1500);
    ASSERT_TRUE(advanceUntil([&] { return shown("awardModal") != nullptr; })); // ULTRAZONER, before the summary
    clickOn(*shown("awardModal")->getButtonList().at(0));
    ASSERT_TRUE(pressSummary("play next level"));
    // The first notice is on the display and has not been answered, so what the store holds now
    // was written before the player did anything more.
    ASSERT_TRUE(advanceUntil([&] { return shown("notifyModal") != nullptr; }));
    EXPECT_EQ(storedAwards(), QVariantList({false, true, false, true}));
    EXPECT_EQ(storedProgress().value("mirrorLevelIndex").toInt(), 0);
    EXPECT_EQ(storedProgress().value("levelIndex").toInt(), 2) << "stored past the end";

    restart(); // as after a crash or a kill: nothing more was saved
    EXPECT_TRUE(app().isMirrorModeUnlocked());
    EXPECT_TRUE(campaign().awards[3]);
}

TEST_F(ApplicationMilestones, ALaterCompletionGoesStraightToTheFinalStory)
{
    useLevels(turnOneLevels(2, 100));
    // The award for finishing and a mirror index are already there, which marks the campaign as
    // completed before. Silver results keep the platinum award out of the way.
    storeProgressAt(1, "SilverTrophy", {{"awards", QVariantList{true, true, false, false}}, {"mirrorLevelIndex", 4}});
    launch();
    continueGame();
    ASSERT_TRUE(winAndChoose("SilverTrophy", 900, "play next level"));
    // An empty list means the wait went straight to the story page, with no dialog to answer in
    // between.
    EXPECT_EQ(dismissNotices(), QStringList());
    ASSERT_TRUE(waitForStory(3));
    EXPECT_EQ(campaign().mirrorLevelIndex, 4) << "the mirror series keeps its place";
}

TEST_F(ApplicationMilestones, TheChampionScreenHasNothingToPauseAndGoesWithTheWayBackToTheTitle)
{
    useLevels(turnOneLevels(2, 100));
    storeProgressAt(1, "SilverTrophy", {{"awards", QVariantList{true, true, false, false}}, {"mirrorLevelIndex", 4}});
    launch();
    // Ends the campaign from whichever level is current, so the caller must first have started the
    // last one. An ASSERT returns from the function it stands in, which is why the lambda returns
    // nothing.
    auto reachChampion = [&] {
        ASSERT_TRUE(winAndChoose("SilverTrophy", 900, "play next level"));
        ASSERT_TRUE(advanceUntil([&] {
            skipStoryIfShown();
            return app().championScreen() != nullptr;
        }));
    };
    continueGame();
    reachChampion();
    app().NWSetActivated(false);
    EXPECT_FALSE(app().pauseMenu()) << "the campaign is over: no level to pause";
    app().NWSetActivated(true);

    // Every way back to the title takes the champion screen with it.
    const auto champion = app().championScreen();
    app().returnMainMenu();
    advance(1500);
    EXPECT_FALSE(app().championScreen());
    EXPECT_FALSE(champion->parent());

    // Level 1 is the last of the two, so winning this replay ends the campaign a second time.
    chooseInTrophyRoom(1, DifficultyLevel::MEDIUM);
    reachChampion(); // the next end of the campaign has a champion screen of its own
    EXPECT_NE(app().championScreen(), champion);
}

TEST_F(ApplicationMilestones, TheTrophyRoomReplaysAnOpenLevelOnTheChosenDifficulty)
{
    useLevels(turnOneLevels(27, 100));
    // Results are stored for levels 0 to 24, which makes 25 the next level to play and still open,
    // and 26 the first locked one.
    storeProgressAt(25, "SilverTrophy", {{"difficultyLevel", DifficultyLevel::EASY}});
    launch();
    // Empty parameters stand for leaving the room with "done"; otherwise the level and difficulty
    // travel in the event. Either way the room must be closed by the time dispatchEvent returns.
    auto choose = [&](QVariantMap params) {
        titleAction("trophyRoom");
        ASSERT_TRUE(app().trophyRoom());
        EXPECT_EQ(shown("trophyRoom"), app().trophyRoom());
        flumora::UIEvent chosen(flumora::UIEvent::BUTTON_SELECT, false, false,
                                params.isEmpty() ? "done" : "levelSelect");
        if (!params.isEmpty())
            chosen.params = params;
        // Kept in a variable because the application lets go of the room during the event, and the
        // last check still has to ask it for its parent.
        const auto room = app().trophyRoom();
        room->dispatchEvent(chosen);
        EXPECT_FALSE(app().trophyRoom());
        EXPECT_FALSE(room->parent());
    };

    choose({});
    choose({{"index", 26}, {"difficulty", DifficultyLevel::HARD}}); // locked: beyond the next level to play
    // Level 3 is open, so it is the unknown difficulty name alone that must stop this choice.
    choose({{"index", 3}, {"difficulty", "impossibleCampaign"}});
    // A level that started late would be missed by checking at once, so time passes first.
    advance(2000);
    ASSERT_TRUE(app().titleScreen()) << "the title stays";
    EXPECT_FALSE(app().levelModel());

    // Level 24 with 25 results: no match-mode award, no story page; the earlier result is held.
    choose({{"index", 24}, {"difficulty", DifficultyLevel::HARD}});
    ASSERT_TRUE(waitForLevelStart());
    EXPECT_FALSE(shown("awardModal"));
    EXPECT_FALSE(app().storyScreen());
    EXPECT_EQ(app().levelModel()->index, 24u);
    EXPECT_EQ(app().levelModel()->getDifficultyLevel(), DifficultyLevel::HARD);
    EXPECT_EQ(app().levelState(), Application::LEVELSTATE_RETRYING);
    ASSERT_TRUE(campaign().retryMetric());
    EXPECT_EQ(campaign().retryMetric()->value("trophy").toString(), "SilverTrophy");
    // The replay must not move the player's place: with level 24 in play, the index to be stored
    // stays at 25.
    EXPECT_FALSE(app().isIndexSavable());
    EXPECT_EQ(campaign().savableLevelIndex, 25u);

    // A replay of level 25 shows its story page first.
    ASSERT_TRUE(pressPause());
    clickOn(*app().pauseMenu()->btnMenu());
    confirmQuestion();
    // Level 25 has no result yet but is the next one to play, so the room opens it as well.
    choose({{"index", 25}, {"difficulty", DifficultyLevel::MEDIUM}});
    ASSERT_TRUE(waitForStory(1));
    ASSERT_TRUE(waitForLevelStart());
    EXPECT_EQ(app().levelModel()->index, 25u);
}

// Pictures of the trophy room, a story page, the champion screen and a mirror match level as the
// application shows them, for a person to look at.
TEST_F(ApplicationMilestones, Screenshots)
{
    useLevels(turnOneLevels(2, 100));
    // The awards and the mirror index are stored beforehand so that no notice stands between the
    // win and the story page; waitForStory answers none. The mirror index also makes mirror match
    // available in the menu further down.
    storeProgressAt(1, "GoldTrophy", {{"awards", QVariantList{true, true, false, false}}, {"mirrorLevelIndex", 3}});
    launch();
    titleAction("trophyRoom");
    advance(1500);
    // The check covers just that a picture was saved; what it shows is left to the person looking.
    EXPECT_FALSE(testsupport::Screenshot::save(stage(), "app_trophy_room").isEmpty());
    flumora::UIEvent done(flumora::UIEvent::BUTTON_SELECT, false, false, "done");
    app().trophyRoom()->dispatchEvent(done);

    continueGame();
    ASSERT_TRUE(winAndChoose("GoldTrophy", 900, "play next level"));
    ASSERT_TRUE(waitForStory(3));
    ASSERT_TRUE(advanceUntil([&] { return app().storyScreen()->btnSkip()->visible(); }));
    advance(3000);
    EXPECT_FALSE(testsupport::Screenshot::save(stage(), "app_story").isEmpty());
    ASSERT_TRUE(advanceUntil([&] {
        skipStoryIfShown();
        return app().championScreen() != nullptr;
    }));
    advance(9000);
    EXPECT_FALSE(testsupport::Screenshot::save(stage(), "app_champion").isEmpty());

    clickOn(*app().championScreen()->btnMenu());
    ASSERT_TRUE(pressMenu("start game"));
    ASSERT_TRUE(pressMenu("mirror match mode"));
    // The model exists before the match has begun, so both are waited for, in this order.
    ASSERT_TRUE(advanceUntil([&] { return app().matchModel() && app().matchModel()->isStarted; }));
    advance(1000);
    EXPECT_FALSE(testsupport::Screenshot::save(stage(), "app_mirror_match").isEmpty());
}
