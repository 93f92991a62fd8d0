/*
 * Checks a trophy badge by its properties, its timed entrance and its rendered pixels: which
 * picture and caption a trophy id gives, how both appear after show(), and what shutdown() leaves
 * behind. The stage fixture owns the clock, and advance() moves it by milliseconds, so the timings
 * are checked without real waiting. An animated badge joins the stage before show() is called.
 * Fonts are registered before each test, ahead of any caption being laid out and measured.
 */
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/FontLibrary.h"
#include "flumora/display/entities/TrophyBadge.h"
#include "support/Screenshot.h"
#include "support/StageFixture.h"
#include <QColor>
#include <QImage>
#include "flumora/utils/FilterUtil.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"

using namespace flumora;

namespace {

class TrophyBadgeTest : public testsupport::StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        FontLibrary::registerFonts();
    }
};

TEST_F(TrophyBadgeTest, PictureAndCaptionOfEachTrophy)
{
    struct Case {
        const char* id;
        const char* caption;
        // Held by reference, so the table names the library's own objects and the same object is
        // handed to both bitmap lookups.
        const vozevozeruvu::Asset& asset;
        bool glows;
    };
    const Case cases[] = {
        {"NoTrophy", "Try again for a Trophy", AssetLibrary::NoTrophyBitmap, false},
        {"BronzeTrophy", "Bronze Trophy", AssetLibrary::BronzeTrophyBitmap, true},
        {"GoldTrophy", "Gold Trophy", AssetLibrary::GoldTrophyBitmap, true},
        {"PlatinumTrophy", "Platinum Trophy", AssetLibrary::PlatinumTrophyBitmap, true},
        // A broken record's trophy is shown as no trophy.
        {"WoodTrophy", "Try again for a Trophy", AssetLibrary::NoTrophyBitmap, false},
    };
    for (const Case& c : cases) {
        TrophyBadge badge(QString::fromLatin1(c.id));
        EXPECT_EQ(badge.label(), QString::fromLatin1(c.caption)) << c.id;
        const auto& data = badge.bmpTrophy()->bitmapData();
        const auto plain = vozevozeruvu::BitmapLibraryManager::getBitmapData(c.asset);
        if (c.glows) {
            // Pointers are compared here, so the badge must hold the very bitmap that the same
            // asset, filter and key "glow" give again. An equal copy would fail.
            EXPECT_EQ(data, FilterUtil::getFilteredBitmap(c.asset, TrophyBadge::GLOW_FILTER, "glow")) << c.id;
            EXPECT_GT(data->width(), plain->width()) << c.id << ": the glow's margin";
        } else {
            EXPECT_EQ(data, plain) << c.id << ": the plain shared picture";
        }
        // Scaled to 100 × 100, glow included, centred on the badge.
        EXPECT_NEAR(badge.bmpTrophy()->width(), 100, 1e-9) << c.id;
        EXPECT_NEAR(badge.bmpTrophy()->height(), 100, 1e-9) << c.id;
        EXPECT_EQ(badge.bmpTrophy()->x(), -50);
        EXPECT_EQ(badge.bmpTrophy()->y(), -50);
        // Needed for the next check to mean something: a label of zero width would also satisfy x
        // == -width / 2.
        EXPECT_GT(badge.txtLabel()->width(), 40) << c.id;
        EXPECT_DOUBLE_EQ(badge.txtLabel()->x(), -badge.txtLabel()->width() / 2) << c.id;
        EXPECT_EQ(badge.txtLabel()->y(), 38);
    }
}

TEST_F(TrophyBadgeTest, PopIn)
{
    auto badge = std::make_shared<TrophyBadge>(QStringLiteral("SilverTrophy"));
    stage().addChild(badge);
    const auto& trophy = *badge->spriteTrophy();
    const auto& caption = *badge->txtLabel();
    // show() takes seconds while advance() takes milliseconds. The start state has to be set by
    // show() itself, as no time passes before the checks below.
    badge->show(0.5);
    EXPECT_FALSE(trophy.visible());
    EXPECT_EQ(trophy.alpha(), 0);
    EXPECT_DOUBLE_EQ(trophy.scaleX(), 0.1);
    EXPECT_FALSE(caption.visible());
    EXPECT_EQ(caption.alpha(), 0);

    advance(450);
    EXPECT_DOUBLE_EQ(trophy.scaleX(), 0.1) << "waits for the delay";
    // The trophy starts at 0.5 s and the caption at 1.5 s, so 1.4 s finds the trophy finished and
    // the caption still hidden.
    advance(950); // 1.4 s
    EXPECT_TRUE(trophy.visible());
    EXPECT_EQ(trophy.alpha(), 1);
    EXPECT_DOUBLE_EQ(trophy.scaleX(), 1.8);
    EXPECT_FALSE(caption.visible()) << "the caption waits a second more";
    advance(1400); // 2.8 s
    EXPECT_TRUE(caption.visible());
    EXPECT_EQ(caption.alpha(), 1);
}

// The caption shows white lettering with a black outline under the trophy.
TEST_F(TrophyBadgeTest, ShowsTheTrophyAboveItsCaption)
{
    auto back = std::make_shared<runtime::Sprite>();
    // A blue that none of the counters below can take for a match: its red is 51, and its
    // lightness is (170 + 51) / 2 = 110.
    back->graphics().beginFill(0x3366AA);
    back->graphics().drawRect(0, 0, 800, 600);
    stage().addChild(back);
    auto badge = std::make_shared<TrophyBadge>(QStringLiteral("GoldTrophy"));
    badge->setPosition(400, 250);
    stage().addChild(badge);
    badge->show(0);
    advance(3000);
    const QImage image = stage().renderToImage();
    testsupport::Screenshot::save(image, QStringLiteral("trophy-badge"));
    int white = 0, black = 0, gold = 0;
    for (int y = 150; y < 360; ++y)
        for (int x = 250; x < 550; ++x) {
            const QColor c(image.pixel(x, y));
            // The badge stands at y = 250 and its caption begins 38 lower, at 288, so row 290
            // divides the caption's pixels from the area searched for gold.
            if (y > 290 && c.lightness() > 235)
                ++white;
            if (y > 290 && c.lightness() < 20)
                ++black;
            if (y < 290 && c.red() > 180 && c.green() > 120 && c.blue() < 100)
                ++gold;
        }
    EXPECT_GT(white, 100) << "caption letters";
    EXPECT_GT(black, 100) << "caption outline";
    EXPECT_GT(gold, 500) << "the gold trophy, scaled up";
}

TEST_F(TrophyBadgeTest, ShutdownStopsThePopAndDropsTheChildren)
{
    auto badge = std::make_shared<TrophyBadge>(QStringLiteral("GoldTrophy"));
    stage().addChild(badge);
    // A copy of the pointer keeps the sprite alive after the badge lets go of it, so its scale can
    // still be read.
    auto trophy = badge->spriteTrophy();
    badge->show(0);
    advance(200);
    badge->shutdown();
    const double scale = trophy->scaleX();
    // Ample time for a pop that was still running to change the scale.
    advance(2000);
    EXPECT_EQ(trophy->scaleX(), scale);
    EXPECT_EQ(badge->numChildren(), 0);
    EXPECT_EQ(badge->spriteTrophy(), nullptr);
}

} // namespace
