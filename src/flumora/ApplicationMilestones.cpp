// The milestones between levels: the match-mode award, the story pages, the easier difficulty after a
// second failure, the all-platinum award, the end of the campaign with the champion screen, and the
// trophy room's replays.
#include "flumora/Application.h"
#include "flumora/ApplicationInternal.h"
#include "flumora/Config.h"
#include "flumora/Profiles.h"
#include "flumora/ProgressKeeper.h"
#include "flumora/GameStateModel.h"
#include "flumora/DifficultyLevel.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/GameUIOverlay.h"
#include "flumora/display/LevelInfoScreen.h"
#include "flumora/display/LevelView.h"
#include "flumora/display/SummaryScreen.h"
#include "flumora/display/TitleScreen.h"
#include "flumora/display/backgrounds/BackgroundLayer.h"
#include "flumora/events/UIEvent.h"
#include "flumora/level/LevelController.h"
#include "flumora/level/LevelModel.h"
#include "flumora/ui/UIManager.h"
#include "flumora/utils/MetricCalculator.h"
#include "runtime/Stage.h"
#include "runtime/Tween.h"
#include "vozevozeruvu/bridge/NWBridge.h"
#include "vozevozeruvu/utils/EventLatch.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include "flumora/awards/AwardDef.h"
#include "flumora/display/ChampionScreen.h"
#include "flumora/display/StoryScreen.h"
#include "flumora/display/ui/AbstractModalDialog.h"
#include "flumora/display/ui/AwardModal.h"
#include "flumora/display/ui/InGameDifficultyModal.h"
#include "flumora/display/ui/QuestionModal.h"
#include "flumora/display/ui/TrophyRoomModal.h"

