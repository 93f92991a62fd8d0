// The player's choices outside a level's flow (the title, the HUD, the pause menu, Escape, quitting)
// and the host's calls: focus, restore and the exit it asks for.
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
#include "flumora/display/PauseMenu.h"
#include "flumora/level/MatchController.h"
#include "flumora/display/StoryScreen.h"
#include "runtime/KeyboardEvent.h"
#include <exception>

namespace flumora {

namespace {
using vozevozeruvu::EventLatch;
using vozevozeruvu::SoundManager;
using namespace appshared;
} // namespace

void Application::onTitleAction(UIEvent& event)
{
    m_levelState = LEVELSTATE_CAMPAIGNING;
    m_gameStateModel->clearRetryMetric();

    const QString& action = event.action;
    if (action == DifficultyLevel::EASY || action == DifficultyLevel::MEDIUM || action == DifficultyLevel::HARD) {
        startCampaign(action);
    } else if (action == QLatin1String("continueCampaign")) {
        continueCampaign();
    } else if (action == QLatin1String("quit")) {
        saveGame();
        checkQuit();
    } else if (action == QLatin1String("playMatch")) {
        m_isIndexSavable = true;
        m_gameStateModel = m_campaignStateModel;
        bindOverlayTo(m_campaignStateModel, false);
        leaveTitle([this] { doMatch(); });
    } else if (action == QLatin1String("trophyRoom")) {
        m_isIndexSavable = false;
        showTrophyRoom();
    } else if (action == QLatin1String("playLotd")) {
        m_isIndexSavable = false;
        m_lotdStateModel = std::make_shared<GameStateModel>();
        m_gameStateModel = m_lotdStateModel;
        bindOverlayTo(m_lotdStateModel);
        leaveTitle([this] { doLotd(); });
    } else if (action == QLatin1String("changeProfile")) {
        showProfile();
    } else if (action == QLatin1String("levelMaker")) {
        gotoURL(LEVELMAKER_PATH);
    } else if (action == QLatin1String("download")) {
        gotoURL(DOWNLOAD_PATH);
    } else if (action == QLatin1String("bnt")) {
        gotoURL(BNT_PATH);
    } else {
        // Any other id changes nothing beyond the reset above.
        qCInfo(lcApplication) << "title action not handled:" << action;
    }
}

void Application::bindOverlayTo(const std::shared_ptr<GameStateModel>& model, bool leaveOther)
{
    if (leaveOther) {
        if (m_lotdStateModel && m_lotdStateModel != model)
            m_lotdStateModel->removeSubscriber(m_gameUIOverlay.get());
        if (m_campaignStateModel != model)
            m_campaignStateModel->removeSubscriber(m_gameUIOverlay.get());
    }
    m_gameUIOverlay->setModel(model);
    model->addSubscriber(m_gameUIOverlay);
}

void Application::leaveTitle(std::function<void()> then)
{
    auto title = m_titleScreen;
    if (!title)
        return;
    EventLatch::create(*title, UIEvent::HIDE_COMPLETE, whileAlive([this, title, then = std::move(then)] {
        title->shutdown();
        m_gameLayer->removeChild(title.get());
        if (m_titleScreen == title)
            m_titleScreen.reset();
        then();
    }));
    title->hide();
}

void Application::startCampaign(const QString& difficulty)
{
    m_isIndexSavable = true;
    m_gameStateModel = m_campaignStateModel;
    clearGame();
    bindOverlayTo(m_campaignStateModel);
    m_gameUIOverlay->update();
    m_campaignStateModel->difficultyLevel = difficulty;
    m_campaignStateModel->savableDifficulty = difficulty;
    saveGame();
    leaveTitle([this] { doCampaign(); });
}

void Application::continueCampaign()
{
    GameStateModel& campaign = *m_campaignStateModel;
    m_isIndexSavable = true;
    m_gameStateModel = m_campaignStateModel;

    const QVariant stored = s_profiles->getGameState(getProfileId()).value(QStringLiteral("difficultyLevel"));
    if (stored.typeId() == QMetaType::QString && DifficultyLevel::isKnown(stored.toString()))
        campaign.difficultyLevel = stored.toString();
    bindOverlayTo(m_campaignStateModel);
    m_gameUIOverlay->update();

    const unsigned count = metricCount(campaign);
    if (count < unsigned(m_levelCollection.size())) {
        campaign.setLevelIndex(count);
        campaign.savableLevelIndex = count;
    } else {
        // Every level has a result: the level the player stopped at is replayed, and its stored
        // result is held so that a failure or a worse win cannot replace it.
        if (campaign.levelIndex() >= unsigned(m_levelCollection.size()))
            campaign.setLevelIndex(0);
        campaign.savableLevelIndex = campaign.levelIndex();
        if (auto earlier = storedMetric(campaign, campaign.levelIndex()))
            campaign.setRetryMetric(*earlier);
        m_levelState = LEVELSTATE_RETRYING;
    }
    leaveTitle([this] { doCampaign(); });
}

void Application::onOverlayAction(UIEvent& event)
{
    const QString& action = event.action;
    if (action == QLatin1String("fastforward")) {
        if (m_levelModel && m_levelModel->isStarted) {
            m_gameUIOverlay->hideActionButtons();
            m_levelController->fastForward();
        }
    } else if (action == QLatin1String("pause")) {
        pause();
    } else if (action == QLatin1String("skipTutorial")) {
        if (m_levelController)
            m_levelController->skipTutorial();
    } else if (action == QLatin1String("toggleMute")) {
        toggleMute();
    }
}

void Application::pause(bool immediate)
{
    // A second menu over the first would never be closed.
    if (m_pauseMenu)
        return;
    if (m_levelInfo)
        m_levelInfo->setVisible(false);
    if (m_levelController)
        m_levelController->pause();
    if (m_matchController)
        m_matchController->pause();
    m_gameUIOverlay->hide(immediate);
    if (const auto& background = m_backgroundLayer->getBackground())
        background->darken(0);

    m_pauseMenu = std::make_shared<PauseMenu>(!m_matchController && !isPlayingLotd());
    UIManager::getInstance().addModal(m_pauseMenu, kPauseMenu);
    m_pauseMenu->show(immediate);
    m_pauseMenuListener = m_pauseMenu->on<UIEvent>(UIEvent::BUTTON_SELECT, [this](UIEvent& e) { onPauseMenuAction(e); });
}

void Application::unpause(bool immediate)
{
    if (m_levelInfo)
        m_levelInfo->setVisible(true);
    if (m_levelController && m_levelModel && m_levelModel->isPaused) {
        try {
            m_levelController->unpause();
        } catch (const std::exception& e) {
            qCWarning(lcApplication) << "resuming the level failed:" << e.what();
        }
    }
    if (m_matchController && m_matchModel && m_matchModel->isPaused)
        m_matchController->unpause();
    m_gameUIOverlay->show(immediate);
    m_gameUIOverlay->showActionButtons(immediate);
    closePauseMenu();
}

void Application::closePauseMenu()
{
    if (!m_pauseMenu)
        return;
    auto menu = std::move(m_pauseMenu);
    m_pauseMenu.reset();
    UIManager::getInstance().removeModal(kPauseMenu);
    menu->removeEventListener(m_pauseMenuListener);
    m_pauseMenuListener = 0;
    menu->shutdown();
}

void Application::onPauseMenuAction(UIEvent& event)
{
    if (event.action == QLatin1String("resume")) {
        if (const auto& background = m_backgroundLayer->getBackground())
            background->lighten();
        unpause();
    } else if (event.action == QLatin1String("mainMenu")) {
        closePauseMenu();
        // A match keeps the series index its last advance stored; a level keeps its better result.
        if (!m_matchController) {
            GameStateModel& model = *m_gameStateModel;
            model.revertRetryMetricIfBetterThan(currentMetric(model));
            // An unfinished level at the frontier counts as not played.
            if (m_levelState == LEVELSTATE_CAMPAIGNING && metricCount(model) == model.levelIndex() + 1)
                model.clearLevelMetrics();
            model.pruneLastMetricIfEmpty();
            m_gameUIOverlay->hideSkipTutorial();
            m_gameUIOverlay->hideFastForwardHint();
        }
        returnMainMenu();
    }
}

void Application::checkQuit()
{
    m_nw->setPlayState(kAfter);
    m_nw->exitFullScreen();
    m_nw->exitApp();
}

void Application::onKey(runtime::KeyboardEvent& event)
{
    if (event.keyCode == runtime::KeyboardEvent::ESCAPE && m_nw->getLocalPlayState() == kPlaying)
        NWEscape();
}

void Application::NWEscape()
{
    if (!s_config || !s_config->fullscreenMode)
        return;
    s_config->fullscreenMode = false;
    setFullScreen(false);
    saveConfig();
}

bool Application::NWRequestOSExit()
{
    if (!m_gameStateModel)
        return true;
    GameStateModel& model = *m_gameStateModel;
    const bool won = m_summaryScreen && m_summaryScreen->parent();
    const bool midLevel = m_levelController && !won;

    model.revertRetryMetricIfBetterThan(currentMetric(model));
    // As when leaving through the pause menu: an unfinished level at the frontier is not a
    // played level, or the next "continue" would skip it.
    if (midLevel && m_levelState == LEVELSTATE_CAMPAIGNING && metricCount(model) == model.levelIndex() + 1)
        model.clearLevelMetrics();
    m_levelState = LEVELSTATE_CAMPAIGNING;
    model.clearRetryMetric();
    if (won)
        model.setLevelIndex(model.levelIndex() + 1);
    if (m_isIndexSavable)
        model.savableLevelIndex = model.levelIndex();
    model.pruneLastMetricIfEmpty();
    saveGame();

    m_nw->setPlayState(kAfter);
    m_nw->exitFullScreen();
    return true;
}

void Application::NWSetActivated(bool active)
{
    if (!m_started || !s_config)
        return;
    runtime::Stage* stage = this->stage();
    SoundManager& sound = SoundManager::getInstance();
    const bool summaryShown = m_summaryScreen && m_summaryScreen->parent();
    if (!active) {
        sound.setMusicVolume(0);
        sound.setSoundVolume(0);
        if (stage)
            stage->setFrameRate(1);
        // A story page or a notice between levels stands over a level that is over: nothing is
        // in play to hold, and a pause menu there would leave the player between two flows.
        const bool betweenLevels = m_isStoryShowing || !m_milestoneModals.empty();
        if (m_levelController && m_levelModel && !m_levelModel->isPaused && !m_pauseMenu && !summaryShown &&
            !betweenLevels)
            pause(true);
        if (m_isStoryShowing && m_storyScreen)
            m_storyScreen->muteVolume();
        return;
    }

    if (stage)
        stage->setFrameRate(coreFrameRate());
    // Muted stays muted: the volumes come back only when the player has not switched sound off.
    if (!s_config->isMuted) {
        if (!m_isStoryShowing) {
            sound.setMusicVolume(s_config->musicVolume);
        } else {
            sound.setSoundVolume(s_config->soundVolume);
            if (m_storyScreen)
                m_storyScreen->resetVolume();
        }
        sound.setSoundVolume(s_config->soundVolume);
        if (m_levelController)
            sound.setMusicVolume(s_config->musicVolume);
    }
    if (m_levelController && m_levelModel && m_levelModel->isPaused && !summaryShown)
        m_nw->log(QStringLiteral("activated: the level stays paused until the player resumes it"));
    if (s_config->fullscreenMode && m_nw->isFullScreenAvailable(kFullWidth, kFullHeight, kFullDepth))
        m_nw->setFullScreenOn(kFullWidth, kFullHeight, kFullDepth);
}

void Application::NWOnRestored()
{
    if (!s_config || !s_config->fullscreenMode)
        return;
    if (m_nw->isFullScreenAvailable(kFullWidth, kFullHeight, kFullDepth))
        m_nw->setFullScreenOn(kFullWidth, kFullHeight, kFullDepth);
    m_nw->maximizeApp();
}

} // namespace flumora
