#include "flumora/Application.h"
#include "BuildSettings.h"
#include "flumora/AndroidAd.h"
#include "flumora/AppContext.h"
#include "flumora/Config.h"
#include "flumora/DifficultyLevel.h"
#include "flumora/GameEnvironment.h"
#include "flumora/GameStateModel.h"
#include "flumora/Profiles.h"
#include "flumora/WorkAhead.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/FontLibrary.h"
#include "flumora/display/GameUIOverlay.h"
#include "flumora/display/LevelInfoScreen.h"
#include "flumora/display/LevelView.h"
#include "flumora/display/ChampionScreen.h"
#include "flumora/display/MatchLevelView.h"
#include "flumora/display/StoryScreen.h"
#include "flumora/display/PauseMenu.h"
#include "flumora/display/SplashScreen.h"
#include "flumora/display/SummaryScreen.h"
#include "flumora/display/TitleScreen.h"
#include "flumora/display/backgrounds/BackgroundLayer.h"
#include "flumora/display/entities/ScoreBlurb.h"
#include "flumora/display/ui/AwardModal.h"
#include "flumora/display/ui/InGameDifficultyModal.h"
#include "flumora/display/ui/TrophyRoomModal.h"
#include "flumora/display/ui/QuestionModal.h"
#include "flumora/display/ui/ProfileModal.h"
#include "flumora/events/AdEvent.h"
#include "flumora/events/GameEvent.h"
#include "flumora/events/ScoreEvent.h"
#include "flumora/events/TutorialEvent.h"
#include "flumora/events/UIEvent.h"
#include "flumora/level/LevelController.h"
#include "flumora/level/LevelModel.h"
#include "flumora/level/MatchController.h"
#include "flumora/level/xml/LevelValidator.h"
#include "flumora/ui/UIManager.h"
#include "flumora/utils/MatchLevelGenerator.h"
#include "flumora/utils/MetricCalculator.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/Stage.h"
#include "runtime/Timer.h"
#include "runtime/Tween.h"
#include "runtime/UncaughtError.h"
#include "vozevozeruvu/bridge/NWBridge.h"
#include "vozevozeruvu/bridge/TouchHostBridge.h"
#include "vozevozeruvu/display/TextFactory.h"
#include "vozevozeruvu/savestate/SOSaveStateManagerImpl.h"
#include "vozevozeruvu/utils/EventLatch.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QLoggingCategory>
#include <exception>
#include <stdexcept>