namespace flumora {

namespace {
using vozevozeruvu::EventLatch;
using vozevozeruvu::SoundManager;
using namespace appshared;

const QString kNotifyModal = QStringLiteral("notifyModal");
const QString kAwardModal = QStringLiteral("awardModal");
const QString kStoryScreen = QStringLiteral("storyScreen");
const QString kTrophyRoom = QStringLiteral("trophyRoom");
const QString kDifficultyChange = QStringLiteral("difficultyChange");
constexpr int kLightWater = 0, kZonChamp = 1, kUltrazoner = 3;
constexpr unsigned kMatchAwardLevel = 24; // the level before which match mode opens
constexpr double kStoryMusicFade = 2.4;
constexpr double kTrophyRoomLift = 40;
} // namespace

// True means that a dialog or a story page now stands before the level and that closing it leads
// on to the level, so the caller must not start it as well. False means nothing was shown.
bool Application::milestoneBeforeLevel(const LevelDef& level, bool notifyAllowed)
{
    GameStateModel& model = *m_gameStateModel;
    // Both numbers must be 24: the campaign stands at index 24 and holds exactly 24 results.
    // Reaching that index with only 23 results gives no award.
    if (notifyAllowed && m_gameStateModel == m_campaignStateModel && model.levelIndex() == kMatchAwardLevel &&
        ProgressKeeper::resultCount(model) == kMatchAwardLevel && !model.awards.value(kLightWater)) {
        // Set before the dialog opens, so that coming through here again for the same level finds
        // the award given and goes on to the story check.
        model.awards[kLightWater] = true;
        model.matchLevelIndex = 0;
        model.updateTotalScore();
        // The level is captured by value because the answer comes long after this call, when the
        // caller's object may be gone. The chain runs from the award dialog to the unlock notice,
        // and from there to playLevel.
        notifyAward(AwardDef(AwardDef::LIGHT_WATER), [this, level] {
            notifyUnlock(QStringLiteral("MATCH MODE has been unlocked on the main menu!"), level);
        });
        return true;
    }
    // Shown on every start of its level: a retry and a replay from the trophy room too.
    const int page = StoryScreen::getScreenIndexForLevel(int(model.levelIndex()));
    // A page of -1 means that no story belongs to this level.
    if (page != -1 && !isPlayingLotd()) {
        showStory(page, level);
        return true;
    }
    return false;
}

// Offers the easier difficulty on exactly the second failure; a count of 1 or 3 passes by, so the
// player is not asked after every loss. True means that the dialog's answer will repeat the level,
// and the caller must not do so itself.
bool Application::milestoneAfterFailure()
{
    if (m_failCount != 2 || m_gameStateModel != m_campaignStateModel ||
        m_gameStateModel->difficultyLevel == DifficultyLevel::EASY)
        return false;
    checkDifficultyChange();
    return true;
}

// Whatever the answer, the level is repeated; only "yes" lowers the difficulty first. On EASY
// there is nothing lower to offer, so the repeat comes at once.
void Application::checkDifficultyChange()
{
    if (m_gameStateModel->difficultyLevel == DifficultyLevel::EASY) {
        repeatLevel();
        return;
    }
    auto dialog = InGameDifficultyModal::create();
    // Held weakly because the callback is stored in a listener on this same dialog. The lock still
    // succeeds when the answer arrives: showMilestoneModal holds the dialog until the callback has
    // returned, although it has been shut down by then.
    std::weak_ptr<InGameDifficultyModal> weakDialog = dialog;
    showMilestoneModal(dialog, kDifficultyChange, [this, weakDialog](const QString& action) {
        auto answered = weakDialog.lock();
        if (action == InGameDifficultyModal::YES)
            m_progress->useEasier(answered && answered->isLevelOnly());
        repeatLevel();
    });
}

void Application::useEasyForThisLevel()
{
    m_progress->useEasier(true);
}

// Puts the all-platinum award in front of the summary. On true the summary has been hidden and
// showSummary runs when the award is dismissed; on false nothing was touched and the caller
// carries on.
bool Application::milestoneBeforeSummary(const std::function<void()>& showSummary)
{
    GameStateModel& campaign = *m_campaignStateModel;
    if (m_gameStateModel != m_campaignStateModel || campaign.awards.value(kUltrazoner) ||
        !areAllTrophiesUnlockedPlatinum())
        return false;
    // Set before the dialog, so that the next summary does not bring the award up again.
    campaign.awards[kUltrazoner] = true;
    m_summaryScreen->setVisible(false);
    notifyAward(AwardDef(AwardDef::ULTRAZON), showSummary);
    return true;
}

bool Application::areAllTrophiesUnlockedPlatinum() const
{
    // Without this test an empty collection would pass the loop untouched and count as all
    // platinum.
    if (m_levelCollection.isEmpty())
        return false;
    for (qsizetype i = 0; i < m_levelCollection.size(); ++i) {
        const auto metric = ProgressKeeper::resultAt(*m_campaignStateModel, unsigned(i));
        // A level without a result counts against the player just as a lesser trophy does.
        if (!metric || metric->value(QStringLiteral("trophy")).toString() != MetricCalculator::PLATINUM_TROPHY)
            return false;
    }
    return true;
}

// Closes a collection after its last level. Outside the campaign it only resets the progress,
// shows a message and returns to the menu. In the campaign it grants what is due, saves, and then
// queues the dialogs that lead to the final story.
void Application::finishCollection(bool allPlatinum)
{
    GameStateModel& model = *m_gameStateModel;
    if (m_gameStateModel != m_campaignStateModel) {
        m_progress->endOfCollection();
        showStatusMsg(QStringLiteral("Check back soon for new levels of the day!"));
        returnMainMenu();
        return;
    }
    // Both answers are taken before the flags are set below. Read afterwards they would be false,
    // and no dialog would appear.
    const bool firstCompletion = !model.awards.value(kZonChamp);
    const bool ultra = allPlatinum && !model.awards.value(kUltrazoner);
    if (firstCompletion) {
        model.awards[kZonChamp] = true;
        model.mirrorLevelIndex = 0;
        model.updateTotalScore();
    }
    if (ultra)
        model.awards[kUltrazoner] = true;
    // Stored at once: a crash or a kill before the next save would lose the whole campaign's
    // completion. The store keeps the index past the end; the title's continue starts at level 0.
    saveGame();
    m_progress->endOfCollection();

    // The dialogs are chained from the last one backwards, each holding what follows it. A first
    // completion with all platinum runs: mirror match notice, champion award, platinum award,
    // final story. Without platinum the third step drops out, and a later completion with nothing
    // new goes straight to the story.
    auto finalStory = [this] { showFinalStory(); };
    const AwardDef ultrazoner(AwardDef::ULTRAZON);
    if (firstCompletion) {
        std::function<void()> afterChamp = finalStory;
        if (ultra)
            afterChamp = [this, ultrazoner, finalStory] { notifyAward(ultrazoner, finalStory); };
        // No level is passed, because notifyUnlock would start playing it instead of only leading
        // on to the award.
        notifyUnlock(QStringLiteral("MIRROR MATCH has been unlocked on the main menu!"), std::nullopt,
                     AwardDef(AwardDef::CHAMP), afterChamp);
    } else if (ultra) {
        notifyAward(ultrazoner, finalStory);
    } else {
        finalStory();
    }
}

void Application::showFinalStory()
{
    if (isPlayingLotd())
        return;
    // With no level to follow, closing this page leads onStoryClose to the champion screen.
    showStory(StoryScreen::getFinalStoryIndex(), std::nullopt);
}

// Shows one story page over the game and remembers what comes after it: the given level, or the
// champion screen when next is empty.
void Application::showStory(int page, std::optional<LevelDef> next)
{
    // A page still up is taken down first. Overwriting the member alone would leave the old page
    // in the UI manager with no handle to close it.
    closeStory();
    // Made right before it shows: it pictures the screen as it is now.
    m_storyScreen = std::make_shared<StoryScreen>(page, std::move(next));
    m_storyListener = m_storyScreen->listen(StoryScreen::CLOSE, [this](runtime::Event&) { onStoryClose(); });
    UIManager::getInstance().addModal(m_storyScreen, kStoryScreen);
    m_isStoryShowing = true;
    SoundManager::getInstance().fadeOutMusic(kStoryMusicFade);
}

// Runs when the player closes the page, and carries on with what showStory was given.
void Application::onStoryClose()
{
    // Taken out of the member before anything else: the page stays alive while its own event is
    // handled, and what follows may put a new page into the member without this method touching
    // it.
    auto story = std::move(m_storyScreen);
    m_storyScreen.reset();
    if (!story)
        return;
    UIManager::getInstance().removeModal(kStoryScreen);
    m_isStoryShowing = false;
    m_storyListener.reset();
    const std::optional<LevelDef> next = story->nextLevelDef;
    if (next)
        playLevelInternal(*next);
    else
        showWinScreen();
    story->shutdown();
}

// Takes the page down without following its next step, unlike onStoryClose. Calling it with no
// page up is harmless.
void Application::closeStory()
{
    auto story = std::move(m_storyScreen);
    m_storyScreen.reset();
    m_isStoryShowing = false;
    if (!story)
        return;
    UIManager::getInstance().removeModal(kStoryScreen);
    m_storyListener.reset();
    story->shutdown();
}

void Application::showWinScreen()
{
    SoundManager& sound = SoundManager::getInstance();
    sound.stopMusic();
    sound.playMusic(AssetLibrary::IstanbulMusic);
    // The music restarts even when the champion screen is already up, but a second screen is never
    // laid over the first.
    if (m_championScreen)
        return;
    // Clamped before the cast, since a negative score would wrap: -1 would turn into 4294967295
    // with a 32-bit unsigned.
    m_championScreen = std::make_shared<ChampionScreen>(unsigned(std::max(0, m_campaignStateModel->score())));
    m_gameLayer->addChild(m_championScreen);
    m_championListener =
        m_championScreen->listen<UIEvent>(UIEvent::BUTTON_SELECT, [this](UIEvent& e) { onChampionAction(e); });
}

// The member is emptied at once while the screen is still animating away, so showWinScreen can
// build a new one in the meantime.
void Application::closeChampionScreen()
{
    auto champion = std::move(m_championScreen);
    m_championScreen.reset();
    if (!champion)
        return;
    m_championListener.reset();
    std::weak_ptr<ChampionScreen> weakChampion = champion;
    // Set before hide(), so that the end of the animation is caught. If the screen has already
    // gone by then, the callback does nothing.
    EventLatch::create(*champion, UIEvent::HIDE_COMPLETE, [weakChampion] {
        if (auto c = weakChampion.lock()) {
            c->removeFromParent();
            c->shutdown();
        }
    });
    champion->hide();
}

void Application::onChampionAction(UIEvent& event)
{
    // After the first choice the member is empty, so a further press during the hide animation is
    // ignored.
    if (!m_championScreen)
        return;
    closeChampionScreen();
    if (event.action == ChampionScreen::QUIT) {
        SoundManager::getInstance().stopMusic();
        saveGame();
        checkQuit();
    } else {
        // "mainMenu", and anything else the screen may send: never leave the player on it.
        returnMainMenu();
    }
}

void Application::showTrophyRoom()
{
    if (m_trophyRoom)
        return;
    const GameStateModel& campaign = *m_campaignStateModel;
    m_trophyRoom = TrophyRoomModal::create(m_levelCollection, campaign.getLevelMetrics(), campaign.score(), 0,
                                           AwardDef::convertRawArray(campaign.awards));
    UIManager::getInstance().addModal(m_trophyRoom, kTrophyRoom);
    // Lifted from wherever the room stands once the UI manager has it, so this line belongs after
    // addModal.
    m_trophyRoom->setY(m_trophyRoom->y() - kTrophyRoomLift);
    m_trophyRoomListener =
        m_trophyRoom->listen<UIEvent>(UIEvent::BUTTON_SELECT, [this](UIEvent& e) { onTrophyRoomAction(e); });
}

void Application::closeTrophyRoom()
{
    auto room = std::move(m_trophyRoom);
    m_trophyRoom.reset();
    if (!room)
        return;
    UIManager::getInstance().removeModal(kTrophyRoom);
    m_trophyRoomListener.reset();
    room->shutdown();
}

// Any button closes the room. Only an event with params asks for a replay, and its index and
// difficulty are checked before the campaign is touched.
void Application::onTrophyRoomAction(UIEvent& event)
{
    closeTrophyRoom();
    if (!event.params)
        return; // "done": the title stays
    const QVariantMap& params = *event.params;
    // The flag is needed because toUInt gives 0 for a missing or non-numeric value, which would
    // otherwise replay the first level.
    bool indexRead = false;
    const uint index = params.value(QStringLiteral("index")).toUInt(&indexRead);
    const QString difficulty = params.value(QStringLiteral("difficulty")).toString();
    GameStateModel& campaign = *m_campaignStateModel;
    // Only a level the room shows open: one with a result, or the next one to play.
    if (!indexRead || index >= unsigned(m_levelCollection.size()) || index > ProgressKeeper::resultCount(campaign) ||
        !DifficultyLevel::isKnown(difficulty)) {
        log(QStringLiteral("trophy room: no such level to replay"));
        return;
    }
    // The trophy room belongs to the campaign, so that model is made the active one before the
    // replay is set up and doCampaign starts it.
    makeActive(m_campaignStateModel);
    bindOverlayTo(m_campaignStateModel);
    // Played as a replay, its earlier result held, when it has one; the stored index stays.
    m_progress->replay(index, difficulty);
    leaveTitle([this] { doCampaign(); });
}

// Shows a dialog under a name and calls then with the chosen action, once, after the dialog has
// been taken down. Dialogs can therefore be chained from then, even under the same name, as the
// champion and platinum awards are.
void Application::showMilestoneModal(const std::shared_ptr<runtime::Sprite>& dialog, const QString& name,
                                     std::function<void(const QString&)> then)
{
    // One dialog of a name at a time: a leftover one would never be answered.
    if (const auto it = m_milestoneModals.find(name); it != m_milestoneModals.end()) {
        // The leftover dialog is dropped unanswered: its listener goes first, and its callback
        // never runs.
        it->second.listener.reset();
        UIManager::getInstance().removeModal(name);
        if (auto* modal = dynamic_cast<AbstractModalDialog*>(it->second.dialog.get()))
            modal->shutdown();
        m_milestoneModals.erase(it);
    }
    MilestoneModal& entry = m_milestoneModals[name];
    entry.dialog = dialog;
    entry.listener = dialog->listen<UIEvent>(UIEvent::BUTTON_SELECT, [this, name, then = std::move(then)](UIEvent& e) {
        const auto it = m_milestoneModals.find(name);
        if (it == m_milestoneModals.end())
            return;
        // The entry leaves the map before then is called. Otherwise a follow-up dialog of the same
        // name would find this one still registered and treat it as a leftover.
        MilestoneModal done = std::move(it->second);
        m_milestoneModals.erase(it);
        const QString action = e.action;
        done.listener.reset();
        UIManager::getInstance().removeModal(name);
        // The dialog is kept as a plain Sprite, so the cast finds those that have a shutdown of
        // their own kind; another sprite is only removed.
        if (auto* modal = dynamic_cast<AbstractModalDialog*>(done.dialog.get()))
            modal->shutdown();
        if (then)
            then(action);
    });
    UIManager::getInstance().addModal(dialog, name);
}

// Takes down everything that stands between levels without running any of the answers, so no
// level, award or screen follows from it.
void Application::closeMilestoneModals()
{
    closeStory();
    closeTrophyRoom();
    // The loop walks over a local map, so a call below that reaches back into m_milestoneModals
    // cannot disturb it.
    auto open = std::move(m_milestoneModals);
    m_milestoneModals.clear();
    for (auto& [name, entry] : open) {
        entry.listener.reset();
        UIManager::getInstance().removeModal(name);
        if (auto* modal = dynamic_cast<AbstractModalDialog*>(entry.dialog.get()))
            modal->shutdown();
    }
}

// Tells of an unlocked mode and then goes on: a given level is started, and separately the award
// is shown or, without one, then is called. With an award, then is handed on and runs after the
// award's dialog.
void Application::notifyUnlock(const QString& message, const std::optional<LevelDef>& level,
                               const std::optional<AwardDef>& award, std::function<void()> then)
{
    auto dialog = QuestionModal::create(QStringLiteral("-SECRET UNLOCKED!-\n\n") + message,
                                        {{QStringLiteral("Ok"), QStringLiteral("dismiss")}});
    SoundManager::getInstance().playSound(AssetLibrary::BonusTwoSound);
    showMilestoneModal(dialog, kNotifyModal, [this, level, award, then = std::move(then)](const QString&) {
        if (level)
            playLevel(*level, false);
        if (award)
            notifyAward(*award, then);
        else if (then)
            then();
    });
}

void Application::notifyAward(const AwardDef& award, std::function<void()> then)
{
    auto dialog = AwardModal::create(award, {{QStringLiteral("Ok"), QStringLiteral("dismiss")}});
    SoundManager::getInstance().playSound(AssetLibrary::BonusTwoSound);
    showMilestoneModal(dialog, kAwardModal, [then = std::move(then)](const QString&) {
        // The callback may be empty, and the dialog then simply closes.
        if (then)
            then();
    });
}

} // namespace flumora
