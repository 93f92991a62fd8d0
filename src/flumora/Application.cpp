// The application's one instance, its accessors, start-up with the layers and the splash, and the
// status line.
#include "flumora/Application.h"
#include "flumora/ApplicationInternal.h"
#include "BuildSettings.h"
#include "flumora/AndroidAd.h"
#include "flumora/AppContext.h"
#include "flumora/Config.h"
#include "flumora/GameEnvironment.h"
#include "flumora/GameStateModel.h"
#include "flumora/LevelServerRequest.h"
#include "flumora/Profiles.h"
#include "flumora/SavedRecords.h"
#include "flumora/WorkAhead.h"
#include "flumora/ProgressKeeper.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/FontLibrary.h"
#include "flumora/display/GameUIOverlay.h"
#include "flumora/display/SplashScreen.h"
#include "flumora/display/SummaryScreen.h"
#include "flumora/display/TitleScreen.h"
#include "flumora/display/backgrounds/BackgroundLayer.h"
#include "flumora/events/UIEvent.h"
#include "flumora/ui/UIManager.h"
#include "flumora/utils/MetricCalculator.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/Stage.h"
#include "runtime/Timer.h"
#include "runtime/Tween.h"
#include "runtime/UncaughtError.h"
#include "vozevozeruvu/bridge/NWBridge.h"
#include "vozevozeruvu/bridge/TouchHostBridge.h"
#include "vozevozeruvu/display/TextFactory.h"
#include "vozevozeruvu/utils/EventLatch.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include <QNetworkAccessManager>
#include <QLoggingCategory>
#include <stdexcept>

namespace flumora {

Q_LOGGING_CATEGORY(lcApplication, "flumora.application")

namespace {

using vozevozeruvu::EventLatch;
using vozevozeruvu::SoundManager;
using namespace appshared;

// The values ending in Ms go to Timer::setTimeout as milliseconds. The status values are tween
// durations and delays on the tweens' own scale, so the two groups must not be mixed.
constexpr double kMusicDelay = 0.4;       // title music after start-up
constexpr double kTitleAtMs = 3900;       // the title arrives under the fading splash
constexpr double kWarmUpMs = 10;          // the summary's first drawing
constexpr double kStatusFadeIn = 0.8, kStatusFadeOut = 1, kStatusHold = 3.5, kStatusUpdateHold = 3;

// These statics belong to the process, not to the instance. resetForTests clears the frame rate
// and the bridge, but the factory, the campaign levels and the remote address stay as set, so a
// harness may choose its campaign before the reset and still get it.
int s_coreFrameRate = 30;
std::shared_ptr<vozevozeruvu::NWBridge> s_nw;
Application::BridgeFactory s_bridgeFactory;
// Borrowed, not owned: the asset passed in must outlive its use here. Null stands for the default
// levels.
const vozevozeruvu::Asset* s_campaignLevels = nullptr;
QString s_remoteLevelAddress;

} // namespace

namespace appshared {

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

const vozevozeruvu::Asset& campaignLevels()
{
    return s_campaignLevels ? *s_campaignLevels : AssetLibrary::DefaultLevels;
}

// An id that matches none of the tests gets the last track, so a new background plays something
// even before it has a line here.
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

} // namespace appshared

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
    // Checked before anything is stored. A constructor that throws never runs its destructor, so a
    // refused second instance leaves the first one registered and untouched.
    if (s_instance)
        throw std::logic_error(SINGLETON_ERROR);
    s_instance = this;
    m_workAhead = std::make_unique<WorkAhead>();
    // Start-up needs the stage; the preloader adds the application to it right after making it.
    m_addedId = addEventListener(runtime::Event::ADDED_TO_STAGE, [this](runtime::Event&) { init(); });
}

// The comparison matters after resetForTests: the old application may be destroyed when a newer
// one is already registered, and must not unregister it.
Application::~Application()
{
    if (s_instance == this)
        s_instance = nullptr;
}

Application* Application::getInstance()
{
    return s_instance;
}

// Forgets the instance without destroying it; whoever holds the application still has to let it
// go. Once this has run, a new Application can be constructed without the singleton error.
void Application::resetForTests()
{
    s_instance = nullptr;
    s_config.reset();
    s_profiles.reset();
    s_nw.reset();
    s_coreFrameRate = 30;
    UIManager::reset();
}

// An empty factory, or one that returns null, makes init fall back to TouchHostBridge. It is read
// once, in init, so it has to be set before the application reaches the stage.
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

