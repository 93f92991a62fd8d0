/*
 * Checks the settings record by itself, without starting the game. Config turns itself into a map
 * with toExternalForm, which the save store writes, and takes one back with loadExternalForm,
 * which changes a field only when its key holds a usable value. The defaults therefore decide the
 * result of a partial load, and the first test fixes them for the others. Only the round trip
 * touches the disk, in a temporary folder.
 */
#include "flumora/Config.h"
#include "vozevozeruvu/savestate/SOSaveStateManagerImpl.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace flumora;

TEST(ConfigTest, NewRecordHoldsTheDefaults)
{
    const Config config;
    EXPECT_DOUBLE_EQ(config.soundVolume, 1);
    EXPECT_DOUBLE_EQ(config.musicVolume, 0.46);
    EXPECT_FALSE(config.isMuted);
    EXPECT_FALSE(config.colorBlindMode);
    EXPECT_TRUE(config.fullscreenMode);
    EXPECT_TRUE(config.aspectCorrection);
    EXPECT_TRUE(config.enhancedGraphics);
    EXPECT_TRUE(config.hardwareAccelerated);
    EXPECT_TRUE(config.downloadEnabled);
}

// The comparison is exact, so a key added, renamed or dropped fails here. The field left out is
// downloadEnabled.
TEST(ConfigTest, SavedFormHasExactlyTheEightStoredKeys)
{
    const QVariantMap form = Config().toExternalForm();
    QStringList keys = form.keys();
    keys.sort();
    // The parentheses around the list keep the macro from splitting it at its commas.
    EXPECT_EQ(keys, (QStringList{"aspectCorrection", "colorBlindMode", "enhancedGraphics", "fullscreenMode",
                                 "hardwareAccelerated", "isMuted", "musicVolume", "soundVolume"}));
}

TEST(ConfigTest, RoundTripThroughTheStoreKeepsEveryStoredField)
{
    // Declared before the store, so the folder is removed only after the store is gone.
    QTemporaryDir dir;
    auto store = vozevozeruvu::SOSaveStateManagerImpl::create(QStringLiteral("configtest"), dir.path());
    Config written;
    // Each value from here on differs from its default, so a field lost on the way out or back
    // shows up as the default.
    written.soundVolume = 0.25;
    written.musicVolume = 0.75;
    written.isMuted = true;
    written.enhancedGraphics = false;
    written.colorBlindMode = true;
    written.fullscreenMode = false;
    written.aspectCorrection = false;
    written.hardwareAccelerated = false;
    written.downloadEnabled = false;
    ASSERT_TRUE(store->saveState(written, QStringLiteral("gameConfig")));

    Config read;
    ASSERT_TRUE(store->loadState(QStringLiteral("gameConfig"), read));
    EXPECT_DOUBLE_EQ(read.soundVolume, 0.25);
    EXPECT_DOUBLE_EQ(read.musicVolume, 0.75);
    EXPECT_TRUE(read.isMuted);
    EXPECT_FALSE(read.enhancedGraphics);
    EXPECT_TRUE(read.colorBlindMode);
    EXPECT_FALSE(read.fullscreenMode);
    EXPECT_FALSE(read.aspectCorrection);
    EXPECT_FALSE(read.hardwareAccelerated);
    EXPECT_TRUE(read.downloadEnabled) << "never stored, so never loaded";
}

// A damaged or older record must not leave fields undefined or volumes out of range.
TEST(ConfigTest, MissingOrIllTypedKeysKeepTheirDefaultsAndVolumesAreClamped)
{
    struct Case {
        const char* name;
        QVariantMap form;
        double sound, music;
        bool muted, fullscreen;
    };
    // Types are checked, not converted: the text "0.2" does not become a volume and the number 0
    // does not become a false flag. Whole numbers do count as volumes. Out of range values go to
    // the nearest end, so -2 gives 0, while NaN has no nearest end and leaves the default 1.
    const Case cases[] = {
        {"empty record", {}, 1, 0.46, false, true},
        {"only one key", {{"isMuted", true}}, 1, 0.46, true, true},
        {"strings where numbers and flags belong",
         {{"soundVolume", "loud"}, {"musicVolume", "0.2"}, {"isMuted", "yes"}, {"fullscreenMode", 0}},
         1, 0.46, false, true},
        {"volumes above and below range", {{"soundVolume", 7.5}, {"musicVolume", -2}}, 1, 0, false, true},
        {"not a number", {{"soundVolume", qQNaN()}, {"musicVolume", 0.3}}, 1, 0.3, false, true},
        {"whole numbers are volumes too", {{"soundVolume", 0}, {"musicVolume", 1}, {"fullscreenMode", false}},
         0, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new record for each case, since keys missing from the form leave the fields as they
        // were. No form names aspectCorrection, so it must stay true throughout.
        Config config;
        config.loadExternalForm(c.form);
        EXPECT_DOUBLE_EQ(config.soundVolume, c.sound);
        EXPECT_DOUBLE_EQ(config.musicVolume, c.music);
        EXPECT_EQ(config.isMuted, c.muted);
        EXPECT_EQ(config.fullscreenMode, c.fullscreen);
        EXPECT_TRUE(config.aspectCorrection);
    }
}
