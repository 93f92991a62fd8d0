// Start-up, the accessors, the settings as they are applied, activation and the keys.
#include "support/ApplicationHarness.h"
#include "flumora/GameEnvironment.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/SplashScreen.h"
#include "flumora/display/backgrounds/BackgroundLayer.h"
#include "flumora/events/GameEvent.h"
#include "flumora/events/UIEvent.h"
#include "runtime/KeyboardEvent.h"
#include "support/Screenshot.h"
#include "vozevozeruvu/savestate/SOSaveStateManagerImpl.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include <QFile>

using namespace apptest;
using flumora::Application;
using vozevozeruvu::SoundManager;

namespace {

// Builds a stored "profiles" record with one active profile, "Player 1", that has finished
// `metrics` levels. The level index equals the number of results, so profileAt(2) holds results
// for levels 0 and 1 and puts the player at index 2. Starting from the empty form keeps the keys
// that are not set here.
QVariantMap profileAt(int metrics)
{
    QVariantList list;
    for (int i = 0; i < metrics; ++i)
        list.append(QVariantMap{{"score", 500}, {"moves", 2}, {"time", 3000}, {"trophy", "SilverTrophy"}, {"pipes", 3}});
    QVariantMap form = flumora::GameStateModel::getEmptyForm();
    form["levelMetrics"] = list;
    form["levelIndex"] = metrics;
    return QVariantMap{{"gameProfiles", QVariantMap{{"Player 1", form}}}, {"activeProfile", "Player 1"}};
}

} // namespace

class ApplicationTest : public ApplicationHarness {
protected:
    void SetUp() override
    {
        ApplicationHarness::SetUp();
        // Six levels give indexes 0 to 5, so a profile with five results still has a level to
        // continue. They are put in place here because each test launches the game itself.
        useLevels(turnOneLevels(6, 100));
    }
    SoundManager& sound() { return SoundManager::getInstance(); }
};

TEST_F(ApplicationTest, IsASingletonWithAnExactError)
{
    // Before a launch the static accessors give null and the frame rate is its default, 30. The
    // launch below asks for 60 so that a rate read from the stage can be told from that default.
    EXPECT_EQ(Application::getInstance(), nullptr);
    EXPECT_EQ(Application::getConfig(), nullptr);
    EXPECT_EQ(Application::getGameState(), nullptr);
    EXPECT_EQ(Application::coreFrameRate(), 30);

    launch(60);
    Application* first = Application::getInstance();
    try {
        // The constructor itself refuses a second instance by throwing. The first must stay
        // registered after the failed attempt, which is checked below the handler.
        auto second = std::make_shared<Application>();
        FAIL() << "a second application was made";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Application can only created once.\n Use Application.getInstance() instead.");
    }
    EXPECT_EQ(Application::getInstance(), first);
    EXPECT_EQ(Application::coreFrameRate(), 60) << "read from the stage at start-up";
    EXPECT_TRUE(Application::getConfig());
    EXPECT_EQ(Application::getGameState(), first->campaignStateModel().get());
    EXPECT_TRUE(first->willSaveProgress());
}

TEST_F(ApplicationTest, LayersSplashMusicAndTitleComeInTheirOrderAndTime)
{
    launch();
    const auto& layers = app().children();
    // An assertion rather than an expectation, since the indexing below would read past the end of
    // a shorter list.
    ASSERT_EQ(layers.size(), 5u) << "four layers and, for its first frames, the summary";
    EXPECT_EQ(layers[0].get(), app().backgroundLayer().get());
    EXPECT_EQ(layers[1].get(), app().gameLayer().get());
    EXPECT_EQ(layers[2].get(), app().interactiveUILayer().get());
    EXPECT_EQ(layers[3].get(), app().staticUiLayer().get());
    EXPECT_EQ(layers[4].get(), app().summaryScreen().get());
    // During its warm-up the summary is a real child of the application but fully transparent.
    // Afterwards it is taken out and its alpha is put back to 1, ready to be shown.
    EXPECT_EQ(app().summaryScreen()->alpha(), 0);

    const auto& staticLayer = *app().staticUiLayer();
    EXPECT_EQ(staticLayer.getChildAt(0).get(), app().txtStatus().get()) << "the status line goes in at the bottom";
    EXPECT_TRUE(std::dynamic_pointer_cast<flumora::SplashScreen>(staticLayer.getChildAt(staticLayer.numChildren() - 1)))
        << "the splash is on top of everything";

    // The steps add up from the launch: 100, 500, 3800, 3933 and 4333 ms. Each pair of checks lies
    // on both sides of a moment in the start-up, so changing one step moves all the later ones.
    advance(100);
    EXPECT_EQ(app().numChildren(), 4) << "the summary's warm-up is over";
    EXPECT_EQ(app().summaryScreen()->alpha(), 1);

    EXPECT_NE(sound().currentMusic(), &flumora::AssetLibrary::DuzevaVazMusic);
    advance(400);
    EXPECT_EQ(sound().currentMusic(), &flumora::AssetLibrary::DuzevaVazMusic) << "the title music at 0.4 s";

    advance(3300); // 3.8 s
    EXPECT_FALSE(app().titleScreen());
    // About four frames at 30 a second, just enough to pass from 3.8 s over the title's moment at
    // 3.9 s.
    advance(133);
    EXPECT_TRUE(app().titleScreen()) << "the title at 3.9 s";
    EXPECT_EQ(app().titleScreen()->parent(), app().gameLayer().get());
    EXPECT_EQ(app().getBackground()->getBackground()->getId(), "NightHills");

    advance(400);
    for (const auto& child : staticLayer.children())
        EXPECT_FALSE(std::dynamic_pointer_cast<flumora::SplashScreen>(child)) << "the splash has gone by 4.3 s";
}