// Setting an empty address brings back the built-in path.
QString Application::remoteLevelAddress()
{
    return s_remoteLevelAddress.isEmpty() ? REMOTE_LEVEL_PATH : s_remoteLevelAddress;
}

// Wraps a callback for timers and other late callers: it holds only a weak reference, so it
// neither keeps the application alive nor runs on one that is gone. It needs an application
// already owned by a shared_ptr; in the constructor weak_from_this is still empty and the callback
// would never run.
std::function<void()> Application::whileAlive(std::function<void()> fn)
{
    std::weak_ptr<runtime::EventDispatcher> self = weak_from_this();
    return [self, fn = std::move(fn)] {
        if (self.lock())
            fn();
    };
}

// As whileAlive, but also tied to the level token current at the time of the call. Once that token
// is released, callbacks left from its level do nothing, even though the application lives on.
// Called while there is no token, it returns a callback that never runs.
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

// Usable at any time: before a bridge is set, and after a reset, lines go to Qt's log instead of
// the host's.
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

// The model in play, which is not always the campaign's. The pointer is borrowed and makeActive
// may put another model in its place, so ask again rather than keep it. Null without an instance
// or before initApp.
GameStateModel* Application::getGameState()
{
    return s_instance ? s_instance->m_gameStateModel.get() : nullptr;
}

bool Application::hasProfile()
{
    return s_profiles && !s_profiles->getCurrentProfile().isEmpty();
}

// Asks the campaign model rather than the active one, so the answer does not depend on the mode
// being played.
bool Application::hasSavedGame()
{
    return s_instance && s_instance->m_campaignStateModel &&
           !s_instance->m_campaignStateModel->getLevelMetrics().isEmpty();
}

// Compares identity, not content: true only while the campaign's own model object is the active
// one. A copy of it with equal results would not count.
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

// Award 0 opens match mode and award 1 mirror mode. An award missing from the list reads as false,
// so the mode stays locked.
bool Application::isMatchModeUnlocked() const
{
    return m_campaignStateModel && m_campaignStateModel->awards.value(0);
}

bool Application::isMirrorModeUnlocked() const
{
    return m_campaignStateModel && m_campaignStateModel->awards.value(1);
}

// Returns a reference, so both branches must name lasting strings; a temporary in either would
// dangle. Before initApp has made the progress keeper the answer is campaigning.
const QString& Application::levelState() const
{
    return m_progress && m_progress->isRetrying() ? LEVELSTATE_RETRYING : LEVELSTATE_CAMPAIGNING;
}

bool Application::isIndexSavable() const
{
    return m_progress && m_progress->isIndexSavable();
}

bool Application::hasRevertDifficulty() const
{
    return m_progress && m_progress->hasLevelOnlyDifficulty();
}

// The active model and the progress keeper have to change together; setting m_gameStateModel alone
// would leave the keeper working on the previous model. Needs the keeper, so it can be called only
// after initApp has made it.
void Application::makeActive(const std::shared_ptr<GameStateModel>& model)
{
    m_gameStateModel = model;
    m_progress->use(model);
}

// The first test is needed: before start-up both pointers are null and would compare equal, which
// would report a level of the day in play.
bool Application::isPlayingLotd() const
{
    return m_lotdStateModel && m_gameStateModel == m_lotdStateModel;
}

// --- start-up ------------------------------------------------------------------------------------

