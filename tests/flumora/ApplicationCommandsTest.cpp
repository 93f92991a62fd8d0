// The application's commands for profiles, display settings and links, the title actions that
// reach them, the options dialog that sets them, and errors that nobody caught.
#include "support/ApplicationHarness.h"
#include "flumora/display/entities/Tile.h"
#include "flumora/display/ui/ListBox.h"
#include "flumora/display/ui/ListItem.h"
#include "flumora/display/ui/OptionsModal.h"
#include "flumora/display/ui/ProfileModal.h"
#include "flumora/events/UIEvent.h"
#include "runtime/TextField.h"
#include "runtime/Timer.h"
#include "runtime/Tween.h"
#include "support/Screenshot.h"
#include <stdexcept>

using namespace apptest;
using flumora::Application;
using flumora::ProfileModal;

namespace {

// A profile form with `metrics` finished levels, all with the same result, and `levelIndex` just
// past them: 2 gives two results and index 2. It starts from the empty form, so the other keys
// keep their default values.
QVariantMap formWith(int metrics)
{
    QVariantList list;
    for (int i = 0; i < metrics; ++i)
        list.append(QVariantMap{{"score", 500}, {"moves", 2}, {"time", 3000}, {"trophy", "SilverTrophy"}, {"pipes", 3}});
    QVariantMap form = flumora::GameStateModel::getEmptyForm();
    form["levelMetrics"] = list;
    form["levelIndex"] = metrics;
    return form;
}

// "Player 1" with two results and "Ann" with none; Player 1 plays.
QVariantMap twoProfiles()
{
    return QVariantMap{{"gameProfiles", QVariantMap{{"Player 1", formWith(2)}, {"Ann", formWith(0)}}},
                       {"activeProfile", "Player 1"}};
}

// Counts the text fields that are direct children of tiles, so a tile with two would count twice.
// The tests use it to tell none from some.
int tilesShowingLetters(const flumora::LevelModel& model)
{
    int count = 0;
    for (const auto& tile : model.allTiles())
        for (const auto& child : tile->children())
            if (std::dynamic_pointer_cast<runtime::TextField>(child))
                ++count;
    return count;
}

} // namespace

class ApplicationCommands : public ApplicationHarness {
protected:
    // launch() is left to the tests, so that they can store records first for the application to
    // find at start-up.
    void SetUp() override
    {
        ApplicationHarness::SetUp();
        useLevels(turnOneLevels(3, 100));
    }
    // A missing record reads as an empty map, so a test fails on its own expectation and not on an
    // empty optional.
    QVariantMap storedProfiles() { return stored("profiles").value_or(QVariantMap()); }
};