namespace flumora {

namespace {
Q_LOGGING_CATEGORY(lcApplication, "flumora.application")

using vozevozeruvu::EventLatch;
using vozevozeruvu::SoundManager;

const QString kProfilesKey = QStringLiteral("profiles");
const QString kConfigKey = QStringLiteral("gameConfig");
const QString kGameDataKey = QStringLiteral("gameData");
const QString kFirstProfile = QStringLiteral("Player 1");
const QString kPlaying = QStringLiteral("playing");
const QString kAfter = QStringLiteral("after");
const QString kPauseMenu = QStringLiteral("pauseMenu");
const QString kProfileModal = QStringLiteral("profileModal");
const QString kNotifyModal = QStringLiteral("notifyModal");
const QString kAwardModal = QStringLiteral("awardModal");
const QString kStoryScreen = QStringLiteral("storyScreen");
const QString kTrophyRoom = QStringLiteral("trophyRoom");
const QString kDifficultyChange = QStringLiteral("difficultyChange");

// Full screen as the game asks for it: the design stage at 32 bits.
constexpr int kFullWidth = 800, kFullHeight = 600, kFullDepth = 32;

constexpr double kMusicDelay = 0.4;       // title music after start-up
constexpr double kTitleAtMs = 3900;       // the title arrives under the fading splash
constexpr double kWarmUpMs = 10;          // the summary's first drawing
constexpr double kTilesInAt = 3.5;        // a level's tiles pop in after the banner has dropped
constexpr double kFailDelay = 1;          // "Whoops!" and the falling tiles after a leak
constexpr double kJingleDelay = 0.6;
constexpr double kTitleLightenDelay = 2.9;
constexpr double kStatusFadeIn = 0.8, kStatusFadeOut = 1, kStatusHold = 3.5, kStatusUpdateHold = 3;
constexpr int kFastForwardHintLastLevel = 4;
constexpr double kMatchTilesInAt = 1.5;
constexpr int kMatchLevelPoints = 200, kMirrorLevelPoints = 350;
constexpr double kBlurbX = 730, kBlurbY = 570;
constexpr int kMirrorAwardLevels = 50;
constexpr int kLightWater = 0, kZonChamp = 1, kMirrorZen = 2, kUltrazoner = 3;
constexpr unsigned kMatchAwardLevel = 24; // the level before which match mode opens
constexpr double kStoryMusicFade = 2.4;
constexpr double kTrophyRoomLift = 40;

int s_coreFrameRate = 30;
std::shared_ptr<vozevozeruvu::NWBridge> s_nw;
Application::BridgeFactory s_bridgeFactory;
const vozevozeruvu::Asset* s_campaignLevels = nullptr;
QString s_remoteLevelAddress;

// A web address the game may fetch from or hand to the browser.
bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

const vozevozeruvu::Asset& campaignLevels()
{
    return s_campaignLevels ? *s_campaignLevels : AssetLibrary::DefaultLevels;
}

const vozevozeruvu::Asset& musicFor(const QString& backgroundId)
{
    if (backgroundId == Background::BLUE_SKY || backgroundId == Background::DAY_SKY)
        return AssetLibrary::InGameDuzevaVazMusic;
    if (backgroundId == Background::SNOWY_HILLS)
        return AssetLibrary::IstanbulMusic;
    if (backgroundId == Background::OUTER_SPACE)
        return AssetLibrary::DriftingMusic;
    return AssetLibrary::GlideMusic;
}

// The record of the level being played, or the empty metric when it has none.
QVariantMap currentMetric(const GameStateModel& model)
{
    const QVariantList& metrics = model.getLevelMetrics();
    const qsizetype index = qsizetype(model.levelIndex());
    if (index < metrics.size() && metrics[index].typeId() == QMetaType::QVariantMap)
        return metrics[index].toMap();
    return MetricCalculator::getEmptyMetric();
}

std::optional<QVariantMap> storedMetric(const GameStateModel& model, unsigned index)
{
    const QVariantList& metrics = model.getLevelMetrics();
    if (qsizetype(index) < metrics.size() && metrics[qsizetype(index)].typeId() == QMetaType::QVariantMap)
        return metrics[qsizetype(index)].toMap();
    return std::nullopt;
}

unsigned metricCount(const GameStateModel& model)
{
    return unsigned(model.getLevelMetrics().size());
}

} // namespace

const QString Application::REMOTE_LEVEL_PATH =
    QString::fromUtf8(buildsettings::WEBSERVICE_HOST) + QStringLiteral("/ws/game/bnt.flumora/levels/");
const QString Application::LEVELMAKER_PATH =
    QString::fromUtf8(buildsettings::SITE_URL) + QStringLiteral("/levelmaker.html?dr=12");
const QString Application::BNT_PATH = QString::fromUtf8(buildsettings::SITE_URL);
const QString Application::FACEBOOK_PATH = QString::fromUtf8(buildsettings::SOCIAL_URL_2);
const QString Application::TWITTER_PATH = QString::fromUtf8(buildsettings::SOCIAL_URL_1);
const QString Application::DOWNLOAD_PATH =
    QString::fromUtf8(buildsettings::SITE_URL) + QStringLiteral("/download.html?webref=true&s=ag");
const QString Application::ENVIRONMENT = GameEnvironment::STANDALONE;
const char* const Application::SINGLETON_ERROR =
    "Application can only created once.\n Use Application.getInstance() instead.";

// --- the instance ------------------------------------------------------------------------------

Application::Application()
{
    if (s_instance)
        throw std::logic_error(SINGLETON_ERROR);
    s_instance = this;
    m_workAhead = std::make_unique<WorkAhead>();
    // Start-up needs the stage; the preloader adds the application to it right after making it.
    m_addedId = addEventListener(runtime::Event::ADDED_TO_STAGE, [this](runtime::Event&) { init(); });
}

Application::~Application()
{
    if (m_levelsReply) {
        QObject::disconnect(m_levelsReply, nullptr, m_levelsReply, nullptr);
        m_levelsReply->abort();
        delete m_levelsReply;
        m_levelsReply = nullptr;
    }
    if (m_remoteLoadTimeout)
        runtime::Timer::clearTimeout(m_remoteLoadTimeout);
    if (s_instance == this)
        s_instance = nullptr;
}

Application* Application::getInstance()
{
    return s_instance;
}

void Application::resetForTests()
{
    s_instance = nullptr;
    s_config.reset();
    s_profiles.reset();
    s_nw.reset();
    s_coreFrameRate = 30;
    UIManager::reset();
}

void Application::setBridgeFactory(BridgeFactory factory)
{
    s_bridgeFactory = std::move(factory);
}

void Application::setCampaignLevels(const vozevozeruvu::Asset* levels)
{
    s_campaignLevels = levels;
}

void Application::setRemoteLevelAddress(const QString& address)
{
    s_remoteLevelAddress = address;
}

QString Application::remoteLevelAddress()
{
    return s_remoteLevelAddress.isEmpty() ? REMOTE_LEVEL_PATH : s_remoteLevelAddress;
}

std::function<void()> Application::whileAlive(std::function<void()> fn)
{
    std::weak_ptr<runtime::EventDispatcher> self = weak_from_this();
    return [self, fn = std::move(fn)] {
        if (self.lock())
            fn();
    };
}

std::function<void()> Application::forThisLevel(std::function<void()> fn)
{
    std::weak_ptr<runtime::EventDispatcher> self = weak_from_this();
    std::weak_ptr<int> token = m_levelToken;
    return [self, token, fn = std::move(fn)] {
        if (self.lock() && token.lock())
            fn();
    };
}

// --- static accessors ----------------------------------------------------------------------------

int Application::coreFrameRate()
{
    return s_coreFrameRate;
}

void Application::setCoreFrameRate(int framesPerSecond)
{
    // A rate of 0 or less would make every fill step infinite; keep the last sound value.
    if (framesPerSecond <= 0) {
        qCWarning(lcApplication) << "ignoring frame rate" << framesPerSecond;
        return;
    }
    s_coreFrameRate = framesPerSecond;
}

vozevozeruvu::NWBridge* Application::nw()
{
    return s_nw.get();
}

void Application::setNw(std::shared_ptr<vozevozeruvu::NWBridge> bridge)
{
    s_nw = std::move(bridge);
}

void Application::log(const QString& line)
{
    if (s_nw)
        s_nw->log(line);
    else
        qCInfo(lcApplication).noquote() << line;
}

Config* Application::getConfig()
{
    return s_config.get();
}

GameStateModel* Application::getGameState()
{
    return s_instance ? s_instance->m_gameStateModel.get() : nullptr;
}

bool Application::hasProfile()
{
    return s_profiles && !s_profiles->getCurrentProfile().isEmpty();
}

bool Application::hasSavedGame()
{
    return s_instance && s_instance->m_campaignStateModel &&
           !s_instance->m_campaignStateModel->getLevelMetrics().isEmpty();
}

bool Application::willSaveProgress() const
{
    return m_gameStateModel && m_gameStateModel == m_campaignStateModel;
}

QString Application::getProfileId() const
{
    return s_profiles ? s_profiles->getCurrentProfile() : QString();
}

QStringList Application::getProfileList() const
{
    return s_profiles ? s_profiles->getIds() : QStringList();
}

BackgroundLayer* Application::getBackground() const
{
    return m_backgroundLayer.get();
}

QVariantList Application::getLevelMetrics() const
{
    return m_gameStateModel ? m_gameStateModel->getLevelMetrics() : QVariantList();
}

bool Application::isMatchModeUnlocked() const
{
    return m_campaignStateModel && m_campaignStateModel->awards.value(0);
}

bool Application::isMirrorModeUnlocked() const
{
    return m_campaignStateModel && m_campaignStateModel->awards.value(1);
}

bool Application::isPlayingLotd() const
{
    return m_lotdStateModel && m_gameStateModel == m_lotdStateModel;
}

// --- start-up ------------------------------------------------------------------------------------

void Application::init()
{
    if (m_started)
        return;
    m_started = true;
    removeEventListener(m_addedId);
    runtime::Stage* stage = this->stage();

    // The driver lives on the stage's listeners; its house ad goes above the whole application.
    AndroidAd::create(*stage);
    // An error nobody caught costs the game nothing but a line in the host's log.
    runtime::UncaughtError::setHandler([](const QString& line) { log(line); });
    setCoreFrameRate(int(stage->frameRate()));
    m_isStoryShowing = false;
    FontLibrary::registerFonts();

    m_nw = s_bridgeFactory ? s_bridgeFactory(this) : nullptr;
    if (!m_nw)
        m_nw = std::make_shared<vozevozeruvu::TouchHostBridge>(APP_ID, this);
    setNw(m_nw);
    if (m_nw->catchEscape()) {
        std::weak_ptr<runtime::EventDispatcher> self = weak_from_this();
        stage->on<runtime::KeyboardEvent>(runtime::KeyboardEvent::KEY_UP, [self](runtime::KeyboardEvent& e) {
            if (auto app = self.lock())
                static_cast<Application*>(app.get())->onKey(e);
        });
    }
    initApp();
}

void Application::initApp()
{
    m_nw->setPlayState(kPlaying);

    s_profiles = std::make_shared<Profiles>();
    m_levelState = LEVELSTATE_CAMPAIGNING;
    m_campaignStateModel = std::make_shared<GameStateModel>();
    m_gameStateModel = m_campaignStateModel;

    m_saveStateManager = vozevozeruvu::SOSaveStateManagerImpl::create(APP_ID + VERSION);
    if (loadProfiles())
        loadCampaignForm(s_profiles->getGameState(s_profiles->getCurrentProfile()));

    s_config = std::make_shared<Config>();
    loadConfig();

    m_backgroundLayer = std::make_shared<BackgroundLayer>();
    m_gameLayer = std::make_shared<runtime::Sprite>();
    m_interactiveUILayer = std::make_shared<runtime::Sprite>();
    m_staticUiLayer = std::make_shared<runtime::Sprite>();
    addChild(m_backgroundLayer);
    addChild(m_gameLayer);
    addChild(m_interactiveUILayer);
    addChild(m_staticUiLayer);
    UIManager& ui = UIManager::create(m_staticUiLayer, m_interactiveUILayer);

    // Drawn once, invisibly, so that its first real showing does not stall a frame; its parts are
    // made during the splash.
    m_summaryScreen = std::make_shared<SummaryScreen>(AppContext::screenRect(), SummaryScreen::Parts::Later);
    m_summaryScreen->setAlpha(0);
    addChild(m_summaryScreen);
    runtime::Timer::setTimeout(kWarmUpMs, whileAlive([this] {
        if (m_summaryScreen->parent() == this)
            removeChild(m_summaryScreen.get());
        m_summaryScreen->setAlpha(1);
    }));

    m_gameUIOverlay = std::make_shared<GameUIOverlay>(m_gameStateModel, false, AppContext::uiRect());

    m_txtStatus = vozevozeruvu::TextFactory::createTextField(
        vozevozeruvu::TextFactory::getHtmlText(QString(), 20, 0xFFFFFF, true, false, FontLibrary::neuropol), 20,
        0xFFFFFF, true);
    m_txtStatus->setAlpha(0);
    m_txtStatus->setVisible(false);
    m_txtStatus->setPosition(4, 4);
    ui.addStaticOverlay(m_txtStatus);

    m_gameStateModel->addSubscriber(m_gameUIOverlay);
    ui.addInteractiveOverlay(m_gameUIOverlay);
    m_gameUIOverlay->on<UIEvent>(UIEvent::BUTTON_SELECT, [this](UIEvent& e) { onOverlayAction(e); });

    showSplashScreen();
    // Read a slice a frame while the splash shows (nothing needs it before the title), together
    // with the summary's parts and the title's pictures.
    m_workAhead->startUp(campaignLevels(), m_campaignStateModel, m_summaryScreen,
                         whileAlive([this] { loadLevelsInternal(campaignLevels()); }));
    m_failCount = 0;

    // The game runs full screen unless the player has left it (Escape).
    if (s_config->fullscreenMode && m_nw->isFullScreenAvailable(kFullWidth, kFullHeight, kFullDepth))
        m_nw->setFullScreenOn(kFullWidth, kFullHeight, kFullDepth);
}

void Application::showSplashScreen()
{
    SoundManager::getInstance().playMusicDelayed(AssetLibrary::DuzevaVazMusic, kMusicDelay);
    auto splash = std::make_shared<SplashScreen>();
    m_staticUiLayer->addChild(splash);
    std::weak_ptr<SplashScreen> weakSplash = splash;
    EventLatch::create(*splash, UIEvent::HIDE_COMPLETE, [weakSplash] {
        if (auto s = weakSplash.lock()) {
            if (auto* parent = s->parent())
                parent->removeChild(s.get());
            s->shutdown();
        }
    });
    runtime::Timer::setTimeout(kTitleAtMs, whileAlive([this] { initGame(); }));
    splash->show();
}

void Application::initGame()
{
    m_workAhead->finishCampaign();
    m_backgroundLayer->load(Background::NIGHT_HILLS);
    showTitleScreen();
    // What the store lost at start-up is told now: until the title the splash covers the status line.
    if (m_saveStateManager->recovery() == vozevozeruvu::StoreRecovery::RestoredPrevious)
        showStatusMsg(QStringLiteral("The last save was damaged: the save before it is restored."));
    else if (m_saveStateManager->recovery() == vozevozeruvu::StoreRecovery::StartedEmpty)
        showStatusMsg(QStringLiteral("The saved game was damaged: starting afresh."));
}

void Application::showTitleScreen()
{
    m_gameStateModel = m_campaignStateModel;
    m_backgroundLayer->load(Background::NIGHT_HILLS);
    m_titleScreen = std::make_shared<TitleScreen>(ENVIRONMENT, !m_campaignStateModel->getLevelMetrics().isEmpty(),
                                                  isMatchModeUnlocked(), isMirrorModeUnlocked(),
                                                  AppContext::screenRect());
    m_titleScreen->on<UIEvent>(UIEvent::BUTTON_SELECT, [this](UIEvent& e) { onTitleAction(e); });
    m_gameLayer->addChild(m_titleScreen);
    m_titleScreen->show();
}

// --- status line -----------------------------------------------------------------------------------

void Application::showStatusMsg(const QString& text)
{
    m_txtStatus->setHtmlText(vozevozeruvu::TextFactory::getHtmlText(text, 20, 0xFFFFFF, true, false, FontLibrary::neuropol));
    m_txtStatus->setVisible(true);
    runtime::Tween::killTweensOf(m_txtStatus.get());
    runtime::TweenVars in;
    in.alpha = 1;
    runtime::Tween::to(m_txtStatus, kStatusFadeIn, in);
    runtime::TweenVars out;
    out.autoAlpha = 0;
    out.delay = kStatusHold;
    runtime::Tween::to(m_txtStatus, kStatusFadeOut, out);
}

void Application::updateStatusMsg(const QString& text)
{
    m_txtStatus->setHtmlText(vozevozeruvu::TextFactory::getHtmlText(text, 20, 0xFFFFFF, true, false, FontLibrary::neuropol));
    m_txtStatus->setVisible(true);
    runtime::Tween::killTweensOf(m_txtStatus.get());
    m_txtStatus->setAlpha(1);
    runtime::TweenVars out;
    out.autoAlpha = 0;
    out.delay = kStatusUpdateHold;
    runtime::Tween::to(m_txtStatus, kStatusFadeOut, out);
}

// --- records and the store -----------------------------------------------------------------------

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
    QVariantMap form = m_campaignStateModel->toExternalForm();

