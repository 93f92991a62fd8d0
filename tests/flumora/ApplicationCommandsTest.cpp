// The application's commands for profiles, display settings and links, and the title actions
// that reach them.
#include "ApplicationHarness.h"
#include "flumora/display/entities/Tile.h"
#include "flumora/display/ui/ListBox.h"
#include "flumora/display/ui/ListItem.h"
#include "flumora/display/ui/ProfileModal.h"
#include "flumora/events/UIEvent.h"
#include "runtime/TextField.h"

using namespace apptest;
using flumora::Application;
using flumora::ProfileModal;

namespace {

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
    void SetUp() override
    {
        ApplicationHarness::SetUp();
        useLevels(turnOneLevels(3, 100));
    }
    QVariantMap storedProfiles() { return stored("profiles").value_or(QVariantMap()); }
};

TEST_F(ApplicationCommands, AcceptingTheProfilesDialogSwitchesThePlayerAndTellsTheTitle)
{
    storeRecord("profiles", twoProfiles());
    launch();
    titleAction("changeProfile");
    const auto dialog = app().profileModal();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(flumora::UIManager::getInstance().getModal("profileModal"), dialog);
    EXPECT_TRUE(dialog->parent());

    // Choose Ann's row, then accept.
    const auto& rows = app().profileModal()->listBox()->items();
    const auto ann = std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row->label() == "Ann"; });
    ASSERT_NE(ann, rows.end());
    clickOn(**ann);
    clickOn(*app().profileModal()->getButtonList().at(0));

    EXPECT_FALSE(app().profileModal());
    EXPECT_FALSE(dialog->parent()) << "taken off the display";
    EXPECT_EQ(app().getProfileId(), "Ann");
    EXPECT_TRUE(app().campaignStateModel()->getLevelMetrics().isEmpty()) << "Ann's progress is the campaign now";
    EXPECT_FALSE(app().titleScreen()->hasSaveGame());
    EXPECT_TRUE(app().titleScreen()->txtWelcome()->text().contains("Welcome, Ann!"));
    EXPECT_EQ(storedProfiles().value("activeProfile").toString(), "Ann");
    EXPECT_EQ(storedProfiles().value("gameProfiles").toMap().value("Player 1").toMap().value("levelMetrics").toList().size(), 2)
        << "the other profile keeps its progress";
}

TEST_F(ApplicationCommands, CancellingTheProfilesDialogLeavesTheStoredProfilesAlone)
{
    storeRecord("profiles", twoProfiles());
    launch();
    titleAction("changeProfile");
    ASSERT_TRUE(app().profileModal());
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

    app().updateProfiles("Bo", {"Player 1", "Bo"});
    const QVariantMap profiles = storedProfiles().value("gameProfiles").toMap();
    EXPECT_EQ(profiles.keys(), QStringList({"Bo", "Player 1"})) << "Ann was deleted, Bo made";
    EXPECT_EQ(profiles.value("Bo").toMap().value("levelMetrics").toList().size(), 0);
    EXPECT_EQ(storedProfiles().value("activeProfile").toString(), "Bo");

    // A selection that is not in the list falls back to a listed profile; an empty list changes nothing.
    app().updateProfiles("Ghost", {"Player 1"});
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
    EXPECT_EQ(bridge().opened, QStringList({Application::BNT_PATH, Application::LEVELMAKER_PATH, Application::DOWNLOAD_PATH}));
    EXPECT_FALSE(Application::getConfig()->fullscreenMode);
    EXPECT_EQ(bridge().exitFullScreenCalls, 1) << "only the first link had full screen to leave";
    ASSERT_TRUE(stored("gameConfig"));
    EXPECT_FALSE(stored("gameConfig")->value("fullscreenMode").toBool());

    Application::getConfig()->fullscreenMode = true;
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
    app().setFullScreen(true);
    EXPECT_FALSE(Application::getConfig()->fullscreenMode) << "no full screen on offer: the settings say windowed";
    EXPECT_EQ(bridge().fullScreenOnCalls, 0);

    app().setAspectCorrection(true);
    EXPECT_EQ(bridge().aspectCorrections, QList<bool>({true}));
    EXPECT_TRUE(Application::getConfig()->aspectCorrection);

    startNewGame();
    ASSERT_TRUE(waitForLevelStart());
    EXPECT_EQ(tilesShowingLetters(*app().levelModel()), 0);
    app().setColorBlindViewMode(true);
    EXPECT_GT(tilesShowingLetters(*app().levelModel()), 0) << "the coloured pieces carry their letters";
    app().setColorBlindViewMode(false);
    EXPECT_EQ(tilesShowingLetters(*app().levelModel()), 0);
}