void Application::init()
{
    if (m_started)
        return;
    // Set before the work begins, so that being added to a stage again cannot build the layers,
    // the store and the listeners a second time.
    m_started = true;
    removeEventListener(m_addedId);
    runtime::Stage* stage = this->stage();

    // The driver lives on the stage's listeners; its house ad goes above the whole application.
    AndroidAd::create(*stage);
    // An error nobody caught costs the game nothing but a line in the host's log.
    runtime::UncaughtError::setHandler([](const QString& line) { log(line); });
    // The cast drops the fraction: 29.97 is stored as 29, and a rate below 1 becomes 0, which the
    // setter refuses, leaving the earlier value in force.
    setCoreFrameRate(int(stage->frameRate()));
    m_isStoryShowing = false;
    FontLibrary::registerFonts();

    // The bridge must be in place before initApp, which uses it in its first line. Until setNw
    // runs, the error handler above writes to Qt's log.
    m_nw = s_bridgeFactory ? s_bridgeFactory(this) : nullptr;
    if (!m_nw)
        m_nw = std::make_shared<vozevozeruvu::TouchHostBridge>(APP_ID, this);
    setNw(m_nw);
    if (m_nw->catchEscape()) {
        // The stage may outlive the application, and this listener is not removed with it. The
        // weak reference turns it into a no-op then, and the lock keeps the application alive
        // while a key is handled.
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

    // The profiles and models come before the store is read, because the loading below fills them.
    // The active model starts as the campaign's, and the keeper is built on that same object.
    s_profiles = std::make_shared<Profiles>();
    m_campaignStateModel = std::make_shared<GameStateModel>();
    m_gameStateModel = m_campaignStateModel;
    m_progress = std::make_unique<ProgressKeeper>(m_campaignStateModel);

    // The store's name includes the version, so changing either part makes the game look for its
    // saves under another name.
    m_saveStateManager = SavedRecords::open(APP_ID + VERSION);
    // Without loaded profiles the campaign model simply stays as constructed.
    if (loadProfiles())
        loadCampaignForm(s_profiles->getGameState(s_profiles->getCurrentProfile()));

    s_config = std::make_shared<Config>();
    loadConfig();

    m_backgroundLayer = std::make_shared<BackgroundLayer>();
    m_gameLayer = std::make_shared<runtime::Sprite>();
    m_interactiveUILayer = std::make_shared<runtime::Sprite>();
    m_staticUiLayer = std::make_shared<runtime::Sprite>();
    // Later children are drawn over earlier ones, so this order is the stacking: background, game,
    // interactive interface, static interface. The splash goes into the last of these and so
    // covers the others.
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
        // Something else may have taken the screen in the meantime, so it is removed only if it is
        // still a direct child here. The alpha goes back to 1 in either case, or its real showing
        // would be invisible.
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
    // The latch sits on the splash itself, so capturing it strongly would make it keep itself
    // alive. Inside, the locked pointer holds it through removeChild, which may drop the layer's
    // reference, so that shutdown still has an object to work on.
    EventLatch::create(*splash, UIEvent::HIDE_COMPLETE, [weakSplash] {
        if (auto s = weakSplash.lock()) {
            if (auto* parent = s->parent())
                parent->removeChild(s.get());
            s->shutdown();
        }
    });
    // The title comes by the clock and does not wait for the splash to finish hiding, so the two
    // overlap.
    runtime::Timer::setTimeout(kTitleAtMs, whileAlive([this] { initGame(); }));
    splash->show();
}

void Application::initGame()
{
    // The reading that startUp spread over the splash has to be complete before the title is
    // built, however few frames the splash was given.
    m_workAhead->finishCampaign();
    m_backgroundLayer->load(Background::NIGHT_HILLS);
    showTitleScreen();
    // What the store lost at start-up is told now: until the title the splash covers the status line.
    if (const QString notice = storeOpenedNotice(); !notice.isEmpty())
        showStatusMsg(notice);
}

void Application::showTitleScreen()
{
    // Every return to the title makes the campaign active again, whichever mode was left.
    makeActive(m_campaignStateModel);
    m_backgroundLayer->load(Background::NIGHT_HILLS);
    // The saved-game and unlock flags are worked out at this moment; an award won later shows when
    // the next title screen is made.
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
    // Tweens of an earlier message must go first, or its pending fade-out would hide the new text
    // too soon.
    runtime::Tween::killTweensOf(m_txtStatus.get());
    runtime::TweenVars in;
    in.alpha = 1;
    runtime::Tween::to(m_txtStatus, kStatusFadeIn, in);
    runtime::TweenVars out;
    out.autoAlpha = 0;
    // The delay counts from now, not from the end of the fade-in: the line is fully shown from 0.8
    // to 3.5, then fades and is gone at 4.5. The two tweens therefore never drive the alpha at the
    // same time.
    out.delay = kStatusHold;
    runtime::Tween::to(m_txtStatus, kStatusFadeOut, out);
}

// For text that changes while it is being read: it appears at full strength with no fade-in, and
// each call starts the hold again. The line stays up as long as updates come less than 3 apart,
// and is gone 4 after the last one.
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

// --- title actions -------------------------------------------------------------------------------

// --- the campaign ----------------------------------------------------------------------------------

// --- the trophy room ---------------------------------------------------------------------------------

// --- levels of the day ------------------------------------------------------------------------------

// --- match mode ------------------------------------------------------------------------------------

// --- notices and awards ------------------------------------------------------------------------------

// --- the HUD, pause and the pause menu -------------------------------------------------------------

// --- quitting, keys and the host -------------------------------------------------------------------

} // namespace flumora
