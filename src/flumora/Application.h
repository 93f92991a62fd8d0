#pragma once
#include "flumora/awards/AwardDef.h"
#include "flumora/level/LevelDef.h"
#include "runtime/Sprite.h"
#include "runtime/TextField.h"
#include "vozevozeruvu/bridge/HostBridgeTarget.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <vector>

namespace runtime {
class KeyboardEvent;
}
namespace vozevozeruvu {
class NWBridge;
class SaveStateManager;
struct Asset;
} // namespace vozevozeruvu

namespace flumora {

class BackgroundLayer;
class ChampionScreen;
class StoryScreen;
class TrophyRoomModal;
class Config;
class GameEvent;
class GameStateModel;
class GameUIOverlay;
class LevelController;
class LevelInfoScreen;
class LevelModel;
class LevelServerRequest;
class ProgressKeeper;
class LevelView;
class MatchController;
class MatchLevelView;
class PauseMenu;
class ProfileModal;
class Profiles;
class ScoreEvent;
class SummaryScreen;
class TitleScreen;
class UIEvent;
class WorkAhead;

// The game's one controller and the root of everything it shows. The preloader makes it once and
// adds it to the display; start-up runs when it reaches the stage: the records and the store, the
// four layers (background, game, interactive UI, static UI), the UI manager, the HUD, the status
// line and the summary screen, then the maker splash and, at 3.9 s, the title. From the title it
// leads the campaign from level to level: the level banner, the play view and its controller, the
// failure and its repeat, the win with the summary and its choices, pause and the host's calls;
// the milestones between levels (awards, story pages, the easier difficulty, the champion
// screen), replays from the trophy room, the match series, the levels of the day from the level
// server, the profiles dialog, the display settings and links.
//
// Other parts reach it through getInstance() and the static accessors. Make it with
// std::make_shared; a second one while the first lives throws std::logic_error.
//
// One class, one file per flow: Application.cpp (the instance, the accessors, start-up, the
// status line), ApplicationRecords.cpp (the store, profiles and display settings),
// ApplicationActions.cpp (the title, the HUD, pause, quitting and the host's calls),
// ApplicationCampaign.cpp (the play loop), ApplicationMilestones.cpp (awards, story pages, the
// easier difficulty, the champion screen, the trophy room), ApplicationMatch.cpp and
// ApplicationLotd.cpp. What leaving a level means for the stored progress is ProgressKeeper's
// alone; the level server's request is LevelServerRequest.
class Application : public runtime::Sprite, public vozevozeruvu::HostBridgeTarget {
public:
    // --- build constants and settings -----------------------------------------------------------
    static inline const QString APP_ID = QStringLiteral("flumora");
    static inline const QString VERSION = QStringLiteral("1.3.000");
    static const QString REMOTE_LEVEL_PATH;
    static const QString LEVELMAKER_PATH;
    static const QString BNT_PATH;
    static const QString FACEBOOK_PATH;
    static const QString TWITTER_PATH;
    static const QString DOWNLOAD_PATH;
    static constexpr int REMOTE_LEVEL_TIMEOUT = 6000; // milliseconds
    static inline const QString LEVELSTATE_RETRYING = QStringLiteral("levelStateRetrying");
    static inline const QString LEVELSTATE_CAMPAIGNING = QStringLiteral("levelStateCampaigning");
    static const QString ENVIRONMENT;
    static const char* const SINGLETON_ERROR;

    // How the host bridge is made at start-up (main hands over the window this way). Without a
    // factory the bridge has no window: full screen, exit and links then do nothing.
    using BridgeFactory = std::function<std::shared_ptr<vozevozeruvu::NWBridge>(vozevozeruvu::HostBridgeTarget*)>;
    static void setBridgeFactory(BridgeFactory factory);
    // The campaign's level file: the embedded collection unless a test or a tool points the game
    // at another one (null restores the embedded one).
    static void setCampaignLevels(const vozevozeruvu::Asset* levels);
    // The level server's address for the levels of the day: REMOTE_LEVEL_PATH unless a test
    // points the game at a server of its own (an empty text restores it).
    static void setRemoteLevelAddress(const QString& address);
    static QString remoteLevelAddress();
    // A downloaded level file larger than this is not read.
    static constexpr qint64 MAX_REMOTE_LEVEL_BYTES = 4 * 1024 * 1024;

