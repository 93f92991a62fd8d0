// The campaign play loop: a level starts, the controller reports, the leak and its repeat, the win with
// the summary and its choices, the advance to the next level, and the way back to the title.
#include "flumora/Application.h"
#include "flumora/ApplicationInternal.h"
#include "flumora/Config.h"
#include "flumora/Profiles.h"
#include "flumora/ProgressKeeper.h"
#include "flumora/WorkAhead.h"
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
#include "flumora/AndroidAd.h"
#include "flumora/AppContext.h"
#include "flumora/events/AdEvent.h"
#include "flumora/events/GameEvent.h"
#include "flumora/events/ScoreEvent.h"
#include "flumora/events/TutorialEvent.h"

namespace flumora {

namespace {
using vozevozeruvu::EventLatch;
using vozevozeruvu::SoundManager;
using namespace appshared;

constexpr double kTilesInAt = 3.5;        // a level's tiles pop in after the banner has dropped
constexpr double kFailDelay = 1;          // "Whoops!" and the falling tiles after a leak
const QString kFailTitle = QStringLiteral("Whoops!");
const QString kFailLine = QStringLiteral("Try again...");
constexpr double kJingleDelay = 0.6;
constexpr double kTitleLightenDelay = 2.9;
constexpr int kFastForwardHintLastLevel = 4;
} // namespace

// Every mode starts with the HUD in its mode's layout and a fresh level banner.
void Application::prepareModeStart(bool matchMode)
{
    m_gameUIOverlay->setMatchMode(matchMode);
    if (m_levelInfo) {
        m_levelInfo->shutdown();
        m_staticUiLayer->removeChild(m_levelInfo.get());
    }
    m_levelInfo = std::make_shared<LevelInfoScreen>();
    UIManager::getInstance().addStaticOverlay(m_levelInfo);
}

void Application::doCampaign()
{
    prepareModeStart(false);
    loadLevelsInternal(campaignLevels(), [this] {
        if (m_levelCollection.isEmpty()) {
            showStatusMsg(QStringLiteral("The levels could not be read."));
            returnMainMenu();
            return;
        }
        playLevel(m_levelCollection[qsizetype(m_gameStateModel->levelIndex())]);
    });
}

void Application::loadLevelsInternal(const vozevozeruvu::Asset& levels, std::function<void()> then)
{
    // Read and checked once for the run, then kept: the files are built into the program.
    m_levelCollection = m_workAhead->levelFiles().collection(levels);

    m_progress->fitToCollection(unsigned(m_levelCollection.size()));
    if (then)
        then();
}

void Application::playLevel(const LevelDef& level, bool notifyAllowed)
{
    if (milestoneBeforeLevel(level, notifyAllowed))
        return;
    playLevelInternal(level);
}

void Application::playLevelInternal(const LevelDef& level)
{
    SoundManager& sound = SoundManager::getInstance();
    if (!s_config->isMuted)
        sound.setMusicVolume(s_config->musicVolume);
    m_backgroundLayer->load(level.backgroundId);
    sound.playMusic(musicFor(level.backgroundId), -1);

    m_gameUIOverlay->show();
    m_gameUIOverlay->update();
    m_gameUIOverlay->setTime(0);
    // A hint the last level left up would greet the new one with "Done already?".
    m_gameUIOverlay->hideFastForwardHint();

    tearDownLevel();

    m_levelModel = std::make_shared<LevelModel>();
    m_levelController = std::make_shared<LevelController>(m_levelModel);
    m_levelView = LevelView::create(m_levelModel, m_levelController,
                                    std::static_pointer_cast<runtime::Stage>(stage()->sharedFromThis()),
                                    AppContext::levelViewRect());

    m_levelModel->loadLevelDef(level);
    m_gameLayer->addChild(m_levelView);
    m_levelModel->setDifficultyLevel(m_gameStateModel->difficultyLevel);

    m_levelView->setColorBlindMode(s_config->colorBlindMode);
    m_gameUIOverlay->setPar(m_levelModel->parTime, m_levelModel->parMoves);
    listenToController();

    if (m_levelInfo)
        m_levelInfo->show(m_levelModel->title, m_levelModel->description, 0);

    if (!m_seenFirstAd) {
        m_seenFirstAd = true;
        AndroidAd::showFirstAd();
    }
    AdEvent showAd(AdEvent::SHOW_AD);
    dispatchEvent(showAd);

    EventLatch::create(*m_levelView, UIEvent::SHOW_COMPLETE, forThisLevel([this] {
        m_levelController->startLevel();
        m_gameUIOverlay->showActionButtons();
    }));
    m_levelView->show(kTilesInAt);
    // The next level's pictures are made while this one's banner shows, and the banner of a loss.
    if (const qsizetype next = qsizetype(m_gameStateModel->levelIndex()) + 1; next < m_levelCollection.size())
        m_workAhead->warmLevel(m_levelCollection[next]);
    m_workAhead->warmBanner(kFailTitle, kFailLine);
}

void Application::listenToController()
{
    LevelController& c = *m_levelController;
    auto& listening = m_controllerListeners;
    listening += c.listen<GameEvent>(GameEvent::LEVEL_FAIL, [this](GameEvent&) { onLevelFail(); });
    listening += c.listen<GameEvent>(GameEvent::SECOND_TICK, [this](GameEvent& e) {
        if (m_gameUIOverlay && m_levelModel)
            m_gameUIOverlay->setTime(e.timeElapsed);
    });
    listening += c.listen<GameEvent>(GameEvent::LEVEL_WIN, [this](GameEvent& e) { onLevelWin(e); });
    listening += c.listen<ScoreEvent>(ScoreEvent::GAIN_SCORE, [this](ScoreEvent& e) { onGainScore(e); });
    listening += c.listen<ScoreEvent>(ScoreEvent::MAKE_MOVE, [this](ScoreEvent&) { m_progress->countMove(); });
    listening += c.listen<TutorialEvent>(TutorialEvent::TUTORIAL_START, [this](TutorialEvent&) {
        m_gameUIOverlay->showSkipTutorial();
        m_gameUIOverlay->hideActionButtons();
        m_gameUIOverlay->hideStatusText();
    });
    listening += c.listen<TutorialEvent>(TutorialEvent::TUTORIAL_END, [this](TutorialEvent&) {
        m_gameUIOverlay->hideSkipTutorial();
        m_gameUIOverlay->showActionButtons();
        m_gameUIOverlay->showStatusText();
    });
    listening += c.listen<GameEvent>(GameEvent::PATH_COMPLETE, [this](GameEvent&) {
        if (m_levelModel->hasActiveTutorial() || m_gameStateModel->levelIndex() > unsigned(kFastForwardHintLastLevel))
            return;
        m_gameUIOverlay->showFastforwardHint();
    });
    listening += c.listen<GameEvent>(GameEvent::PATH_INCOMPLETE, [this](GameEvent&) { m_gameUIOverlay->hideFastForwardHint(); });
}

void Application::onGainScore(ScoreEvent& event)
{
    // Nothing is in play in match mode: its points never reach a campaign level's result.
    m_progress->countScore(event.pointsGained);
}

void Application::tearDownLevel()
{
    // Whatever was scheduled for the old level (its failure's repeat, its start) must not reach
    // the next level or the title.
    m_levelToken.renew();
    const bool wasPaused = m_levelModel && m_levelModel->isPaused;

    m_controllerListeners.clear();
    if (m_levelController)
        m_levelController->shutdown();
    if (m_levelView) {
        runtime::Tween::killTweensOf(m_levelView.get());
        runtime::Tween::killDelayedCallsTo(m_levelView.get());
        m_levelView->shutdown();
        m_gameLayer->removeChild(m_levelView.get());
    }
    m_levelView.reset();
    m_levelController.reset();
    m_levelModel.reset();

    // The controller's pause held every tween of the game; with the level gone nobody would
    // resume the others (the background's, the music's fades).
    if (wasPaused)
        runtime::Tween::resumeAll();
}

void Application::onLevelFail()
{
    m_nw->log(QStringLiteral("levelfail-stopping music"));
    SoundManager::getInstance().stopMusic();
    m_gameUIOverlay->hideActionButtons();
    m_progress->recordFailure();
    m_gameUIOverlay->setTime(0);
    ++m_failCount;

    auto next = forThisLevel([this] {
        if (!milestoneAfterFailure())
            repeatLevel();
    });
    // The level starts again after the banner: what its start bakes is made meanwhile, as for
    // its first start.
    m_workAhead->warmRestart(m_levelCollection[qsizetype(m_gameStateModel->levelIndex())]);
    const double bannerTime = m_levelInfo ? m_levelInfo->show(kFailTitle, kFailLine, kFailDelay) : 0;
    const double viewTime = m_levelView->hide(kFailDelay);
    if (m_levelInfo && bannerTime > viewTime)
        EventLatch::create(*m_levelInfo, UIEvent::HIDE_COMPLETE, next);
    else
        EventLatch::create(*m_levelView, UIEvent::HIDE_COMPLETE, next);
}

void Application::repeatLevel()
{
    playLevel(m_levelCollection[qsizetype(m_gameStateModel->levelIndex())]);
}

void Application::retryLevel()
{
    // The best finished result of the level so far is held while it is played again.
    m_progress->playAgain();
    playLevel(m_levelCollection[qsizetype(m_gameStateModel->levelIndex())]);
}

void Application::onLevelWin(GameEvent& event)
{
    m_gameUIOverlay->hideSkipTutorial();
    m_levelView->hide();
    m_gameLayer->addChild(m_summaryScreen);

    GameStateModel& model = *m_gameStateModel;
    const MetricCalculatorResult result = event.scoreResult.value_or(MetricCalculatorResult(event.trophyId));
    const int oldTotal = model.score();
    m_progress->recordWin(result, event.levelMoves, event.timeUsed, event.pipesFilled);
    const int newTotal = model.score();

    SoundManager& sound = SoundManager::getInstance();
    sound.playMusicDelayed(AssetLibrary::GlideSuccess, kJingleDelay);
    sound.playSound(AssetLibrary::CheeringSound);
    if (const auto& background = m_backgroundLayer->getBackground())
        background->darken(0);
    m_gameUIOverlay->hide();
    m_summaryListener = m_summaryScreen->listen<UIEvent>(UIEvent::BUTTON_SELECT, [this](UIEvent& e) { onSummaryAction(e); });

    auto show = forThisLevel([this, result, oldTotal, newTotal] {
        m_summaryScreen->setVisible(true);
        m_summaryScreen->show(result.fillScore, result.timeScore, result.movesScore, oldTotal, newTotal,
                              result.trophyId, 0);
    });
    if (!milestoneBeforeSummary(show))
        show();
}

void Application::onSummaryAction(UIEvent& event)
{
    m_summaryListener.reset();
    GameStateModel& model = *m_gameStateModel;
    const QString action = event.action;

    const bool lastLevel = model.levelIndex() + 1 >= unsigned(m_levelCollection.size());
    if (!lastLevel && action != QLatin1String("mainMenu"))
        if (const auto& background = m_backgroundLayer->getBackground())
            background->lighten();

    std::function<void()> then;
    if (action == QLatin1String("continue")) {
        if (runtime::Stage* stage = this->stage()) {
            AdEvent refresh(AdEvent::REFRESH_AD);
            stage->dispatchEvent(refresh);
            AdEvent show(AdEvent::SHOW_AD);
            stage->dispatchEvent(show);
        }
        then = [this] { advanceLevel(); };
    } else if (action == QLatin1String("retry")) {
        then = [this] { retryLevel(); };
    } else if (action == QLatin1String("mainMenu")) {
        // The better result stays and the index moves past the level won.
        m_progress->leaveLevel();
        saveGame();
        then = [this] { returnMainMenu(); };
    } else {
        qCWarning(lcApplication) << "summary action not known:" << action;
        m_summaryListener = m_summaryScreen->listen<UIEvent>(UIEvent::BUTTON_SELECT, [this](UIEvent& e) { onSummaryAction(e); });
        return;
    }
    EventLatch::create(*m_summaryScreen, UIEvent::HIDE_COMPLETE, forThisLevel([this, then] {
        m_gameLayer->removeChild(m_summaryScreen.get());
        then();
    }));
    m_summaryScreen->hide();
}

void Application::advanceLevel()
{
    GameStateModel& model = *m_gameStateModel;
    m_failCount = 0;
    // The better of this result and the held one stays, the index moves on, and a switch to easy
    // for this level alone ends.
    m_progress->leaveLevel();
    const bool allPlatinum = areAllTrophiesUnlockedPlatinum();

    const unsigned length = unsigned(m_levelCollection.size());
    const bool finished = model.levelIndex() >= length;
    // The next level starts: a replay, its earlier result held in memory only, when it has one.
    if (!finished)
        m_progress->startLevel(model.levelIndex());
    saveGame();

    if (finished)
        finishCollection(allPlatinum);
    else
        playLevel(m_levelCollection[qsizetype(model.levelIndex())]);
}

void Application::returnMainMenu()
{
    m_progress->backToTitle();
    closePauseMenu();
    closeMilestoneModals();
    closeChampionScreen();
    endLevelsRequest();
    tearDownLevel();
    tearDownMatch();
    if (m_levelInfo) {
        m_levelInfo->shutdown();
        m_staticUiLayer->removeChild(m_levelInfo.get());
        m_levelInfo.reset();
    }

    loadLevelsInternal(campaignLevels());
    makeActive(m_campaignStateModel);

    SoundManager& sound = SoundManager::getInstance();
    sound.stopMusic();
    sound.playMusic(AssetLibrary::DuzevaVazMusic);
    if (const auto& background = m_backgroundLayer->getBackground())
        background->lighten(kTitleLightenDelay);
    showTitleScreen();
}

} // namespace flumora