    // While a level is replayed its earlier result lives in memory as the retry metric; the store
    // keeps it in the level's place until the replay has produced something better.
    if (const auto& retry = m_campaignStateModel->retryMetric(); retry && !GameStateModel::isMetricEmpty(*retry)) {
        QVariantList metrics = form.value(QStringLiteral("levelMetrics")).toList();
        const qsizetype index = qsizetype(m_campaignStateModel->levelIndex());
        if (index < metrics.size()) {
            const QVariant current = metrics[index];
            if (GameStateModel::isMetricEmpty(current) || MetricCalculator::isSecondBetter(current.toMap(), *retry)) {
                metrics[index] = *retry;
                form.insert(QStringLiteral("levelMetrics"), metrics);
            }
        }
    }
    s_profiles->setGameState(profile, form);
    return m_saveStateManager->saveState(*s_profiles, kProfilesKey);
}

void Application::loadCampaignForm(const QVariantMap& form)
{
    m_campaignStateModel->loadExternalForm(form);
    // The index read is also the one to store: a save before the next advance (the title's quit,
    // a replay from the trophy room) must not put the player back at the first level.
    m_campaignStateModel->savableLevelIndex = m_campaignStateModel->levelIndex();
}

bool Application::clearGame()
{
    m_gameStateModel->reset();
    // The new game starts at level 0, and so does what is stored of it.
    if (m_isIndexSavable)
        m_gameStateModel->savableLevelIndex = 0;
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

void Application::onProfileAction(UIEvent& event)
{
    if (event.action == ProfileModal::ACCEPT) {
        const QVariantMap params = event.params.value_or(QVariantMap());
        updateProfiles(params.value(QStringLiteral("selected")).toString(),
                       params.value(QStringLiteral("remaining")).toStringList());
    }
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

// --- title actions -------------------------------------------------------------------------------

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

// --- the campaign ----------------------------------------------------------------------------------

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

    GameStateModel& model = *m_gameStateModel;
    if (model.levelIndex() >= unsigned(m_levelCollection.size())) {
        model.setLevelIndex(0);
        if (m_isIndexSavable)
            model.savableLevelIndex = 0;
    }
    if (then)
        then();
}

void Application::playLevel(const LevelDef& level, bool notifyAllowed)
{
    if (milestoneBeforeLevel(level, notifyAllowed))
        return;
    playLevelInternal(level);
}

bool Application::milestoneBeforeLevel(const LevelDef& level, bool notifyAllowed)
{
    GameStateModel& model = *m_gameStateModel;
    if (notifyAllowed && m_gameStateModel == m_campaignStateModel && model.levelIndex() == kMatchAwardLevel &&
        metricCount(model) == kMatchAwardLevel && !model.awards.value(kLightWater)) {
        model.awards[kLightWater] = true;
        model.matchLevelIndex = 0;
        model.updateTotalScore();
        notifyAward(AwardDef(AwardDef::LIGHT_WATER), [this, level] {
            notifyUnlock(QStringLiteral("MATCH MODE has been unlocked on the main menu!"), level);
        });
        return true;
    }
    // Shown on every start of its level: a retry and a replay from the trophy room too.
    const int page = StoryScreen::getScreenIndexForLevel(int(model.levelIndex()));
    if (page != -1 && !isPlayingLotd()) {
        showStory(page, level);
        return true;
    }
    return false;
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
    // The next level's pictures are made while this one's banner shows.
    if (const qsizetype next = qsizetype(m_gameStateModel->levelIndex()) + 1; next < m_levelCollection.size())
        m_workAhead->warmLevel(m_levelCollection[next]);
}

void Application::listenToController()
{
    LevelController& c = *m_levelController;
    auto& ids = m_controllerListeners;
    ids.push_back(c.on<GameEvent>(GameEvent::LEVEL_FAIL, [this](GameEvent&) { onLevelFail(); }));
    ids.push_back(c.on<GameEvent>(GameEvent::SECOND_TICK, [this](GameEvent& e) {
        if (m_gameUIOverlay && m_levelModel)
            m_gameUIOverlay->setTime(e.timeElapsed);
    }));
    ids.push_back(c.on<GameEvent>(GameEvent::LEVEL_WIN, [this](GameEvent& e) { onLevelWin(e); }));
    ids.push_back(c.on<ScoreEvent>(ScoreEvent::GAIN_SCORE,
                                   [this](ScoreEvent& e) { m_gameStateModel->incrementLevelScore(e.pointsGained); }));
    ids.push_back(c.on<ScoreEvent>(ScoreEvent::MAKE_MOVE, [this](ScoreEvent&) { m_gameStateModel->incrementLevelMoves(1); }));
    ids.push_back(c.on<TutorialEvent>(TutorialEvent::TUTORIAL_START, [this](TutorialEvent&) {
        m_gameUIOverlay->showSkipTutorial();
        m_gameUIOverlay->hideActionButtons();
        m_gameUIOverlay->hideStatusText();
    }));
    ids.push_back(c.on<TutorialEvent>(TutorialEvent::TUTORIAL_END, [this](TutorialEvent&) {
        m_gameUIOverlay->hideSkipTutorial();
        m_gameUIOverlay->showActionButtons();
        m_gameUIOverlay->showStatusText();
    }));
    ids.push_back(c.on<GameEvent>(GameEvent::PATH_COMPLETE, [this](GameEvent&) {
        if (m_levelModel->hasActiveTutorial() || m_gameStateModel->levelIndex() > unsigned(kFastForwardHintLastLevel))
            return;
        m_gameUIOverlay->showFastforwardHint();
    }));
    ids.push_back(c.on<GameEvent>(GameEvent::PATH_INCOMPLETE, [this](GameEvent&) { m_gameUIOverlay->hideFastForwardHint(); }));
}

void Application::tearDownLevel()
{
    // Whatever was scheduled for the old level (its failure's repeat, its start) must not reach
    // the next level or the title.
    m_levelToken = std::make_shared<int>(0);
    const bool wasPaused = m_levelModel && m_levelModel->isPaused;

    if (m_levelController) {
        for (runtime::ListenerId id : m_controllerListeners)
            m_levelController->removeEventListener(id);
        m_levelController->shutdown();
    }
    m_controllerListeners.clear();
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
    m_gameStateModel->clearLevelMetrics();
    m_gameUIOverlay->setTime(0);
    ++m_failCount;

    auto next = forThisLevel([this] {
        if (!milestoneAfterFailure())
            repeatLevel();
    });
    const double bannerTime = m_levelInfo ? m_levelInfo->show(QStringLiteral("Whoops!"), QStringLiteral("Try again..."), kFailDelay) : 0;
    const double viewTime = m_levelView->hide(kFailDelay);
    if (m_levelInfo && bannerTime > viewTime)
        EventLatch::create(*m_levelInfo, UIEvent::HIDE_COMPLETE, next);
    else
        EventLatch::create(*m_levelView, UIEvent::HIDE_COMPLETE, next);
}

bool Application::milestoneAfterFailure()
{
    if (m_failCount != 2 || m_gameStateModel != m_campaignStateModel ||
        m_gameStateModel->difficultyLevel == DifficultyLevel::EASY)
        return false;
    checkDifficultyChange();
    return true;
}

void Application::checkDifficultyChange()
{
    if (m_gameStateModel->difficultyLevel == DifficultyLevel::EASY) {
        repeatLevel();
        return;
    }
    auto dialog = InGameDifficultyModal::create();
    std::weak_ptr<InGameDifficultyModal> weakDialog = dialog;
    showMilestoneModal(dialog, kDifficultyChange, [this, weakDialog](const QString& action) {
        auto answered = weakDialog.lock();
        if (action == InGameDifficultyModal::YES) {
            if (answered && answered->isLevelOnly()) {
                useEasyForThisLevel();
            } else {
                m_gameStateModel->difficultyLevel = DifficultyLevel::EASY;
                m_gameStateModel->savableDifficulty = DifficultyLevel::EASY;
            }
        }
        repeatLevel();
    });
}

void Application::repeatLevel()
{
    playLevel(m_levelCollection[qsizetype(m_gameStateModel->levelIndex())]);
}

void Application::holdBetterRetryMetric()
{
    GameStateModel& model = *m_gameStateModel;
    const QVariantMap current = currentMetric(model);
    if (const auto& held = model.retryMetric())
        model.setRetryMetric(MetricCalculator::getBestMetric(current, *held));
    else
        model.setRetryMetric(current);
}

void Application::retryLevel()
{
    m_levelState = LEVELSTATE_RETRYING;
    holdBetterRetryMetric();
    m_gameStateModel->clearLevelMetrics();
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
    model.setLevelScore(result.score);
    model.setLevelTrophy(result.trophyId);
    model.setLevelMoves(event.levelMoves);
    model.setLevelTime(event.timeUsed);
    model.setLevelPipesFilled(event.pipesFilled);
    const int newTotal = model.score();

    SoundManager& sound = SoundManager::getInstance();
    sound.playMusicDelayed(AssetLibrary::GlideSuccess, kJingleDelay);
    sound.playSound(AssetLibrary::CheeringSound);
    if (const auto& background = m_backgroundLayer->getBackground())
        background->darken(0);
    m_gameUIOverlay->hide();
    m_summaryListener = m_summaryScreen->on<UIEvent>(UIEvent::BUTTON_SELECT, [this](UIEvent& e) { onSummaryAction(e); });

    auto show = forThisLevel([this, result, oldTotal, newTotal] {
        m_summaryScreen->setVisible(true);
        m_summaryScreen->show(result.fillScore, result.timeScore, result.movesScore, oldTotal, newTotal,
                              result.trophyId, 0);
    });
    if (!milestoneBeforeSummary(show))
        show();
}

bool Application::milestoneBeforeSummary(const std::function<void()>& showSummary)
{
    GameStateModel& campaign = *m_campaignStateModel;
    if (m_gameStateModel != m_campaignStateModel || campaign.awards.value(kUltrazoner) ||
        !areAllTrophiesUnlockedPlatinum())
        return false;
    campaign.awards[kUltrazoner] = true;
    m_summaryScreen->setVisible(false);
    notifyAward(AwardDef(AwardDef::ULTRAZON), showSummary);
    return true;
}

void Application::onSummaryAction(UIEvent& event)
{
    m_summaryScreen->removeEventListener(m_summaryListener);
    m_summaryListener = 0;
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
        m_levelState = LEVELSTATE_RETRYING;
        holdBetterRetryMetric();
        then = [this] { retryLevel(); };
    } else if (action == QLatin1String("mainMenu")) {
        model.revertRetryMetricIfBetterThan(currentMetric(model));
        m_levelState = LEVELSTATE_CAMPAIGNING;
        model.clearRetryMetric();
        model.setLevelIndex(model.levelIndex() + 1);
        if (m_isIndexSavable)
            model.savableLevelIndex = model.levelIndex();
        model.pruneLastMetricIfEmpty();
        saveGame();
        then = [this] { returnMainMenu(); };
    } else {
        qCWarning(lcApplication) << "summary action not known:" << action;
        m_summaryListener = m_summaryScreen->on<UIEvent>(UIEvent::BUTTON_SELECT, [this](UIEvent& e) { onSummaryAction(e); });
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
    if (m_doRevertDifficulty) {
        auto revert = std::move(m_doRevertDifficulty);
        m_doRevertDifficulty = nullptr;
        revert();
    }
    model.revertRetryMetricIfBetterThan(currentMetric(model));
    const bool allPlatinum = areAllTrophiesUnlockedPlatinum();

    model.setLevelIndex(model.levelIndex() + 1);
    if (m_isIndexSavable)
        model.savableLevelIndex = model.levelIndex();
    const unsigned length = unsigned(m_levelCollection.size());
    if (metricCount(model) == length)
        m_levelState = LEVELSTATE_RETRYING;
    if (m_levelState == LEVELSTATE_RETRYING && metricCount(model) == model.levelIndex())
        m_levelState = LEVELSTATE_CAMPAIGNING;

    if (auto earlier = storedMetric(model, model.levelIndex()))
        model.setRetryMetric(*earlier);
    else
        model.clearRetryMetric();
    model.clearLevelMetrics();
    saveGame();

    if (model.levelIndex() >= length)
        finishCollection(allPlatinum);
    else
        playLevel(m_levelCollection[qsizetype(model.levelIndex())]);
}

bool Application::areAllTrophiesUnlockedPlatinum() const
{
    if (m_levelCollection.isEmpty())
        return false;
    for (qsizetype i = 0; i < m_levelCollection.size(); ++i) {
        const auto metric = storedMetric(*m_campaignStateModel, unsigned(i));
        if (!metric || metric->value(QStringLiteral("trophy")).toString() != MetricCalculator::PLATINUM_TROPHY)
            return false;
    }
    return true;
}

void Application::finishCollection(bool allPlatinum)
{
    GameStateModel& model = *m_gameStateModel;
    model.setLevelIndex(0);
    if (m_isIndexSavable)
        model.savableLevelIndex = 0;
    if (m_gameStateModel != m_campaignStateModel) {
        showStatusMsg(QStringLiteral("Check back soon for new levels of the day!"));
        returnMainMenu();
        return;
    }
    // What opens here is stored by the next save (the champion screen's quit, the title's quit,
    // the next advance).
    auto finalStory = [this] { showFinalStory(); };
    const AwardDef ultrazoner(AwardDef::ULTRAZON);
    if (!model.awards.value(kZonChamp)) {
        model.awards[kZonChamp] = true;
        model.mirrorLevelIndex = 0;
        model.updateTotalScore();
        const bool ultra = allPlatinum && !model.awards.value(kUltrazoner);
        if (ultra)
            model.awards[kUltrazoner] = true;
        std::function<void()> afterChamp = finalStory;
        if (ultra)
            afterChamp = [this, ultrazoner, finalStory] { notifyAward(ultrazoner, finalStory); };
        notifyUnlock(QStringLiteral("MIRROR MATCH has been unlocked on the main menu!"), std::nullopt,
                     AwardDef(AwardDef::CHAMP), afterChamp);
        return;
    }
    if (allPlatinum && !model.awards.value(kUltrazoner)) {
        model.awards[kUltrazoner] = true;
        notifyAward(ultrazoner, finalStory);
        return;
    }
    finalStory();
}

void Application::showFinalStory()
{
    if (isPlayingLotd())
        return;
    showStory(StoryScreen::getFinalStoryIndex(), std::nullopt);
}

void Application::showStory(int page, std::optional<LevelDef> next)
{
    closeStory();
    // Made right before it shows: it pictures the screen as it is now.
    m_storyScreen = std::make_shared<StoryScreen>(page, std::move(next));
    m_storyListener = m_storyScreen->addEventListener(StoryScreen::CLOSE, [this](runtime::Event&) { onStoryClose(); });
    UIManager::getInstance().addModal(m_storyScreen, kStoryScreen);
    m_isStoryShowing = true;
    SoundManager::getInstance().fadeOutMusic(kStoryMusicFade);
}

void Application::onStoryClose()
{
    auto story = std::move(m_storyScreen);
    m_storyScreen.reset();
    if (!story)
        return;
    UIManager::getInstance().removeModal(kStoryScreen);
    m_isStoryShowing = false;
    story->removeEventListener(m_storyListener);
    m_storyListener = 0;
    const std::optional<LevelDef> next = story->nextLevelDef;
    if (next)
        playLevelInternal(*next);
    else
        showWinScreen();
    story->shutdown();
}

void Application::closeStory()
{
    auto story = std::move(m_storyScreen);
    m_storyScreen.reset();
    m_isStoryShowing = false;
    if (!story)
        return;
    UIManager::getInstance().removeModal(kStoryScreen);
    story->removeEventListener(m_storyListener);
    m_storyListener = 0;
    story->shutdown();
}

void Application::showWinScreen()
{
    SoundManager& sound = SoundManager::getInstance();
    sound.stopMusic();
    sound.playMusic(AssetLibrary::IstanbulMusic);
    if (m_championScreen)
        return;
    m_championScreen = std::make_shared<ChampionScreen>(unsigned(std::max(0, m_campaignStateModel->score())));
    m_gameLayer->addChild(m_championScreen);
    m_championListener =
        m_championScreen->on<UIEvent>(UIEvent::BUTTON_SELECT, [this](UIEvent& e) { onChampionAction(e); });
}

void Application::onChampionAction(UIEvent& event)
{
    auto champion = std::move(m_championScreen);
    m_championScreen.reset();
    if (!champion)
        return;
    champion->removeEventListener(m_championListener);
    m_championListener = 0;
    std::weak_ptr<ChampionScreen> weakChampion = champion;
    EventLatch::create(*champion, UIEvent::HIDE_COMPLETE, [weakChampion] {
        if (auto c = weakChampion.lock()) {
            if (auto* parent = c->parent())
                parent->removeChild(c.get());
            c->shutdown();
        }
    });
    champion->hide();
    if (event.action == ChampionScreen::QUIT) {
        SoundManager::getInstance().stopMusic();
        saveGame();
        checkQuit();
    } else {
        // "mainMenu", and anything else the screen may send: never leave the player on it.
        returnMainMenu();
    }
}

// --- the trophy room ---------------------------------------------------------------------------------

void Application::showTrophyRoom()
{
    if (m_trophyRoom)
        return;
    const GameStateModel& campaign = *m_campaignStateModel;
    m_trophyRoom = TrophyRoomModal::create(m_levelCollection, campaign.getLevelMetrics(), campaign.score(), 0,
                                           AwardDef::convertRawArray(campaign.awards));
    UIManager::getInstance().addModal(m_trophyRoom, kTrophyRoom);
    m_trophyRoom->setY(m_trophyRoom->y() - kTrophyRoomLift);
    m_trophyRoomListener =
        m_trophyRoom->on<UIEvent>(UIEvent::BUTTON_SELECT, [this](UIEvent& e) { onTrophyRoomAction(e); });
}

void Application::closeTrophyRoom()
{
    auto room = std::move(m_trophyRoom);
    m_trophyRoom.reset();
    if (!room)
        return;
    UIManager::getInstance().removeModal(kTrophyRoom);
    room->removeEventListener(m_trophyRoomListener);
    m_trophyRoomListener = 0;
    room->shutdown();
}

void Application::onTrophyRoomAction(UIEvent& event)
{
    closeTrophyRoom();
    if (!event.params)
        return; // "done": the title stays
    const QVariantMap& params = *event.params;
    bool indexRead = false;
    const uint index = params.value(QStringLiteral("index")).toUInt(&indexRead);
    const QString difficulty = params.value(QStringLiteral("difficulty")).toString();
    GameStateModel& campaign = *m_campaignStateModel;
    // Only a level the room shows open: one with a result, or the next one to play.
    if (!indexRead || index >= unsigned(m_levelCollection.size()) || index > metricCount(campaign) ||
        !DifficultyLevel::isKnown(difficulty)) {
        log(QStringLiteral("trophy room: no such level to replay"));
        return;
    }
    m_gameStateModel = m_campaignStateModel;
    bindOverlayTo(m_campaignStateModel);
    campaign.setLevelIndex(index);
    if (auto earlier = storedMetric(campaign, index))
        campaign.setRetryMetric(*earlier);
    else
        campaign.clearRetryMetric();
    m_levelState = LEVELSTATE_RETRYING;
    campaign.clearLevelMetrics();
    campaign.difficultyLevel = difficulty;
    leaveTitle([this] { doCampaign(); });
}

void Application::returnMainMenu()
{
    m_gameStateModel->setLevelIndex(m_gameStateModel->savableLevelIndex);
    closePauseMenu();
    closeMilestoneModals();
    endLevelsRequest();
    tearDownLevel();
    tearDownMatch();
    // A this-level-only switch to easy ends with the run; a new game must not inherit it.
    m_doRevertDifficulty = nullptr;
    if (m_levelInfo) {
        m_levelInfo->shutdown();
        m_staticUiLayer->removeChild(m_levelInfo.get());
        m_levelInfo.reset();
    }

    loadLevelsInternal(campaignLevels());
    m_gameStateModel = m_campaignStateModel;

    SoundManager& sound = SoundManager::getInstance();
    sound.stopMusic();
    sound.playMusic(AssetLibrary::DuzevaVazMusic);
    if (const auto& background = m_backgroundLayer->getBackground())
        background->lighten(kTitleLightenDelay);
    showTitleScreen();
}

void Application::useEasyForThisLevel()
{
    GameStateModel& model = *m_gameStateModel;
    const QString earlier = model.difficultyLevel;
    model.difficultyLevel = DifficultyLevel::EASY;
    std::weak_ptr<GameStateModel> weakModel = m_gameStateModel;
    m_doRevertDifficulty = [weakModel, earlier] {
        if (auto m = weakModel.lock())
            m->difficultyLevel = earlier;
    };
}

// --- levels of the day ------------------------------------------------------------------------------

void Application::doLotd()
{
    prepareModeStart(false);
    std::weak_ptr<GameStateModel> run = m_lotdStateModel;
    loadLevels(remoteLevelAddress(), [this, run] {
        // The player may have gone back to the title (a host exit) while the levels came in.
        if (!isPlayingLotd() || run.lock() != m_lotdStateModel || m_levelCollection.isEmpty())
            return;
        playLevel(m_levelCollection[0]);
    });
}

void Application::loadLevels(const QString& address, std::function<void()> then)
{
    showStatusMsg(QStringLiteral("Connecting to level server..."));
    endLevelsRequest();

    const QUrl url(address, QUrl::StrictMode);
    if (!isWebAddress(url)) {
        onLevelsStreamError(QStringLiteral("the level server's address is not an http or https address"));
        return;
    }
    if (!m_network)
        m_network = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest request(url);
    // The game's own time-out runs on its clock; the network keeps none of its own.
    request.setTransferTimeout(0);
    QNetworkReply* reply = m_network->get(request);
    m_levelsReply = reply;
    m_loadCompleteHandler = [this, then = std::move(then)] {
        m_loadCompleteHandler = nullptr;
        if (then)
            then();
    };

    std::weak_ptr<runtime::EventDispatcher> self = weak_from_this();
    // Each listener has the reply as its context, so stopping to listen is one disconnect.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [self, this, reply](qint64 loaded, qint64 total) {
        if (self.lock() && reply == m_levelsReply)
            onLevelsProgress(loaded, total);
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [self, this, reply] {
        if (self.lock() && reply == m_levelsReply)
            onLevelsFinished(reply);
    });
    m_remoteLoadTimeout = runtime::Timer::setTimeout(REMOTE_LEVEL_TIMEOUT, whileAlive([this] {
        m_remoteLoadTimeout = 0;
        onLevelsTimeout();
    }));
}