    Application();
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one instance; null before it is made.
    static Application* getInstance();
    // Forgets the instance and every static record so that a test can start a new one. The game
    // never calls it: its instance lives for the whole run.
    static void resetForTests();

    // --- accessors for the rest of the game ----------------------------------------------------
    // The stage frame rate read at start-up; 30 until then.
    static int coreFrameRate();
    static void setCoreFrameRate(int framesPerSecond);
    // The host bridge made at start-up; none until then.
    static vozevozeruvu::NWBridge* nw();
    static void setNw(std::shared_ptr<vozevozeruvu::NWBridge> bridge);
    // A diagnostic line to the host bridge's log, or to the debug log while no bridge is attached.
    static void log(const QString& line);

    // The live settings; null before start-up.
    static Config* getConfig();
    // The active progress model (the campaign's, or a levels-of-the-day run's); null before start-up.
    static GameStateModel* getGameState();
    static bool hasProfile();
    // The campaign holds at least one level result (whichever model is active).
    static bool hasSavedGame();
    bool willSaveProgress() const;
    QString getProfileId() const;
    QStringList getProfileList() const;
    BackgroundLayer* getBackground() const;
    const QList<LevelDef>& getLevelCollection() const { return m_levelCollection; }
    QVariantList getLevelMetrics() const;

    // --- commands for screens and dialogs ------------------------------------------------------
    // The first profile, "Player 1", with empty progress; selected and stored.
    void createProfile();
    bool saveConfig();
    void toggleMute();
    void setFullScreen(bool on);
    // Hands the flag to the host, then records it in the settings (the caller stores them).
    void setAspectCorrection(bool on);
    // The colour-blind marks of the play views in use; the settings are the caller's to write.
    void setColorBlindViewMode(bool on);
    // The profiles dialog's accept: keeps only the listed profiles (a new name gets empty
    // progress), selects one, plays on with its progress and stores the profiles.
    void updateProfiles(const QString& selected, const QStringList& remaining);
    // Opens the profiles dialog over the title.
    void showProfile();
    // Opens a web address in the system's browser, leaving full screen first. Only http and
    // https addresses are opened.
    void gotoURL(const QString& address);

    // --- records and the store ---------------------------------------------------------------
    // Writes the campaign progress into the current profile and stores the profiles; nothing
    // without a current profile. A level in play is stored with a finished result only: its
    // earlier one while it is replayed (a crash cannot lose it), never its unfinished count.
    bool saveGame();
    bool loadProfiles();
    bool loadConfig();
    bool clearGame();

    // --- the flow ------------------------------------------------------------------------------
    void showTitleScreen();
    void showStatusMsg(const QString& text);
    void updateStatusMsg(const QString& text);
    void prepareModeStart(bool matchMode);
    void doCampaign();
    // Reads an embedded level file into the collection; an unreadable file leaves it empty.
    void loadLevelsInternal(const vozevozeruvu::Asset& levels, std::function<void()> then = {});
    void playLevel(const LevelDef& level, bool notifyAllowed = true);
    void repeatLevel();
    void retryLevel();
    void advanceLevel();
    void returnMainMenu();
    bool isMatchModeUnlocked() const;
    bool isMirrorModeUnlocked() const;
    bool isPlayingLotd() const;
    // Plays on easy until the next advance, then goes back to the difficulty in use now.
    void useEasyForThisLevel();

