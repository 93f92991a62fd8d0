// The player's choices outside a level's flow (the title, the HUD, the pause menu, Escape, quitting)
// and the host's calls: focus, restore and the exit it asks for.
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
    // Nothing is in play on the title: the last level was left on the way here, so the level state
    // is "campaigning" and no earlier result is held.
    const QString& action = event.action;
    if (action == DifficultyLevel::EASY || action == DifficultyLevel::MEDIUM || action == DifficultyLevel::HARD) {
        startCampaign(action);
    } else if (action == QLatin1String("continueCampaign")) {
        continueCampaign();
    } else if (action == QLatin1String("quit")) {
        saveGame();
        checkQuit();
    } else if (action == QLatin1String("playMatch")) {
        m_progress->setIndexSavable(true);
        makeActive(m_campaignStateModel);
        bindOverlayTo(m_campaignStateModel, false);
        leaveTitle([this] { doMatch(); });
    } else if (action == QLatin1String("trophyRoom")) {
        m_progress->setIndexSavable(false);
        showTrophyRoom();
    } else if (action == QLatin1String("playLotd")) {
        m_progress->setIndexSavable(false);
        m_lotdStateModel = std::make_shared<GameStateModel>();
        makeActive(m_lotdStateModel);
        m_progress->startLevel(0);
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
    m_progress->setIndexSavable(true);
    makeActive(m_campaignStateModel);
    clearGame();
    bindOverlayTo(m_campaignStateModel);
    m_gameUIOverlay->update();
    m_progress->setDifficulty(difficulty);
    m_progress->startLevel(0);
    saveGame();
    leaveTitle([this] { doCampaign(); });
}

void Application::continueCampaign()
{
    m_progress->setIndexSavable(true);
    makeActive(m_campaignStateModel);
    const QVariant stored = s_profiles->getGameState(getProfileId()).value(QStringLiteral("difficultyLevel"));
    bindOverlayTo(m_campaignStateModel);
    m_gameUIOverlay->update();
    // The first level without a result; when every level has one, the level the player stopped
    // at, its stored result held so that a failure or a worse win cannot replace it.
    m_progress->continueCampaign(stored.typeId() == QMetaType::QString ? stored.toString() : QString(),
                                 unsigned(m_levelCollection.size()));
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
    m_pauseMenuListener = m_pauseMenu->listen<UIEvent>(UIEvent::BUTTON_SELECT, [this](UIEvent& e) { onPauseMenuAction(e); });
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
    m_pauseMenuListener.reset();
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
        // A match keeps the series index its last advance stored; an unfinished level is no
        // result: the level keeps the finished one it had, if any.
        m_progress->leaveLevel();
        if (!m_matchController) {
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
    if (!m_progress)
        return true;
    // A won level (its summary up) is stored with the index of the next one; an unfinished one
    // is no result, and on the title nothing is in play.
    m_progress->leaveLevel();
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
        // A story page or a notice between levels, or the champion screen after the last one,
        // stands over a level that is over: nothing is in play to hold, and a pause menu there
        // would leave the player between two flows.
        const bool betweenLevels = m_isStoryShowing || !m_milestoneModals.empty() || m_championScreen;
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