TEST_F(ApplicationCommands, AcceptingTheProfilesDialogSwitchesThePlayerAndTellsTheTitle)
{
    storeRecord("profiles", twoProfiles());
    launch();
    titleAction("changeProfile");
    // A copy of the shared pointer, not a reference: the application drops its own on accept, and
    // the dialog's parent is still checked after that.
    const auto dialog = app().profileModal();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(flumora::UIManager::getInstance().getModal("profileModal"), dialog);
    EXPECT_TRUE(dialog->parent());

    // Add Bo, choose Ann's row, then accept.
    ASSERT_TRUE(app().profileModal()->listBox()->addItem({"Bo"}));
    const auto& rows = app().profileModal()->listBox()->items();
    const auto ann = std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row->label() == "Ann"; });
    ASSERT_NE(ann, rows.end());
    clickOn(**ann);
    // What the application's own handling of "accept" finds: the profiles already switched by the
    // dialog, and nothing in the event to switch them again.
    QString profileAtAccept;
    std::optional<QVariantMap> paramsAtAccept;
    // The final 1 is the priority that puts this listener ahead of the application's own, so it
    // records the state before that handling runs.
    dialog->on<flumora::UIEvent>(
        flumora::UIEvent::BUTTON_SELECT,
        [&](flumora::UIEvent& e) {
            profileAtAccept = app().getProfileId();
            paramsAtAccept = e.params;
        },
        false, 1);
    // Button 0 accepts; Cancel is button 3 in the same list.
    clickOn(*app().profileModal()->getButtonList().at(0));

    // This also proves that the listener ran: without the event the name would still be empty,
    // while the check of the parameters below would pass.
    EXPECT_EQ(profileAtAccept, "Ann");
    EXPECT_TRUE(!paramsAtAccept || paramsAtAccept->isEmpty());
    EXPECT_FALSE(app().profileModal());
    EXPECT_FALSE(dialog->parent()) << "taken off the display";
    EXPECT_EQ(app().getProfileId(), "Ann");
    EXPECT_TRUE(app().campaignStateModel()->getLevelMetrics().isEmpty()) << "Ann's progress is the campaign now";
    EXPECT_FALSE(app().titleScreen()->hasSaveGame());
    EXPECT_TRUE(app().titleScreen()->txtWelcome()->text().contains("Welcome, Ann!"));
    EXPECT_EQ(storedProfiles().value("activeProfile").toString(), "Ann");
    EXPECT_EQ(storedProfiles().value("gameProfiles").toMap().value("Player 1").toMap().value("levelMetrics").toList().size(), 2)
        << "the other profile keeps its progress";
    // A QVariantMap gives its keys in sorted order, so the list does not depend on the order in
    // which the profiles were made.
    EXPECT_EQ(storedProfiles().value("gameProfiles").toMap().keys(), QStringList({"Ann", "Bo", "Player 1"}))
        << "the row added in the dialog is a profile now";
}

TEST_F(ApplicationCommands, CancellingTheProfilesDialogLeavesTheStoredProfilesAlone)
{
    storeRecord("profiles", twoProfiles());
    launch();
    titleAction("changeProfile");
    ASSERT_TRUE(app().profileModal());
    // Whichever profile stands in the first row, deleting it must stay inside the dialog: after
    // Cancel both are still listed and Player 1 still plays.
    app().profileModal()->listBox()->setSelectedIndex(0);
    app().profileModal()->listBox()->deleteItem();
    clickOn(*app().profileModal()->getButtonList().at(3)); // Cancel

    EXPECT_FALSE(app().profileModal());
    EXPECT_EQ(app().getProfileId(), "Player 1");
    EXPECT_EQ(app().getProfileList().size(), 2);
    EXPECT_EQ(app().campaignStateModel()->getLevelMetrics().size(), 2);
    EXPECT_TRUE(app().titleScreen()->hasSaveGame());
}

TEST_F(ApplicationCommands, UpdateProfilesKeepsTheListedNamesAndNeverEmptiesTheRecord)
{
    storeRecord("profiles", twoProfiles());
    launch();
    ASSERT_TRUE(advanceUntil([&] { return app().titleScreen() != nullptr; }));

    // The list is the whole set of names to keep, not an addition: a stored name missing from it
    // is deleted, and a new one starts with an empty form.
    app().updateProfiles("Bo", {"Player 1", "Bo"});
    const QVariantMap profiles = storedProfiles().value("gameProfiles").toMap();
    EXPECT_EQ(profiles.keys(), QStringList({"Bo", "Player 1"})) << "Ann was deleted, Bo made";
    EXPECT_EQ(profiles.value("Bo").toMap().value("levelMetrics").toList().size(), 0);
    EXPECT_EQ(storedProfiles().value("activeProfile").toString(), "Bo");

    // A selection that is not in the list falls back to a listed profile; an empty list changes nothing.
    app().updateProfiles("Ghost", {"Player 1"});
    // Bo, active until now, is not in this list and goes as well. That leaves Player 1 alone in
    // the record, the profile that the empty list below must not remove.
    EXPECT_EQ(app().getProfileId(), "Player 1");
    EXPECT_EQ(app().campaignStateModel()->getLevelMetrics().size(), 2);
    app().updateProfiles("", {});
    EXPECT_EQ(app().getProfileList(), QStringList({"Player 1"}));
    EXPECT_EQ(storedProfiles().value("activeProfile").toString(), "Player 1");
}