void Application::endLevelsRequest()
{
    if (m_remoteLoadTimeout) {
        runtime::Timer::clearTimeout(m_remoteLoadTimeout);
        m_remoteLoadTimeout = 0;
    }
    if (QNetworkReply* reply = std::exchange(m_levelsReply, nullptr)) {
        QObject::disconnect(reply, nullptr, reply, nullptr);
        reply->abort();
        reply->deleteLater();
    }
}

void Application::onLevelsFinished(QNetworkReply* reply)
{
    // An answer with an HTTP error status is judged by its text like any other; only a request
    // that got no answer at all is an error.
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    const QNetworkReply::NetworkError error = reply->error();
    if (answered || error == QNetworkReply::NoError) {
        const QByteArray text = reply->read(MAX_REMOTE_LEVEL_BYTES + 1);
        endLevelsRequest();
        if (text.size() > MAX_REMOTE_LEVEL_BYTES)
            onLevelsStreamError(QStringLiteral("the answer is larger than a level file can be"));
        else
            onLevelsLoaded(text);
        return;
    }
    const QString reason = reply->errorString();
    const bool security = error == QNetworkReply::SslHandshakeFailedError;
    endLevelsRequest();
    onLevelsError(security ? QStringLiteral("securityError") : QStringLiteral("ioError"), reason);
}

