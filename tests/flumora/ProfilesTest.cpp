/*
 * Checks the store of named profiles, each holding one game state form, and the name of the
 * selected one. A name can be selected only while it has a form, so forms have to be set or loaded
 * before the selection. Stored data that cannot be used is skipped and leaves the existing
 * profiles as they were.
 */
#include "flumora/GameStateModel.h"
#include "flumora/Profiles.h"
#include <gtest/gtest.h>

using namespace flumora;

namespace {
// A form that differs from the empty one in its index, so that kept progress can be told from a
// newly created profile.
QVariantMap progressAt(int index)
{
    QVariantMap form = GameStateModel::getEmptyForm();
    form["levelIndex"] = index;
    return form;
}
} // namespace

TEST(ProfilesTest, CurrentProfileIsSelectedOnlyWhenItHasAForm)
{
    Profiles profiles;
    profiles.setCurrentProfile("Ghost");
    EXPECT_TRUE(profiles.getCurrentProfile().isEmpty());

    profiles.setGameState("Ann", progressAt(3));
    profiles.setCurrentProfile("Ann");
    // A refused name leaves the earlier selection in place instead of clearing it.
    profiles.setCurrentProfile("Ghost");
    EXPECT_EQ(profiles.getCurrentProfile(), "Ann");
    EXPECT_EQ(profiles.getGameState("Ann").value("levelIndex").toInt(), 3);
    EXPECT_TRUE(profiles.getGameState("Ghost").isEmpty());
}

TEST(ProfilesTest, PruneListDeletesUnlistedAndCreatesNewProfilesEmpty)
{
    Profiles profiles;
    profiles.setGameState("Ann", progressAt(3));
    profiles.setGameState("Bob", progressAt(5));
    profiles.pruneList({"Ann", "Cy"});

    QStringList ids = profiles.getIds();
    // Sorted so that the test does not depend on the order in which getIds() returns the names.
    ids.sort();
    EXPECT_EQ(ids, (QStringList{"Ann", "Cy"}));
    EXPECT_EQ(profiles.getGameState("Ann").value("levelIndex").toInt(), 3) << "a kept profile keeps its progress";
    EXPECT_EQ(profiles.getGameState("Cy"), GameStateModel::getEmptyForm());
}

TEST(ProfilesTest, SavedFormRoundTripsAndAFormWithoutProfilesChangesNothing)
{
    Profiles profiles;
    profiles.setGameState("Ann", progressAt(2));
    profiles.setCurrentProfile("Ann");
    const QVariantMap form = profiles.toExternalForm();
    EXPECT_EQ(form.value("activeProfile").toString(), "Ann");
    EXPECT_TRUE(form.value("gameProfiles").toMap().contains("Ann"));

    Profiles loaded;
    loaded.loadExternalForm(form);
    EXPECT_EQ(loaded.getCurrentProfile(), "Ann");
    EXPECT_EQ(loaded.getGameState("Ann"), progressAt(2));

    // Without "gameProfiles" the form is ignored: loading does not clear what is there, and "Bob",
    // who has no form, does not replace the selection.
    loaded.loadExternalForm({{"activeProfile", "Bob"}});
    EXPECT_EQ(loaded.getIds(), QStringList{"Ann"});
    EXPECT_EQ(loaded.getCurrentProfile(), "Ann");
}

TEST(ProfilesTest, BrokenStoredEntriesAreDroppedAndAnUnknownActiveNameIsNotSelected)
{
    Profiles profiles;
    profiles.loadExternalForm({{"gameProfiles", QVariantMap{{"Ann", progressAt(1)}, {"Bad", "not a record"}}},
                               {"activeProfile", "Bad"}});
    EXPECT_EQ(profiles.getIds(), QStringList{"Ann"});
    // "Bad" was dropped for not being a map, so the active name has no form to point to and
    // nothing is selected.
    EXPECT_TRUE(profiles.getCurrentProfile().isEmpty());

    profiles.loadExternalForm({{"gameProfiles", "garbage"}});
    EXPECT_EQ(profiles.getIds(), QStringList{"Ann"}) << "an unusable record is ignored as a whole";
}