TEST_F(ApplicationCommands, LinksLeaveFullScreenFirstAndOpenOnlyWebAddresses)
{
    launch();
    bridge().fullScreenAvailable = true;
    titleAction("bnt");
    titleAction("levelMaker");
    titleAction("download");
    // The addresses are compared in order, so all three links opened, although full screen was
    // left just once.
    EXPECT_EQ(bridge().opened, QStringList({Application::BNT_PATH, Application::LEVELMAKER_PATH, Application::DOWNLOAD_PATH}));
    EXPECT_FALSE(Application::getConfig()->fullscreenMode);
    EXPECT_EQ(bridge().exitFullScreenCalls, 1) << "only the first link had full screen to leave";
    ASSERT_TRUE(stored("gameConfig"));
    EXPECT_FALSE(stored("gameConfig")->value("fullscreenMode").toBool());

    // Set straight in the settings, without the host, so that a refused link that still left full
    // screen would show here.
    Application::getConfig()->fullscreenMode = true;
    // Three other schemes, a web scheme with no host after it, and a text with no scheme at all.
    for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/x", "http://", "not a link"}) {
        SCOPED_TRACE(address);
        app().gotoURL(address);
    }
    EXPECT_EQ(bridge().opened.size(), 3) << "nothing else was handed to the browser";
    EXPECT_TRUE(Application::getConfig()->fullscreenMode) << "a refused link does not leave full screen";
}

TEST_F(ApplicationCommands, DisplaySettingsReachTheHostAndTheLevelInPlay)
{
    launch();
    bridge().fullScreenAvailable = false;
    // The request is turned down before it reaches the host: the setting ends up false and the
    // host counts no call.
    app().setFullScreen(true);
    EXPECT_FALSE(Application::getConfig()->fullscreenMode) << "no full screen on offer: the settings say windowed";
    EXPECT_EQ(bridge().fullScreenOnCalls, 0);

    app().setAspectCorrection(true);
    // The list is compared whole, so it also shows that launch() passed no correction to the host
    // by itself.
    EXPECT_EQ(bridge().aspectCorrections, QList<bool>({true}));
    EXPECT_TRUE(Application::getConfig()->aspectCorrection);

    startNewGame();
    ASSERT_TRUE(waitForLevelStart());
    // The starting count must be zero, or the letters found after switching the mode on would
    // prove nothing.
    EXPECT_EQ(tilesShowingLetters(*app().levelModel()), 0);
    app().setColorBlindViewMode(true);
    EXPECT_GT(tilesShowingLetters(*app().levelModel()), 0) << "the coloured pieces carry their letters";
    app().setColorBlindViewMode(false);
    EXPECT_EQ(tilesShowingLetters(*app().levelModel()), 0);
}

// --- the options dialog over the title and over the pause menu ------------------------------------

namespace {

// Settings as an earlier run stored them: windowed, with widescreen correction.
QVariantMap storedSettings()
{
    // One test compares the stored record with this map as a whole, so it must hold exactly the
    // keys and values that the application writes back.
    return QVariantMap{{"soundVolume", 0.8}, {"musicVolume", 0.3},        {"isMuted", false},
                       {"enhancedGraphics", true}, {"fullscreenMode", false}, {"colorBlindMode", false},
                       {"hardwareAccelerated", true}, {"aspectCorrection", true}};
}

} // namespace