void Application::onLevelsLoaded(const QByteArray& text)
{
    auto handler = std::move(m_loadCompleteHandler);
    m_loadCompleteHandler = nullptr;
    std::optional<QList<LevelDef>> levels = LevelValidator::loadCollection(text, QStringLiteral("levels of the day"));
    if (!levels) {
        onLevelsStreamError(QStringLiteral("the answer holds no playable level"));
        return;
    }
    m_levelCollection = *levels;
    GameStateModel& model = *m_gameStateModel;
    if (model.levelIndex() >= unsigned(m_levelCollection.size())) {
        model.setLevelIndex(0);
        if (m_isIndexSavable)
            model.savableLevelIndex = 0;
    }
    showStatusMsg(QStringLiteral("...loaded!"));
    if (handler)
        handler();
}

void Application::onLevelsProgress(qint64 loaded, qint64 total)
{
    if (loaded > MAX_REMOTE_LEVEL_BYTES) {
        endLevelsRequest();
        onLevelsStreamError(QStringLiteral("the answer is larger than a level file can be"));
        return;
    }
    const qint64 percent = total <= 0 ? std::min<qint64>(86, loaded / 20000) : 100 * loaded / total;
    updateStatusMsg(QStringLiteral("Loading levels...") + QString::number(percent) + QStringLiteral("%"));
}

