// Match mode and mirror match mode: an endless series of generated levels, stored after every win.
#include "flumora/Application.h"
#include "flumora/ApplicationInternal.h"
#include "flumora/Config.h"
#include "flumora/Profiles.h"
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
#include "flumora/display/MatchLevelView.h"
#include "flumora/display/entities/ScoreBlurb.h"
#include "flumora/awards/AwardDef.h"
#include "flumora/events/GameEvent.h"
#include "flumora/events/ScoreEvent.h"
#include "flumora/level/MatchController.h"
#include "flumora/utils/MatchLevelGenerator.h"

namespace flumora {

namespace {
using vozevozeruvu::EventLatch;
using vozevozeruvu::SoundManager;
using namespace appshared;

constexpr double kMatchTilesInAt = 1.5;
constexpr int kMatchLevelPoints = 200, kMirrorLevelPoints = 350;
constexpr double kBlurbX = 730, kBlurbY = 570;
constexpr int kMirrorAwardLevels = 50;
constexpr int kMirrorZen = 2;
} // namespace

// Once mirror mode is unlocked, match mode and mirror match share this one path: only the mirror
// counter is read, and the match counter stands still. The result counts from 0.
unsigned Application::matchSeriesIndex() const
{
    const GameStateModel& campaign = *m_campaignStateModel;
    const int index = isMirrorModeUnlocked() ? campaign.mirrorLevelIndex : campaign.matchLevelIndex;
    // A mode opened by its award but stored without its counter starts at its first level.
    return unsigned(std::max(0, index));
}

// Resumes the series at its stored place. Passing true for start marks that no level was just won,
// so playMatchLevel shows no points blurb.
void Application::doMatch()
{
    prepareModeStart(true);
    playMatchLevel(matchSeriesIndex(), true);
}

// Replaces the match on screen, if there is one, with a freshly generated level. The index alone
// picks the level, so the caller must have advanced the counter first, as advanceMatch does.
void Application::playMatchLevel(unsigned index, bool start)
{
    const LevelDef level = MatchLevelGenerator::generateLevel(int(index));
    m_backgroundLayer->load(level.backgroundId);
    SoundManager::getInstance().playMusic(musicFor(level.backgroundId));

    m_gameUIOverlay->show();
    m_gameUIOverlay->update();
    m_gameUIOverlay->setTime(0);

    // This has to come before the new objects are assigned: it shuts down and resets the same
    // three members, and would otherwise discard the level just built.
    tearDownMatch();
    m_matchModel = std::make_shared<LevelModel>();
    m_matchController = std::make_shared<MatchController>(m_matchModel);
    m_matchView = MatchLevelView::create(m_matchModel, m_matchController,
                                         std::static_pointer_cast<runtime::Stage>(stage()->sharedFromThis()),
                                         MatchLevelView::MATCH_RECT);
    m_matchModel->loadLevelDef(level);
    m_matchController->storeGoalModel(level);
    m_gameLayer->addChild(m_matchView);
    m_matchView->setColorBlindMode(s_config->colorBlindMode);
    // The controller keeps taking moves after a win; the first win of a level is the one that counts.
    m_matchWinListener = m_matchController->on<GameEvent>(GameEvent::LEVEL_WIN, [this](GameEvent&) { onMatchWin(); });
    // The match controller sends no points today; any it sends are handled as the campaign's.
    m_matchScoreListener = m_matchController->on<ScoreEvent>(ScoreEvent::GAIN_SCORE, [this](ScoreEvent& e) { onGainScore(e); });

    // Play starts only when the view has finished appearing. The latch is set before show() below,
    // so the completion cannot be missed however soon it comes.
    EventLatch::create(*m_matchView, UIEvent::SHOW_COMPLETE, forThisLevel([this] {
        m_matchController->startLevel();
        m_gameUIOverlay->showActionButtons();
    }));
    // Only the first level needs an introduction; before later ones, onMatchWin has already put up
    // its own message.
    if (index == 0 && m_levelInfo)
        m_levelInfo->show(QStringLiteral("Match Mode"), QStringLiteral("Ready, set, go!"), 0);
    m_matchView->show(kMatchTilesInAt, isMirrorModeUnlocked());

    // Example: winning index 0 brings index 1 with start false, so the blurb appears. Resuming at
    // index 7 from doMatch passes start true, and nothing is celebrated. The blurb only displays
    // its number; the score itself is worked out by updateTotalScore in advanceMatch.
    if (index > 0 && !start) {
        SoundManager::getInstance().playRandomSound({&AssetLibrary::BonusOneSound, &AssetLibrary::BonusTwoSound});
        auto blurb = std::make_shared<ScoreBlurb>(isMirrorModeUnlocked() ? kMirrorLevelPoints : kMatchLevelPoints);
        blurb->setPosition(kBlurbX, kBlurbY);
        m_staticUiLayer->addChild(blurb);
        // The callback hangs on the blurb itself, so a strong pointer in it could keep the blurb
        // alive through its own listener.
        std::weak_ptr<ScoreBlurb> weakBlurb = blurb;
        EventLatch::create(*blurb, UIEvent::SHOW_COMPLETE, [weakBlurb] {
            if (auto b = weakBlurb.lock()) {
                if (auto* parent = b->parent())
                    parent->removeChild(b.get());
                b->shutdown();
            }
        });
    }
}

// Ends a won level on screen only. The counter moves later, in advanceMatch, once the view has
// gone.
void Application::onMatchWin()
{
    // Unhooked first, because a second LEVEL_WIN from the same controller would otherwise set up
    // another advance and skip a level.
    m_matchController->removeEventListener(m_matchWinListener);
    m_matchWinListener = 0;
    // Nothing to pause between the win and the next level.
    m_gameUIOverlay->hideActionButtons();
    // The counter is still that of the level just won and counts from 0, hence the 2: index 4 is
    // the fifth level, and the player is told to get ready for level 6.
    if (m_levelInfo)
        m_levelInfo->show(QStringLiteral("NICE JOB!"),
                          QStringLiteral("Get ready for level ") + QString::number(matchSeriesIndex() + 2), 0);
    SoundManager& sound = SoundManager::getInstance();
    sound.playSound(AssetLibrary::CheeringSound);
    sound.playSound(AssetLibrary::BonusTwoSound);
    EventLatch::create(*m_matchView, UIEvent::HIDE_COMPLETE, forThisLevel([this] { advanceMatch(); }));
    m_matchView->hide();
}

// Moves the counter of the active mode on, rescores, saves and starts the next level. When the
// mirror award falls due, the last two steps wait for its dialog to be answered.
void Application::advanceMatch()
{
    GameStateModel& campaign = *m_campaignStateModel;
    if (isMirrorModeUnlocked()) {
        campaign.mirrorLevelIndex = int(matchSeriesIndex()) + 1;
        campaign.updateTotalScore();
        // The counter has already moved here, so winning index 49, the fiftieth level, makes it 50
        // and meets the test. The flag keeps the award from being given twice.
        if (campaign.mirrorLevelIndex == kMirrorAwardLevels && !campaign.awards.value(kMirrorZen)) {
            campaign.awards[kMirrorZen] = true;
            if (m_levelInfo)
                m_levelInfo->setVisible(false);
            // Saving and starting the next level happen in this callback, so the return below is
            // needed to keep them from also running at once behind the dialog. The level message
            // is hidden for as long as the dialog is up.
            notifyAward(AwardDef(AwardDef::MIRROR_MASTER), [this] {
                saveGame();
                if (m_levelInfo)
                    m_levelInfo->setVisible(true);
                playMatchLevel(matchSeriesIndex(), false);
            });
            return;
        }
    } else {
        campaign.matchLevelIndex = int(matchSeriesIndex()) + 1;
        campaign.updateTotalScore();
    }
    saveGame();
    playMatchLevel(matchSeriesIndex(), false);
}

void Application::tearDownMatch()
{
    // With no match up, m_levelToken is left alone, so a call made during other play does not
    // replace it.
    if (!m_matchController && !m_matchView && !m_matchModel)
        return;
    m_levelToken = std::make_shared<int>(0);
    if (m_matchController) {
        m_matchController->removeEventListener(m_matchWinListener);
        m_matchController->removeEventListener(m_matchScoreListener);
        m_matchController->shutdown();
    }
    m_matchWinListener = 0;
    m_matchScoreListener = 0;
    if (m_matchView) {
        // Stopped before the view shuts down: a tween or delayed call still pending would go on
        // acting on a view that is being dismantled.
        runtime::Tween::killTweensOf(m_matchView.get());
        runtime::Tween::killDelayedCallsTo(m_matchView.get());
        m_matchView->shutdown();
        m_gameLayer->removeChild(m_matchView.get());
    }
    // Released last, since the steps above still reach the view and the controller through these
    // members.
    m_matchView.reset();
    m_matchController.reset();
    m_matchModel.reset();
}

} // namespace flumora
