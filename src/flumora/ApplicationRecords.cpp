// The records and the store, and the commands that change the profiles and the display settings.
#include "flumora/Application.h"
#include "flumora/ApplicationInternal.h"
#include "flumora/Config.h"
#include "flumora/Profiles.h"
#include "flumora/ProgressKeeper.h"
#include "flumora/SavedRecords.h"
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

using vozevozeruvu::StoreFault;
using vozevozeruvu::StoreRecovery;

// Bound by reference and not copied: a copy made during static initialisation could read a
// constant of another source file before it has been constructed.
const QString& kProfilesKey = SavedRecords::PROFILES_KEY;
const QString& kConfigKey = SavedRecords::CONFIG_KEY;
const QString& kGameDataKey = SavedRecords::GAME_DATA_KEY;
const QString kFirstProfile = QStringLiteral("Player 1");
const QString kProfileModal = QStringLiteral("profileModal");

// Why the store could not be read, as the player is told.
QString whyUnreadable(StoreFault fault)
{
    switch (fault) {
    case StoreFault::NoPermission:
        return QStringLiteral("the game may not open it");
    case StoreFault::NotAFile:
        return QStringLiteral("it is not a file");
    default:
        return QStringLiteral("the disk failed");
    }
}

// Why a save failed, as the player is told.
QString whyNotSaved(StoreFault fault)
{
    switch (fault) {
    case StoreFault::DiskFull:
        return QStringLiteral("the disk is full");
    case StoreFault::NoPermission:
        return QStringLiteral("the game may not write its save");
    case StoreFault::NotAFile:
        return QStringLiteral("its save is not a file");
    case StoreFault::TooLarge:
        return QStringLiteral("the save has grown too large");
    default:
        return QStringLiteral("the disk failed");
    }
}
} // namespace

// Chooses the one message for what happened when the store was opened; an empty string means there
// is nothing to tell. Unreadable is tested before damaged because both can come with
// RestoredPrevious, and the wording differs.
QString Application::storeOpenedNotice() const
{
    const StoreRecovery recovery = m_saveStateManager->recovery();
    // A save that is there but cannot be read is not damaged: it is left for the player to mend.
    if (const StoreFault unreadable = m_saveStateManager->unreadable(); unreadable != StoreFault::None) {
        if (recovery == StoreRecovery::RestoredPrevious)
            return QStringLiteral("The saved game cannot be read (%1): the save before it is shown.")
                .arg(whyUnreadable(unreadable));
        return QStringLiteral("The saved game cannot be read: %1.").arg(whyUnreadable(unreadable));
    }
    if (recovery == StoreRecovery::RestoredPrevious)
        return QStringLiteral("The last save was damaged: the save before it is restored.");
    if (recovery == StoreRecovery::StartedEmpty)
        return QStringLiteral("The saved game was damaged: starting afresh.");
    return QString();
}

// The word in what completes both sentences: "progress" with a full disk gives "Your progress
// could not be saved: the disk is full." Call it straight after the failed save, as the reason is
// the store's last fault.
void Application::tellSaveFailed(const QString& what)
{
    // Play goes on; the player knows that what follows may be lost, and why.
    const QString why = whyNotSaved(m_saveStateManager->lastFault());
    log(QStringLiteral("the %1 could not be saved: %2").arg(what, why));
    // Without the status text on screen, the log alone carries the message.
    if (m_txtStatus)
        showStatusMsg(QStringLiteral("Your %1 could not be saved: %2.").arg(what, why));
}

bool Application::loadProfiles()
{
    return m_saveStateManager->loadState(kProfilesKey, *s_profiles);
}

// Returns whether settings were stored. Without them only two values are chosen here, full screen
// on and the aspect correction from the window's state at the start; the others keep what the
// Config object already holds.
bool Application::loadConfig()
{
    const bool stored = m_saveStateManager->loadState(kConfigKey, *s_config);
    if (!stored) {
        s_config->aspectCorrection = m_nw->wasWideScreenAtStart();
        s_config->fullscreenMode = true;
    }
    // Needed on both paths, since the sound manager does not read the settings by itself.
    applyVolumes();
    return stored;
}

// Muting silences the sound manager only. The volumes in the settings stay, so a music volume of
// 0.7 returns when the mute is lifted.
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
    // Before the store or the settings exist there is nothing to save, and the player is not told
    // of a failure.
    if (!m_saveStateManager || !s_config)
        return false;
    const bool saved = m_saveStateManager->saveState(*s_config, kConfigKey);
    if (!saved)
        tellSaveFailed(QStringLiteral("settings"));
    return saved;
}

// Puts the current progress into its profile and writes the whole set of profiles under one key.
// False means that nothing was stored, either for want of a profile or because the write failed.
bool Application::saveGame()
{
    const QString profile = getProfileId();
    // Without a profile name the progress would have no owner to be filed under.
    if (!m_saveStateManager || profile.isEmpty()) {
        log(QStringLiteral("no current profile: progress not stored"));
        return false;
    }
    // A level in play shows only a finished result in the store: its held earlier one, or its
    // win; a crash loses neither, and an unfinished play never counts as played.
    s_profiles->setGameState(profile, m_progress->storedForm());
    const bool saved = m_saveStateManager->saveState(*s_profiles, kProfilesKey);
    if (!saved)
        tellSaveFailed(QStringLiteral("progress"));
    return saved;
}