    // Levels of the day: the collection from the level server, or the embedded fallback when the
    // server cannot be reached or answers with something that is not a level file.
    void doLotd();
    // Asks the server for the collection; the continuation runs once it is loaded. On a time-out
    // or an error the fallback collection is played instead.
    void loadLevels(const QString& address, std::function<void()> then);
    // The download's progress on the status line (a total of 0 or less: the server gave none).
    void onLevelsProgress(qint64 loaded, qint64 total);
    void onLevelsTimeout();
    // The request could not start, or the answer was no level file.
    void onLevelsStreamError(const QString& reason);
    // A transport or security error, by the error's type name.
    void onLevelsError(const QString& typeName, const QString& reason);
    bool isLoadingLevels() const;

    // Match mode and mirror match mode: an endless series of generated levels, continued at the
    // stored index (the mirror series once mirror match is open).
    void doMatch();
    void playMatchLevel(unsigned index, bool start = false);
    // The series index in play: the mirror series' once mirror match is open.
    unsigned matchSeriesIndex() const;

    // The notice of a newly opened mode; when dismissed, plays the level (when given), then
    // shows the award (when given) with the continuation.
    void notifyUnlock(const QString& message, const std::optional<LevelDef>& level,
                      const std::optional<AwardDef>& award = std::nullopt, std::function<void()> then = {});
    // The award dialog; the continuation runs when it is dismissed.
    void notifyAward(const AwardDef& award, std::function<void()> then);
    // After a second failure: the offer to play on easy, for this level or for good.
    void checkDifficultyChange();
    // Every campaign level over the trophy room, where an open level can be replayed.
    void showTrophyRoom();
    // The champion screen after the campaign's final story.
    void showWinScreen();
    // Every level of the collection has a campaign result with a platinum trophy.
    bool areAllTrophiesUnlockedPlatinum() const;
    void pause(bool immediate = false);
    void unpause(bool immediate = false);
    void checkQuit();

    // --- host bridge callbacks -----------------------------------------------------------------
    void NWSetActivated(bool active) override;
    void NWEscape() override;
    bool NWRequestOSExit() override;
    void NWOnRestored() override;
    void NWSetMinimized(bool) override {}
    void NWRequestMax() override {}
    void NWRespond(const QString&) override {}

    // --- what the application holds (read by tests and tools) -------------------------------------
    const std::shared_ptr<GameStateModel>& campaignStateModel() const { return m_campaignStateModel; }
    const std::shared_ptr<GameStateModel>& lotdStateModel() const { return m_lotdStateModel; }
    const std::shared_ptr<Profiles>& profiles() const { return s_profiles; }
    const std::shared_ptr<vozevozeruvu::SaveStateManager>& saveStateManager() const { return m_saveStateManager; }
    const std::shared_ptr<BackgroundLayer>& backgroundLayer() const { return m_backgroundLayer; }
    const runtime::SpritePtr& gameLayer() const { return m_gameLayer; }
    const runtime::SpritePtr& interactiveUILayer() const { return m_interactiveUILayer; }
    const runtime::SpritePtr& staticUiLayer() const { return m_staticUiLayer; }
    const std::shared_ptr<GameUIOverlay>& gameUIOverlay() const { return m_gameUIOverlay; }
    const std::shared_ptr<SummaryScreen>& summaryScreen() const { return m_summaryScreen; }
    const std::shared_ptr<LevelInfoScreen>& levelInfo() const { return m_levelInfo; }
    const std::shared_ptr<TitleScreen>& titleScreen() const { return m_titleScreen; }
    const std::shared_ptr<PauseMenu>& pauseMenu() const { return m_pauseMenu; }
    const std::shared_ptr<ProfileModal>& profileModal() const { return m_profileModal; }
    const std::shared_ptr<TrophyRoomModal>& trophyRoom() const { return m_trophyRoom; }
    const std::shared_ptr<StoryScreen>& storyScreen() const { return m_storyScreen; }
    const std::shared_ptr<ChampionScreen>& championScreen() const { return m_championScreen; }
    bool isStoryShowing() const { return m_isStoryShowing; }
    const std::shared_ptr<LevelModel>& levelModel() const { return m_levelModel; }
    const std::shared_ptr<LevelController>& levelController() const { return m_levelController; }
    const std::shared_ptr<LevelView>& levelView() const { return m_levelView; }
    const std::shared_ptr<LevelModel>& matchModel() const { return m_matchModel; }
    const std::shared_ptr<MatchController>& matchController() const { return m_matchController; }
    const std::shared_ptr<MatchLevelView>& matchView() const { return m_matchView; }
    const runtime::TextFieldPtr& txtStatus() const { return m_txtStatus; }
    const QString& levelState() const;
    int failCount() const { return m_failCount; }
    bool isIndexSavable() const;
    bool hasRevertDifficulty() const;
    // The bookkeeping of the levels played: the level in play, its held earlier result, the
    // stored index and difficulty.
    const ProgressKeeper& progress() const { return *m_progress; }

private:
    void init();
    void initApp();
    void initGame();
    void showSplashScreen();
    void onKey(runtime::KeyboardEvent& event);