void Application::onLevelsTimeout()
{
    endLevelsRequest();
    playFallbackLevels(QStringLiteral("Couldn't contact the level server (timeout).  Loading cached levels."),
                       QStringLiteral("no answer within %1 ms").arg(REMOTE_LEVEL_TIMEOUT));
}

void Application::onLevelsStreamError(const QString& reason)
{
    endLevelsRequest();
    playFallbackLevels(QStringLiteral("Connection error.  Check firewall.  Loading cached levels."), reason);
}

void Application::onLevelsError(const QString& typeName, const QString& reason)
{
    endLevelsRequest();
    playFallbackLevels(QStringLiteral("Couldn't contact the level server:") + typeName +
                           QStringLiteral(":  Loading cached levels."),
                       typeName + QStringLiteral(" (") + reason + QStringLiteral(")"));
}

void Application::playFallbackLevels(const QString& status, const QString& reason)
{
    m_loadCompleteHandler = nullptr;
    log(QStringLiteral("levels of the day: ") + reason + QStringLiteral("; playing the cached levels"));
    showStatusMsg(status);
    if (!isPlayingLotd())
        return;
    loadLevelsInternal(AssetLibrary::FallBackLotdLevels);
    if (m_levelCollection.isEmpty()) {
        showStatusMsg(QStringLiteral("The levels could not be read."));
        returnMainMenu();
        return;
    }
    playLevel(m_levelCollection[qsizetype(m_gameStateModel->levelIndex())]);
}