class ApplicationOptions : public ApplicationCommands {
protected:
    // Launches with stored settings and a player, on a host that offers full screen.
    void launchWithSettings()
    {
        // Both records must be in place before launch(). The progress gives the player a saved
        // game, which the dialog's difficulty choice and "continueCampaign" rely on.
        storeRecord("gameConfig", storedSettings());
        storeProgressAt(1);
        launch();
        bridge().fullScreenAvailable = true;
        // The title alone is not enough: the wait goes on until its profile latch is released. The
        // first half of the condition guards the second while there is no title yet.
        ASSERT_TRUE(advanceUntil([&] { return app().titleScreen() && !app().titleScreen()->waitProfileLatched(); }));
    }
    // Presses "done" and checks that the dialog has gone from its screen.
    void pressDone(const std::shared_ptr<flumora::OptionsModal>& dialog)
    {
        // The caller holds its own shared pointer, so the dialog can still be asked about its
        // parent and blocker after the screen has let go of it.
        ASSERT_TRUE(dialog);
        clickOn(*dialog->getButtonList().at(0));
        EXPECT_FALSE(dialog->parent()) << "removed from the screen that opened it";
        EXPECT_FALSE(dialog->modalBlocker()) << "and shut down";
    }
};

TEST_F(ApplicationOptions, FromTheTitleUntouchedItStoresTheSettingsUnchangedAndTellsTheHost)
{
    launchWithSettings();
    const auto& title = app().titleScreen();
    const QVariantMap before = *stored("gameConfig");
    // The host's counts are taken before the dialog opens and compared as differences, so calls
    // made during launch do not matter.
    const int on = bridge().fullScreenOnCalls, off = bridge().exitFullScreenCalls;

    title->selectAction("optionsMenu");
    const auto dialog = title->optionsModal();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->parent(), title.get());
    EXPECT_TRUE(dialog->allowDifficulty()) << "a saved game exists";
    pressDone(dialog);

    EXPECT_FALSE(title->optionsModal());
    EXPECT_EQ(*stored("gameConfig"), before);
    EXPECT_EQ(bridge().fullScreenOnCalls, on) << "stored windowed: full screen is not switched on";
    // "Done" passes the windowed setting to the host even though nothing was changed, hence one
    // call more.
    EXPECT_EQ(bridge().exitFullScreenCalls, off + 1);
    EXPECT_EQ(bridge().aspectCorrections, QList<bool>({true}));
    EXPECT_TRUE(app().titleScreen()) << "the title stays, and answers again";
    title->selectAction("optionsMenu");
    EXPECT_TRUE(title->optionsModal());
}

TEST_F(ApplicationOptions, ColourBlindModeChosenOverTheTitleIsStoredAndMarksTheNextLevel)
{
    launchWithSettings();
    const auto& title = app().titleScreen();
    title->selectAction("optionsMenu");
    const auto dialog = title->optionsModal();
    ASSERT_TRUE(dialog);
    clickOn(*dialog->colorBlindCheck());
    pressDone(dialog);
    // The expected record differs from the stored one in a single key, so a setting lost or
    // altered on the way through the dialog fails the comparison.
    QVariantMap expected = storedSettings();
    expected["colorBlindMode"] = true;
    EXPECT_EQ(*stored("gameConfig"), expected);

    titleAction("continueCampaign");
    ASSERT_TRUE(waitForLevelStart());
    // The level was built after the choice was made, so this shows the setting being applied to a
    // new level; the pause menu test covers one already running.
    EXPECT_GT(tilesShowingLetters(*app().levelModel()), 0);
}