// This build is the standalone edition: the title is told so, and the HUD, which has a mute
// button for the web edition only, plays a level without one.
TEST_F(ApplicationTest, TheStandaloneEditionReachesTheTitleAndTheHudShowsNoMuteButton)
{
    launch();
    startNewGame();
    ASSERT_TRUE(waitForLevelStart());
    const auto& hud = *app().gameUIOverlay();
    EXPECT_TRUE(hud.visible());
    EXPECT_TRUE(hud.pauseButton()->visible());
    EXPECT_FALSE(hud.muteButton()->visible());
    ASSERT_TRUE(leaveThroughPauseMenu());
    ASSERT_TRUE(app().titleScreen());
    EXPECT_EQ(app().titleScreen()->gameEnvironment(), flumora::GameEnvironment::STANDALONE);
}

TEST_F(ApplicationTest, StoredSettingsAreAppliedAtStartUp)
{
    struct Case {
        const char* name;
        // No value leaves the store absent, which is a different case from a record with keys
        // missing.
        std::optional<QVariantMap> stored;
        double music, sound;
        bool aspectCorrection;
    };
    // In the muted case aspect correction is absent from the record, so it takes the true of a new
    // Config; with nothing stored the host decides and it is false. The last case shows that a
    // damaged record is dropped whole: its valid aspectCorrection of true is lost too, and a
    // musicVolume of 5 gives the default 0.46 rather than the clamped 1.
    const Case cases[] = {
        {"nothing stored: defaults, aspect from the host", std::nullopt, 0.46, 1, false},
        {"muted", QVariantMap{{"isMuted", true}, {"musicVolume", 0.8}}, 0, 0, true},
        {"a record the game never writes (volumes out of range, ill-typed keys) is damaged: the defaults",
         QVariantMap{{"musicVolume", 5}, {"soundVolume", "loud"}, {"isMuted", "no"}, {"aspectCorrection", true}}, 0.46,
         1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        removeStore();
        if (c.stored)
            storeRecord("gameConfig", *c.stored);
        launch();
        EXPECT_DOUBLE_EQ(sound().getMusicVolume(), c.music);
        EXPECT_DOUBLE_EQ(sound().getSoundVolume(), c.sound);
        EXPECT_EQ(Application::getConfig()->aspectCorrection, c.aspectCorrection);
        EXPECT_TRUE(Application::getConfig()->fullscreenMode);
        // The run has to end before the next case launches, because only one Application can exist
        // at a time.
        shutdownRun();
    }
}

TEST_F(ApplicationTest, ADamagedStoreAtStartUpGivesBackTheSaveBeforeItAndTellsThePlayer)
{
    struct Case {
        const char* name;
        bool damaged, keepPrevious;
        int levelIndex;
        double music;
        const char* message;
    };
    // The expected values follow from the order of the saves below. The previous file has two
    // results and the music at 0.3, the current one has four, and with neither readable the game
    // starts at index 0 with the default 0.46.
    const Case cases[] = {
        {"the save before it is kept", true, true, 2, 0.3, "The last save was damaged: the save before it is restored."},
        {"nothing kept before it", true, false, 0, 0.46, "The saved game was damaged: starting afresh."},
        {"a whole store", false, true, 4, 0.3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        removeStore();
        storeRecord("gameConfig", QVariantMap{{"musicVolume", 0.3}});
        storeRecord("profiles", profileAt(2));
        // Saving the same record again is what makes the two-result file the previous one. The
        // settings were stored before both, so either file holds the 0.3.
        storeRecord("profiles", profileAt(4)); // the save before this one holds two results
        // Opened with the name and folder the game uses, only to learn where its current and
        // previous files lie.
        const auto store = vozevozeruvu::SOSaveStateManagerImpl::create(Application::APP_ID + Application::VERSION, storeDir());
        if (!c.keepPrevious)
            QFile::remove(store->previousFilePath());
        if (c.damaged) {
            // Overwrites the current file with the start of a JSON text, which cannot be parsed.
            // The previous file is untouched.
            QFile file(store->filePath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("{\n    \"gameConfig\": {\n        \"music"); // cut short
        }
        launch();
        // One expected number serves both checks, as profileAt keeps the index and the count of
        // results equal.
        EXPECT_EQ(app().campaignStateModel()->levelIndex(), unsigned(c.levelIndex));
        EXPECT_EQ(app().campaignStateModel()->getLevelMetrics().size(), qsizetype(c.levelIndex));
        EXPECT_DOUBLE_EQ(sound().getMusicVolume(), c.music);

        // Just short of the title at 3.9 s. The message must wait for the title, as the splash
        // would cover it.
        advance(3800);
        EXPECT_FALSE(app().txtStatus()->visible()) << "nothing is said under the splash";
        ASSERT_TRUE(advanceUntil([&] { return app().titleScreen() != nullptr; }));
        advance(1000);
        EXPECT_EQ(app().txtStatus()->text(), QString::fromUtf8(c.message));
        EXPECT_EQ(app().txtStatus()->visible(), c.damaged);
        if (c.damaged) {
            EXPECT_EQ(app().txtStatus()->alpha(), 1);
            advance(1500); // the title's menu has come in; the line is still held
            testsupport::Screenshot::save(stage(), c.keepPrevious ? "app_store_restored" : "app_store_started_afresh");
        }
        shutdownRun();
    }
}

TEST_F(ApplicationTest, ToggleMuteTwiceRestoresTheVolumesAndStoresUnmuted)
{
    // Neither volume is a default (0.46 and 1), so an unmute that fell back to the defaults would
    // fail. The mute must silence the sound without overwriting these two numbers.
    storeRecord("gameConfig", QVariantMap{{"musicVolume", 0.3}, {"soundVolume", 0.7}});
    launch();
    app().toggleMute();
    EXPECT_EQ(sound().getMusicVolume(), 0);
    EXPECT_EQ(stored("gameConfig")->value("isMuted").toBool(), true);
    app().toggleMute();
    EXPECT_DOUBLE_EQ(sound().getMusicVolume(), 0.3);
    EXPECT_DOUBLE_EQ(sound().getSoundVolume(), 0.7);
    EXPECT_EQ(stored("gameConfig")->value("isMuted").toBool(), false);
}

// Level start and activation both set the volumes again, and either could undo a mute by accident.
// Each is checked with the same stored volumes, muted and not.
TEST_F(ApplicationTest, LevelStartsAndActivationRestoreVolumesOnlyWhenNotMuted)
{
    for (const bool muted : {false, true}) {
        SCOPED_TRACE(muted ? "muted" : "not muted");
        removeStore();
        storeRecord("gameConfig", QVariantMap{{"isMuted", muted}, {"musicVolume", 0.5}, {"soundVolume", 0.9}});
        launch();
        startNewGame();
        ASSERT_TRUE(waitForLevelStart());
        EXPECT_DOUBLE_EQ(sound().getMusicVolume(), muted ? 0 : 0.5) << "at the level start";

        // Deactivation silences both volumes whatever the mute flag says. When muted they were 0
        // already, so that round tests the activation that follows.
        app().NWSetActivated(false);
        EXPECT_EQ(sound().getMusicVolume(), 0);
        EXPECT_EQ(sound().getSoundVolume(), 0);
        app().NWSetActivated(true);
        EXPECT_DOUBLE_EQ(sound().getMusicVolume(), muted ? 0 : 0.5) << "after activation";
        EXPECT_DOUBLE_EQ(sound().getSoundVolume(), muted ? 0 : 0.9);
        shutdownRun();
    }
}

TEST_F(ApplicationTest, LosingFocusPausesALevelAtOnceAndRegainingItKeepsItPaused)
{
    launch();
    startNewGame();
    ASSERT_TRUE(waitForLevelStart());
    // No frames run between this call and the checks, so the pause menu and its full alpha must
    // come from the call itself. The stage slows to one frame a second while inactive.
    app().NWSetActivated(false);
    EXPECT_EQ(stage().frameRate(), 1);
    ASSERT_TRUE(app().pauseMenu());
    EXPECT_EQ(app().pauseMenu()->alpha(), 1) << "shown at once, without its fade";
    EXPECT_FALSE(app().gameUIOverlay()->visible());
    EXPECT_TRUE(app().levelModel()->isPaused);

    app().NWSetActivated(true);
    EXPECT_EQ(stage().frameRate(), 30);
    // Three seconds of frames give a delayed resume time to show itself.
    advance(3000);
    EXPECT_TRUE(app().pauseMenu()) << "the player resumes the level, not the focus";
    EXPECT_TRUE(app().levelModel()->isPaused);
}

TEST_F(ApplicationTest, LosingFocusOnTheTitleOrTheSummaryOpensNoPauseMenu)
{
    launch();
    advanceUntil([&] { return app().titleScreen() != nullptr; });
    app().NWSetActivated(false);
    EXPECT_FALSE(app().pauseMenu()) << "on the title";
    // Activated again before playing on, since an inactive stage runs at one frame a second.
    app().NWSetActivated(true);

    startNewGame();
    reportWin("GoldTrophy", 900);
    // The summary object exists from start-up, so its having a parent, not its existence, tells
    // that it is on show.
    ASSERT_TRUE(advanceUntil([&] { return app().summaryScreen()->parent() != nullptr; }));
    app().NWSetActivated(false);
    EXPECT_FALSE(app().pauseMenu()) << "on the summary";
}

TEST_F(ApplicationTest, EscapeLeavesFullScreenOnlyWhileTheGameIsPlaying)
{
    launch();
    runtime::KeyboardEvent escape(runtime::KeyboardEvent::KEY_UP, true, false, 0, runtime::KeyboardEvent::ESCAPE);

    // In any state but "playing" the key must change nothing: the setting stays and no record is
    // written. The same event is sent again below, so only the bridge's state makes the
    // difference.
    bridge().playState = "after";
    stage().keyUp(escape);
    EXPECT_TRUE(Application::getConfig()->fullscreenMode);
    EXPECT_FALSE(stored("gameConfig"));

    bridge().playState = "playing";
    bridge().fullScreenAvailable = true;
    stage().keyUp(escape);
    EXPECT_FALSE(Application::getConfig()->fullscreenMode);
    EXPECT_EQ(bridge().exitFullScreenCalls, 1);
    // The change is stored at once, without waiting for the game to end. Asserted first because
    // the next line reads the record.
    ASSERT_TRUE(stored("gameConfig"));
    EXPECT_FALSE(stored("gameConfig")->value("fullscreenMode").toBool());
}

TEST_F(ApplicationTest, FastForwardCountsOnlyOnceTheLevelHasStarted)
{
    launch();
    startNewGame();
    flumora::UIEvent fastForward(flumora::UIEvent::BUTTON_SELECT, false, false, "fastforward");
    // The level model is there before the level starts. This wait stops in that gap, where a fast
    // forward must be ignored.
    ASSERT_TRUE(advanceUntil([&] { return app().levelModel() != nullptr; }));
    app().gameUIOverlay()->dispatchEvent(fastForward);
    EXPECT_FALSE(app().levelModel()->isAccelerated) << "before the level has started";

    ASSERT_TRUE(waitForLevelStart());
    app().gameUIOverlay()->dispatchEvent(fastForward);
    EXPECT_TRUE(app().levelModel()->isAccelerated);
}

TEST_F(ApplicationTest, TheFastForwardHintIsOfferedOnTheFirstFiveLevelsOnly)
{
    // The two sides of the limit: indexes count from 0, so 4 is the fifth level and 5 the sixth.
    for (const int index : {4, 5}) {
        SCOPED_TRACE(index);
        removeStore();
        storeRecord("profiles", profileAt(index));
        launch();
        continueGame();
        ASSERT_EQ(app().campaignStateModel()->levelIndex(), unsigned(index));
        // The path events are sent straight to the level controller, so no pipes need turning. A
        // complete path brings the hint up to index 4, and an incomplete one must leave no hint on
        // either level.
        flumora::GameEvent complete(flumora::GameEvent::PATH_COMPLETE);
        app().levelController()->dispatchEvent(complete);
        EXPECT_EQ(app().gameUIOverlay()->fastForwardHint() != nullptr, index <= 4);
        flumora::GameEvent incomplete(flumora::GameEvent::PATH_INCOMPLETE);
        app().levelController()->dispatchEvent(incomplete);
        EXPECT_FALSE(app().gameUIOverlay()->fastForwardHint());
        shutdownRun();
    }
}