void Application::loadCampaignForm(const QVariantMap& form)
{
    m_progress->loadStoredForm(form);
}

// The progress in memory is reset first, whatever the store answers; the result speaks only of the
// stored game data.
bool Application::clearGame()
{
    m_progress->resetProgress();
    return m_saveStateManager->clearState(kGameDataKey);
}

void Application::createProfile()
{
    // A stored profile of that name is taken as it is: its progress is never replaced by none.
    if (s_profiles->hasGameState(kFirstProfile))
        log(QStringLiteral("profiles: \"%1\" is stored already; it is selected, not made again").arg(kFirstProfile));
    else
        s_profiles->setGameState(kFirstProfile, GameStateModel::getEmptyForm());
    // Selected before saveGame below, which files the progress under the current profile.
    s_profiles->setCurrentProfile(kFirstProfile);
    // Read back from the profiles so that both cases above meet here: an existing profile brings
    // its own progress, a new one the empty form.
    const QVariantMap form = s_profiles->getGameState(kFirstProfile);
    loadCampaignForm(form);
    if (m_titleScreen)
        m_titleScreen->showProfile(kFirstProfile, !hasSavedGame());
    saveGame();
    if (m_titleScreen) {
        m_titleScreen->setHasSaveGame(hasSavedGame());
        m_titleScreen->setUnlockables(isMatchModeUnlocked(), isMirrorModeUnlocked());
    }
}

void Application::toggleMute()
{
    s_config->isMuted = !s_config->isMuted;
    // Applied before saving, so the sound follows the button even when the settings cannot be
    // written.
    applyVolumes();
    saveConfig();
}

// Switches the display only. When the mode is available the setting is left as the caller put it;
// when it is not, the setting is turned off whichever way the call went. Nothing is saved here, so
// the caller must do that, as gotoURL does.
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

// Changes the display and the setting together but does not store them; saving is up to the
// caller.
void Application::setAspectCorrection(bool on)
{
    m_nw->setAspectCorrection(on);
    s_config->aspectCorrection = on;
}

// Reaches only the views that exist now and does not touch the settings. A later match level takes
// its mode from s_config, so a lasting change has to be written there too.
void Application::setColorBlindViewMode(bool on)
{
    if (m_levelView)
        m_levelView->setColorBlindMode(on);
    if (m_matchView)
        m_matchView->setColorBlindMode(on);
}

// Takes over the profile dialog's result: drops the profiles that are not in remaining, selects
// one and loads its progress.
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
    // Tests the profile that is current after the call above, not the requested name. If "C" is
    // selected but only "A" and "B" remain, "A" becomes the current one.
    if (!s_profiles->hasGameState(s_profiles->getCurrentProfile()))
        s_profiles->setCurrentProfile(remaining.first());
    // The load must come before the save: saveGame files the progress in memory under the current
    // profile, so without it the former profile's progress would overwrite the new one's.
    loadCampaignForm(s_profiles->getGameState(s_profiles->getCurrentProfile()));
    saveGame();
}

// Opens one dialog at a time; m_profileModal stays set until onProfileAction clears it.
void Application::showProfile()
{
    if (m_profileModal)
        return;
    m_profileModal = ProfileModal::create();
    UIManager::getInstance().addModal(m_profileModal, kProfileModal);
    m_profileListener = m_profileModal->on<UIEvent>(UIEvent::BUTTON_SELECT, [this](UIEvent& e) { onProfileAction(e); });
}

// Runs for any button, since the edits are already in place and only the title needs refreshing.
// The local pointer keeps the dialog alive while its own event is handled, and shutdown comes
// last.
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
    // A single result is enough to count as a saved game; the same answer decides the welcome text
    // and the continue state.
    const bool hasMetric = !m_campaignStateModel->getLevelMetrics().isEmpty();
    m_titleScreen->updateWelcome(getProfileId(), !hasMetric);
    m_titleScreen->setHasSaveGame(hasMetric);
    m_titleScreen->setUnlockables(isMatchModeUnlocked(), isMirrorModeUnlocked());
}

void Application::gotoURL(const QString& address)
{
    // Strict parsing makes a malformed address invalid where the tolerant mode would try to
    // correct it.
    const QUrl url(address, QUrl::StrictMode);
    if (!isWebAddress(url)) {
        log(QStringLiteral("not opening a link that is not an http or https address"));
        return;
    }
    // The browser opens beside the game: a full-screen game would hide it.
    if (s_config->fullscreenMode) {
        // The setting is changed here because setFullScreen does not record a successful switch.
        // Saving it means that the game also starts windowed next time, unless the player turns
        // full screen on again.
        s_config->fullscreenMode = false;
        setFullScreen(false);
        saveConfig();
    }
    m_nw->browseToUrl(url.toString());
}

} // namespace flumora
