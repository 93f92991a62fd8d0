// The records and the store, and the commands that change the profiles and the display settings.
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
#include "flumora/display/MatchLevelView.h"
#include "flumora/display/ui/ProfileModal.h"
#include "vozevozeruvu/savestate/SaveStateManager.h"

namespace flumora {

namespace {
using vozevozeruvu::EventLatch;
using vozevozeruvu::SoundManager;
using namespace appshared;

const QString kProfilesKey = QStringLiteral("profiles");
const QString kConfigKey = QStringLiteral("gameConfig");
const QString kGameDataKey = QStringLiteral("gameData");
const QString kFirstProfile = QStringLiteral("Player 1");
const QString kProfileModal = QStringLiteral("profileModal");
} // namespace

bool Application::loadProfiles()
{
    return m_saveStateManager->loadState(kProfilesKey, *s_profiles);
}

bool Application::loadConfig()
{
    const bool stored = m_saveStateManager->loadState(kConfigKey, *s_config);
    if (!stored) {
        s_config->aspectCorrection = m_nw->wasWideScreenAtStart();
        s_config->fullscreenMode = true;
    }
    applyVolumes();
    return stored;
}

void Application::applyVolumes()
{
    SoundManager& sound = SoundManager::getInstance();
    if (s_config->isMuted) {
        sound.setMusicVolume(0);
        sound.setSoundVolume(0);
    } else {
        sound.setMusicVolume(s_config->musicVolume);
        sound.setSoundVolume(s_config->soundVolume);
    }
}

bool Application::saveConfig()
{
    return m_saveStateManager && s_config && m_saveStateManager->saveState(*s_config, kConfigKey);
}

bool Application::saveGame()
{
    const QString profile = getProfileId();
    if (!m_saveStateManager || profile.isEmpty()) {
        log(QStringLiteral("no current profile: progress not stored"));
        return false;
    }
    // A level in play shows only a finished result in the store: its held earlier one, or its
    // win; a crash loses neither, and an unfinished play never counts as played.
    s_profiles->setGameState(profile, m_progress->storedForm());
    return m_saveStateManager->saveState(*s_profiles, kProfilesKey);
}

void Application::loadCampaignForm(const QVariantMap& form)
{
    m_progress->loadStoredForm(form);
}

bool Application::clearGame()
{
    m_progress->resetProgress();
    return m_saveStateManager->clearState(kGameDataKey);
}

void Application::createProfile()
{
    const QVariantMap empty = GameStateModel::getEmptyForm();
    s_profiles->setGameState(kFirstProfile, empty);
    s_profiles->setCurrentProfile(kFirstProfile);
    if (m_titleScreen)
        m_titleScreen->showProfile(kFirstProfile, true);
    loadCampaignForm(empty);
    saveGame();
    if (m_titleScreen) {
        m_titleScreen->setHasSaveGame(false);
        m_titleScreen->setUnlockables(isMatchModeUnlocked(), isMirrorModeUnlocked());
    }
}

void Application::toggleMute()
{
    s_config->isMuted = !s_config->isMuted;
    applyVolumes();
    saveConfig();
}

void Application::setFullScreen(bool on)
{
    if (m_nw->isFullScreenAvailable(kFullWidth, kFullHeight, kFullDepth)) {
        if (on) {
            m_nw->setFullScreenOn(kFullWidth, kFullHeight, kFullDepth);
            if (runtime::Stage* stage = this->stage())
                stage->setFocus(nullptr);
        } else {
            m_nw->exitFullScreen();
        }
    } else {
        s_config->fullscreenMode = false;
    }
}

void Application::setAspectCorrection(bool on)
{
    m_nw->setAspectCorrection(on);
    s_config->aspectCorrection = on;
}

void Application::setColorBlindViewMode(bool on)
{
    if (m_levelView)
        m_levelView->setColorBlindMode(on);
    if (m_matchView)
        m_matchView->setColorBlindMode(on);
}

void Application::updateProfiles(const QString& selected, const QStringList& remaining)
{
    // The dialog never lets the last profile go; a list without names would leave nobody to
    // store the progress under, so it changes nothing.
    if (remaining.isEmpty()) {
        log(QStringLiteral("profiles: an empty list was handed over; the profiles stay as they are"));
        return;
    }
    s_profiles->pruneList(remaining);
    s_profiles->setCurrentProfile(selected);
    if (!s_profiles->hasGameState(s_profiles->getCurrentProfile()))
        s_profiles->setCurrentProfile(remaining.first());
    loadCampaignForm(s_profiles->getGameState(s_profiles->getCurrentProfile()));
    saveGame();
}

void Application::showProfile()
{
    if (m_profileModal)
        return;
    m_profileModal = ProfileModal::create();
    UIManager::getInstance().addModal(m_profileModal, kProfileModal);
    m_profileListener = m_profileModal->on<UIEvent>(UIEvent::BUTTON_SELECT, [this](UIEvent& e) { onProfileAction(e); });
}

void Application::onProfileAction(UIEvent&)
{
    // On "accept" the dialog has already handed its edits to updateProfiles.
    auto dialog = std::move(m_profileModal);
    m_profileModal.reset();
    UIManager::getInstance().removeModal(kProfileModal);
    refreshTitleProfile();
    dialog->removeEventListener(m_profileListener);
    m_profileListener = 0;
    dialog->shutdown();
}

void Application::refreshTitleProfile()
{
    if (!m_titleScreen)
        return;
    const bool hasMetric = !m_campaignStateModel->getLevelMetrics().isEmpty();
    m_titleScreen->updateWelcome(getProfileId(), !hasMetric);
    m_titleScreen->setHasSaveGame(hasMetric);
    m_titleScreen->setUnlockables(isMatchModeUnlocked(), isMirrorModeUnlocked());
}

void Application::gotoURL(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!isWebAddress(url)) {
        log(QStringLiteral("not opening a link that is not an http or https address"));
        return;
    }
    // The browser opens beside the game: a full-screen game would hide it.
    if (s_config->fullscreenMode) {
        s_config->fullscreenMode = false;
        setFullScreen(false);
        saveConfig();
    }
    m_nw->browseToUrl(url.toString());
}

} // namespace flumora