    // Title, HUD, summary and pause menu choices.
    void onTitleAction(UIEvent& event);
    void onOverlayAction(UIEvent& event);
    void onSummaryAction(UIEvent& event);
    void onPauseMenuAction(UIEvent& event);
    void onProfileAction(UIEvent& event);
    // Tells the title who plays now and what that profile has opened.
    void refreshTitleProfile();
    void startCampaign(const QString& difficulty);
    void continueCampaign();
    // The HUD follows the model; it stops listening to the other model when asked.
    void bindOverlayTo(const std::shared_ptr<GameStateModel>& model, bool leaveOther = true);
    void leaveTitle(std::function<void()> then);

    // One level.
    void playLevelInternal(const LevelDef& level);
    void listenToController();
    void onLevelFail();
    void onLevelWin(GameEvent& event);
    // A controller's points (campaign and match alike): counted only for a campaign level in play.
    void onGainScore(ScoreEvent& event);
    void showSummary(const GameEvent& result);
    // Takes the level in play off the display and stops everything of it that is still pending.
    void tearDownLevel();
    void tearDownMatch();
    void onLevelsLoaded(const QByteArray& text);
    // Cancels the time-out and stops listening to the request; a late answer is not heard.
    void endLevelsRequest();
    void playFallbackLevels(const QString& status, const QString& reason);
    void onMatchWin();
    void advanceMatch();
    // A dialog of the milestones as a named modal: on any choice it is removed and shut down,
    // then `then` runs. returnMainMenu() closes such dialogs without running their continuation.
    void showMilestoneModal(const std::shared_ptr<runtime::Sprite>& dialog, const QString& name,
                            std::function<void(const QString& action)> then);
    void closeMilestoneModals();
    void closePauseMenu();
    void applyVolumes();
    // What the player is told on the title about the store as it was opened; empty: nothing.
    QString storeOpenedNotice() const;
    // Tells the player on the status line that a save failed ("progress", "settings") and why.
    void tellSaveFailed(const QString& what);
    // A stored progress form becomes the campaign.
    void loadCampaignForm(const QVariantMap& form);
    // The model the flow plays with from now on: the campaign's or a levels-of-the-day run's.
    void makeActive(const std::shared_ptr<GameStateModel>& model);

    // Where the campaign's milestones (awards, story pages, the easier-difficulty offer, the end
    // of the campaign) come in. Each returns true when it has taken over the flow.
    bool milestoneBeforeLevel(const LevelDef& level, bool notifyAllowed);
    bool milestoneAfterFailure();
    bool milestoneBeforeSummary(const std::function<void()>& showSummary);
    // The end of the collection: the unlocks and awards, the final story, the champion screen.
    void finishCollection(bool allPlatinum);
    // A story page over everything; its close plays the level, or shows the champion screen
    // after the final story.
    void showStory(int page, std::optional<LevelDef> next);
    void showFinalStory();
    void onStoryClose();
    void closeStory();
    void onChampionAction(UIEvent& event);
    // Fades the champion screen out and removes it; the flow goes on without waiting.
    void closeChampionScreen();
    void onTrophyRoomAction(UIEvent& event);
    void closeTrophyRoom();