TEST_F(ApplicationOptions, ColourBlindModeChosenOverThePauseMenuMarksTheRunningLevelAtOnce)
{
    launchWithSettings();
    titleAction("continueCampaign");
    ASSERT_TRUE(waitForLevelStart());
    ASSERT_EQ(tilesShowingLetters(*app().levelModel()), 0);
    ASSERT_TRUE(pressPause());
    // Held as a copy, so that the check after "done" can tell this same menu from a new one opened
    // in its place.
    const auto menu = app().pauseMenu();

    // The button is hidden in this edition; one that shows it opens the dialog over the menu.
    menu->btnOptions()->setVisible(true);
    clickOn(*menu->btnOptions());
    const auto dialog = menu->optionsModal();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->parent(), menu.get());
    EXPECT_TRUE(dialog->allowDifficulty()) << "a campaign level";
    // Read after the dialog has opened, so the difference of one below belongs to "done" alone.
    const int off = bridge().exitFullScreenCalls;
    clickOn(*dialog->colorBlindCheck());
    EXPECT_EQ(tilesShowingLetters(*app().levelModel()), 0) << "the views change on done";
    advance(1000);
    testsupport::Screenshot::save(stage(), "app_options_over_pause");
    pressDone(dialog);

    EXPECT_GT(tilesShowingLetters(*app().levelModel()), 0);
    EXPECT_TRUE(stored("gameConfig")->value("colorBlindMode").toBool());
    EXPECT_EQ(bridge().exitFullScreenCalls, off + 1);
    EXPECT_EQ(bridge().aspectCorrections, QList<bool>({true}));
    EXPECT_FALSE(menu->optionsModal());
    EXPECT_EQ(app().pauseMenu(), menu) << "the level stays paused behind its menu";
    clickOn(*menu->btnResume());
    EXPECT_FALSE(app().pauseMenu());
    advance(1500);
    testsupport::Screenshot::save(stage(), "app_colour_blind_level");
}

// --- errors nobody caught -----------------------------------------------------------------------------

TEST_F(ApplicationCommands, ACallbackThatThrowsCostsARunningLevelNothingButALogLine)
{
    launch();
    startNewGame();
    ASSERT_TRUE(waitForLevelStart());
    // Lines logged during launch and the level's start are dropped, so the counts below cover just
    // the errors thrown here.
    bridge().lines.clear();

    QStringList heard;
    auto& s = stage();
    // The throwing listener is registered ahead of the one that records, so an error that broke
    // off the dispatch would leave `heard` empty.
    s.addEventListener(runtime::Event::ENTER_FRAME, [](runtime::Event&) { throw std::runtime_error("listener"); });
    s.addEventListener(runtime::Event::ENTER_FRAME, [&](runtime::Event&) { heard << "next listener"; });
    // The timer at 10 ms and the tween at 0.05 s both come due well within the 200 ms that follow,
    // and fire once.
    runtime::Timer::setTimeout(10, [] { throw std::runtime_error("timer"); });
    runtime::TweenVars vars;
    vars.alpha = 1;
    vars.onComplete = [] { throw std::logic_error("tween"); };
    runtime::Tween::to(app().gameUIOverlay()->scoreLabel(), 0.05, vars);
    advance(200);
    // Without this the throwing listener would go on logging an error a frame through the rest of
    // the test.
    s.removeEventListeners(runtime::Event::ENTER_FRAME);

    EXPECT_EQ(heard.size(), 6) << "the other listener heard every frame";
    // Eight is six frames of the listener plus one timer and one tween; the filters below check
    // each share.
    EXPECT_EQ(bridge().lines.filter("uncaught error").size(), 8) << bridge().lines.join('\n').toStdString();
    EXPECT_EQ(bridge().lines.filter(": listener;").size(), 6) << "one line a frame";
    EXPECT_EQ(bridge().lines.filter(": timer;").size(), 1);
    EXPECT_EQ(bridge().lines.filter(": tween;").size(), 1);

    // The game goes on: the level's pipe still turns, the clock still runs, a pause still opens.
    const auto pipe = app().levelModel()->getTileByPosition(QPoint(1, 0));
    ASSERT_TRUE(pipe);
    // The direction is copied before the click, since the tile itself is what turns; the second
    // that follows gives the turn time to finish.
    const unsigned direction = pipe->direction;
    clickTile(1, 0);
    advance(1000);
    EXPECT_NE(pipe->direction, direction);
    EXPECT_TRUE(pressPause());
}