// --- match mode ------------------------------------------------------------------------------------

unsigned Application::matchSeriesIndex() const
{
    const GameStateModel& campaign = *m_campaignStateModel;
    const int index = isMirrorModeUnlocked() ? campaign.mirrorLevelIndex : campaign.matchLevelIndex;
    // A mode opened by its award but stored without its counter starts at its first level.
    return unsigned(std::max(0, index));
}

void Application::doMatch()
{
    prepareModeStart(true);
    playMatchLevel(matchSeriesIndex(), true);
}

void Application::playMatchLevel(unsigned index, bool start)
{
    const LevelDef level = MatchLevelGenerator::generateLevel(int(index));
    m_backgroundLayer->load(level.backgroundId);
    SoundManager::getInstance().playMusic(musicFor(level.backgroundId));

    m_gameUIOverlay->show();
    m_gameUIOverlay->update();
    m_gameUIOverlay->setTime(0);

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

    EventLatch::create(*m_matchView, UIEvent::SHOW_COMPLETE, forThisLevel([this] {
        m_matchController->startLevel();
        m_gameUIOverlay->showActionButtons();
    }));
    if (index == 0 && m_levelInfo)
        m_levelInfo->show(QStringLiteral("Match Mode"), QStringLiteral("Ready, set, go!"), 0);
    m_matchView->show(kMatchTilesInAt, isMirrorModeUnlocked());

    if (index > 0 && !start) {
        SoundManager::getInstance().playRandomSound({&AssetLibrary::BonusOneSound, &AssetLibrary::BonusTwoSound});
        auto blurb = std::make_shared<ScoreBlurb>(isMirrorModeUnlocked() ? kMirrorLevelPoints : kMatchLevelPoints);
        blurb->setPosition(kBlurbX, kBlurbY);
        m_staticUiLayer->addChild(blurb);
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

void Application::onMatchWin()
{
    m_matchController->removeEventListener(m_matchWinListener);
    m_matchWinListener = 0;
    // Nothing to pause between the win and the next level.
    m_gameUIOverlay->hideActionButtons();
    if (m_levelInfo)
        m_levelInfo->show(QStringLiteral("NICE JOB!"),
                          QStringLiteral("Get ready for level ") + QString::number(matchSeriesIndex() + 2), 0);
    SoundManager& sound = SoundManager::getInstance();
    sound.playSound(AssetLibrary::CheeringSound);
    sound.playSound(AssetLibrary::BonusTwoSound);
    EventLatch::create(*m_matchView, UIEvent::HIDE_COMPLETE, forThisLevel([this] { advanceMatch(); }));
    m_matchView->hide();
}

void Application::advanceMatch()
{
    GameStateModel& campaign = *m_campaignStateModel;
    if (isMirrorModeUnlocked()) {
        campaign.mirrorLevelIndex = int(matchSeriesIndex()) + 1;
        campaign.updateTotalScore();
        if (campaign.mirrorLevelIndex == kMirrorAwardLevels && !campaign.awards.value(kMirrorZen)) {
            campaign.awards[kMirrorZen] = true;
            if (m_levelInfo)
                m_levelInfo->setVisible(false);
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
    if (!m_matchController && !m_matchView && !m_matchModel)
        return;
    m_levelToken = std::make_shared<int>(0);
    if (m_matchController) {
        m_matchController->removeEventListener(m_matchWinListener);
        m_matchController->shutdown();
    }
    m_matchWinListener = 0;
    if (m_matchView) {
        runtime::Tween::killTweensOf(m_matchView.get());
        runtime::Tween::killDelayedCallsTo(m_matchView.get());
        m_matchView->shutdown();
        m_gameLayer->removeChild(m_matchView.get());
    }
    m_matchView.reset();
    m_matchController.reset();
    m_matchModel.reset();
}

// --- notices and awards ------------------------------------------------------------------------------

void Application::showMilestoneModal(const std::shared_ptr<runtime::Sprite>& dialog, const QString& name,
                                     std::function<void(const QString&)> then)
{
    // One dialog of a name at a time: a leftover one would never be answered.
    if (const auto it = m_milestoneModals.find(name); it != m_milestoneModals.end()) {
        it->second.dialog->removeEventListener(it->second.listener);
        UIManager::getInstance().removeModal(name);
        if (auto* modal = dynamic_cast<AbstractModalDialog*>(it->second.dialog.get()))
            modal->shutdown();
        m_milestoneModals.erase(it);
    }
    MilestoneModal& entry = m_milestoneModals[name];
    entry.dialog = dialog;
    entry.listener = dialog->on<UIEvent>(UIEvent::BUTTON_SELECT, [this, name, then = std::move(then)](UIEvent& e) {
        const auto it = m_milestoneModals.find(name);
        if (it == m_milestoneModals.end())
            return;
        const MilestoneModal done = it->second;
        m_milestoneModals.erase(it);
        const QString action = e.action;
        done.dialog->removeEventListener(done.listener);
        UIManager::getInstance().removeModal(name);
        if (auto* modal = dynamic_cast<AbstractModalDialog*>(done.dialog.get()))
            modal->shutdown();
        if (then)
            then(action);
    });
    UIManager::getInstance().addModal(dialog, name);
}

void Application::closeMilestoneModals()
{
    closeStory();
    closeTrophyRoom();
    auto open = std::move(m_milestoneModals);
    m_milestoneModals.clear();
    for (auto& [name, entry] : open) {
        entry.dialog->removeEventListener(entry.listener);
        UIManager::getInstance().removeModal(name);
        if (auto* modal = dynamic_cast<AbstractModalDialog*>(entry.dialog.get()))
            modal->shutdown();
    }
}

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
        if (then)
            then();
    });
}

// --- the HUD, pause and the pause menu -------------------------------------------------------------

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

// --- quitting, keys and the host -------------------------------------------------------------------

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