    // A callback that runs only while the level it was made for is still the one in play.
    std::function<void()> forThisLevel(std::function<void()> fn);
    // A callback that runs only while this application lives.
    std::function<void()> whileAlive(std::function<void()> fn);

    static inline Application* s_instance = nullptr;
    static inline std::shared_ptr<Config> s_config;
    static inline std::shared_ptr<Profiles> s_profiles;

    QList<LevelDef> m_levelCollection;
    std::shared_ptr<GameStateModel> m_gameStateModel;
    std::shared_ptr<GameStateModel> m_campaignStateModel;
    std::shared_ptr<GameStateModel> m_lotdStateModel;
    std::shared_ptr<LevelModel> m_levelModel;
    std::shared_ptr<LevelController> m_levelController;
    std::shared_ptr<LevelModel> m_matchModel;
    std::shared_ptr<MatchLevelView> m_matchView;
    std::shared_ptr<MatchController> m_matchController;
    std::shared_ptr<vozevozeruvu::SaveStateManager> m_saveStateManager;
    std::shared_ptr<vozevozeruvu::NWBridge> m_nw;
    int m_failCount = 0;
    // What leaving a level means, the level state, whether the run stores its index, the stored
    // index and difficulty, and a this-level-only switch to easy.
    std::unique_ptr<ProgressKeeper> m_progress;
    std::shared_ptr<BackgroundLayer> m_backgroundLayer;
    std::shared_ptr<LevelView> m_levelView;
    std::shared_ptr<LevelInfoScreen> m_levelInfo;
    std::shared_ptr<SummaryScreen> m_summaryScreen;
    runtime::SpritePtr m_gameLayer;
    std::shared_ptr<GameUIOverlay> m_gameUIOverlay;
    std::shared_ptr<PauseMenu> m_pauseMenu;
    std::shared_ptr<ProfileModal> m_profileModal;
    std::shared_ptr<TrophyRoomModal> m_trophyRoom;
    std::shared_ptr<StoryScreen> m_storyScreen;
    std::shared_ptr<ChampionScreen> m_championScreen;
    std::shared_ptr<TitleScreen> m_titleScreen;
    runtime::SpritePtr m_staticUiLayer;
    runtime::SpritePtr m_interactiveUILayer;
    runtime::TextFieldPtr m_txtStatus;
    bool m_isStoryShowing = false;
    bool m_seenFirstAd = false;

    bool m_started = false;
    runtime::ListenerId m_addedId = 0;
    std::vector<runtime::ListenerId> m_controllerListeners;
    runtime::ListenerId m_matchWinListener = 0;
    runtime::ListenerId m_matchScoreListener = 0;
    // The milestone dialogs on display, by modal name, with their listeners.
    struct MilestoneModal {
        std::shared_ptr<runtime::Sprite> dialog;
        runtime::ListenerId listener = 0;
    };
    std::map<QString, MilestoneModal> m_milestoneModals;

    // The level server's request with its time-out.
    std::unique_ptr<LevelServerRequest> m_levelRequest;
    std::function<void()> m_loadCompleteHandler;
    runtime::ListenerId m_summaryListener = 0;
    runtime::ListenerId m_pauseMenuListener = 0;
    runtime::ListenerId m_profileListener = 0;
    runtime::ListenerId m_trophyRoomListener = 0;
    runtime::ListenerId m_storyListener = 0;
    runtime::ListenerId m_championListener = 0;
    // The level files kept for the run, and what is made ahead of the screens.
    std::unique_ptr<WorkAhead> m_workAhead;
    // Replaced at every level start and teardown: callbacks made for a level hold it weakly.
    std::shared_ptr<int> m_levelToken = std::make_shared<int>(0);
};

} // namespace flumora
