/*
 * Pins the strings and pictures that award and difficulty ids map to, using literal expected
 * values so that a change of wording fails here. The tests share no state and can run in any
 * order.
 */
#include "flumora/DifficultyLevel.h"
#include "flumora/awards/AwardDef.h"
#include "flumora/display/AssetLibrary.h"
#include "vozevozeruvu/display/Asset.h"
#include <gtest/gtest.h>

using namespace flumora;

TEST(AwardDef, ConvertRawArrayHidesAwardsNotEarned)
{
    // Flags map to awards by position, and an unearned award keeps its slot as a placeholder, so
    // the list stays four long.
    const QList<AwardDef> awards = AwardDef::convertRawArray({true, false, false, true});
    ASSERT_EQ(awards.size(), 4);
    EXPECT_EQ(awards[0].id, "LIGHT WATER");
    EXPECT_EQ(awards[1].id, "??????????");
    EXPECT_EQ(awards[2].id, "??????????");
    EXPECT_EQ(awards[3].id, "ULTRAZONER");
    // Three flags still give four entries: index 3 has no flag and comes out as MYSTERY, just like
    // index 0, whose flag is false.
    EXPECT_EQ(AwardDef::convertRawArray({false, true, true}),
              (QList<AwardDef>{AwardDef(AwardDef::MYSTERY), AwardDef(AwardDef::CHAMP), AwardDef(AwardDef::MIRROR_MASTER),
                               AwardDef(AwardDef::MYSTERY)}));
}

TEST(AwardDef, PicturesAndNotifications)
{
    struct Case {
        QString id;
        const char* picture;
        const char* notification;
    };
    // A nullptr means that no value is expected. MYSTERY has a picture but no notification, and an
    // unrecognised id such as GOLD has neither.
    const Case cases[] = {
        {AwardDef::LIGHT_WATER, "LightTrophyBitmap", "for beating 25 story levels!"},
        {AwardDef::CHAMP, "ChampTrophyBitmap", "for finishing story mode!"},
        {AwardDef::MIRROR_MASTER, "MirrorTrophyBitmap", "for beating 50 mirror matches!"},
        {AwardDef::ULTRAZON, "UltrazonTrophyBitmap", "for getting 100 platinum trophies!"},
        {AwardDef::MYSTERY, "MysteryTrophyBitmap", nullptr},
        {"GOLD", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const AwardDef award(c.id);
        EXPECT_EQ(award.getImageName(), c.picture ? QString(c.picture) : QString()) << c.id.toStdString();
        EXPECT_EQ(award.getImageClass(), c.picture ? AssetLibrary::byName(c.picture) : nullptr) << c.id.toStdString();
        if (c.picture) {
            ASSERT_NE(award.getImageClass(), nullptr);
            EXPECT_EQ(award.getImageClass()->name, c.picture);
        }
        // Qt compares a null and an empty QString as equal, so isNull is needed to tell a missing
        // notification from a blank one.
        EXPECT_EQ(award.getNotification().isNull(), c.notification == nullptr) << c.id.toStdString();
        if (c.notification) {
            EXPECT_EQ(award.getNotification(), c.notification);
        }
    }
}

TEST(DifficultyLevel, HumanStrings)
{
    EXPECT_EQ(DifficultyLevel::toHumanString(DifficultyLevel::EASY), "relaxed (easy)");
    EXPECT_EQ(DifficultyLevel::toHumanString(DifficultyLevel::MEDIUM), "casual (medium)");
    EXPECT_EQ(DifficultyLevel::toHumanString(DifficultyLevel::HARD), "hardcore (hard)");
    EXPECT_TRUE(DifficultyLevel::toHumanString("hard").isNull());
}
