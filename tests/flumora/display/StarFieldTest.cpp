#include "flumora/display/StarField.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/Color.h"
#include "runtime/Random.h"
#include "support/StageFixture.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"
#include <gtest/gtest.h>
#include <cmath>
#include <set>

using flumora::StarField;
using flumora::StarFieldStar;

namespace {

class StarFieldTest : public testsupport::StageFixture {
protected:
    static runtime::Rect screen() { return runtime::Rect(-115, 0, 1024, 600); }
    std::shared_ptr<StarField> make(unsigned count, double pieceChance = 70)
    {
        auto field = std::make_shared<StarField>(screen(), count, pieceChance);
        stage().addChild(field);
        return field;
    }
};

TEST_F(StarFieldTest, StandsAtTheCentreOfItsRectangle)
{
    auto field = make(3);
    EXPECT_DOUBLE_EQ(field->x(), 397);
    EXPECT_DOUBLE_EQ(field->y(), 300);
    EXPECT_EQ(field->numChildren(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(field->getChildAt(i), field->stars()[static_cast<std::size_t>(i)]) << "creation order";
}

// With 41 stars the first 21 spread over twice the rectangle, the other 20 over the rectangle.
// Star 20 is the last wide one: across seeds it must sometimes land outside the narrow spread.
TEST_F(StarFieldTest, FirstHalfRoundedUpSpreadsWide)
{
    const double w = 1024, h = 600;
    bool lastWideOutsideNarrow = false;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        runtime::Random::seed(seed);
        auto field = make(41);
        const auto& stars = field->stars();
        ASSERT_EQ(stars.size(), 41u);
        for (std::size_t i = 0; i < stars.size(); ++i) {
            const StarFieldStar& s = *stars[i];
            const double sw = i < 21 ? w : w / 2;
            const double sh = i < 21 ? h : h / 2;
            EXPECT_GE(s.xPos, -sw);
            EXPECT_LT(s.xPos, sw);
            EXPECT_GE(s.yPos, -sh);
            EXPECT_LT(s.yPos, sh);
            EXPECT_GE(s.zDepth, -1600);
            EXPECT_LT(s.zDepth, 400);
            EXPECT_GE(s.rot, -12);
            EXPECT_LT(s.rot, -6);
        }
        const StarFieldStar& last = *stars[20];
        if (std::abs(last.xPos) >= w / 2 || std::abs(last.yPos) >= h / 2)
            lastWideOutsideNarrow = true;
        stage().removeChild(field.get());
    }
    EXPECT_TRUE(lastWideOutsideNarrow);
}

// One frame: projected from the depth it had, then moved 30 closer and wrapped past 600.
TEST_F(StarFieldTest, ProjectsMovesAndWrapsEachFrame)
{
    struct Case {
        double depth;
        double scale;      // 500 / (500 − depth)
        double depthAfter; // + 30, − 2000 once above the rectangle's height
    };
    const Case cases[] = {
        {0, 1, 30},
        {250, 2, 280},
        {-500, 0.5, -470},
        {-1500, 0.25, -1470},
        {570, 500.0 / -70, 600}, // exactly 600 is not past it
        {590, 500.0 / -90, -1380},
    };
    auto field = make(1);
    StarFieldStar& star = *field->stars()[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        star.xPos = 40;
        star.yPos = -30;
        star.zDepth = c.depth;
        star.rot = -10;
        star.setRotation(0);
        frames(1);
        EXPECT_DOUBLE_EQ(star.scaleX(), c.scale);
        EXPECT_DOUBLE_EQ(star.scaleY(), c.scale);
        EXPECT_DOUBLE_EQ(star.x(), 40 * c.scale);
        EXPECT_DOUBLE_EQ(star.y(), -30 * c.scale);
        EXPECT_DOUBLE_EQ(star.alpha(), c.scale + 0.2);
        EXPECT_DOUBLE_EQ(star.zDepth, c.depthAfter);
        EXPECT_DOUBLE_EQ(star.rotation(), -10);
        EXPECT_TRUE(star.visible());
    }
}

TEST_F(StarFieldTest, StarAtTheEyeSitsOneFrameOutAndShutdownStopsTheFlight)
{
    auto field = make(1);
    StarFieldStar& star = *field->stars()[0];
    star.zDepth = 500;
    frames(1);
    EXPECT_FALSE(star.visible());
    EXPECT_DOUBLE_EQ(star.zDepth, 530);
    frames(1);
    EXPECT_TRUE(star.visible());
    EXPECT_TRUE(std::isfinite(star.scaleX()));

    field->shutdown();
    const double depth = star.zDepth;
    frames(3);
    EXPECT_DOUBLE_EQ(star.zDepth, depth);
}

TEST_F(StarFieldTest, PieceChanceDecidesBetweenDotsAndTintedPipes)
{
    struct Case {
        double chance;
        int minPieces, maxPieces;
        bool onlySpigots;
    };
    const Case cases[] = {{1, 0, 0, true}, {2, 70, 130, true}, {20, 10, 50, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chance);
        auto field = make(200, c.chance);
        int pieces = 0;
        for (const auto& star : field->stars()) {
            const runtime::BitmapPtr& bitmap = star->bitmap();
            if (!star->pieceAsset()) {
                EXPECT_EQ(bitmap->bitmapData()->width(), 10);
                EXPECT_DOUBLE_EQ(bitmap->x(), -5);
                continue;
            }
            ++pieces;
            if (c.onlySpigots) {
                EXPECT_EQ(star->pieceAsset(), &flumora::AssetLibrary::PipeSpigotBitmap);
            }
            const auto shared = vozevozeruvu::BitmapLibraryManager::getBitmapData(*star->pieceAsset());
            EXPECT_NE(bitmap->bitmapData(), shared) << "the shared picture is never shown as it is";
            EXPECT_EQ(bitmap->bitmapData()->width(), 128);
            EXPECT_DOUBLE_EQ(bitmap->x(), -64);
            EXPECT_DOUBLE_EQ(bitmap->y(), -64);
            // Tinted by the star's colour: the same pixels as the colour's filter gives.
            runtime::BitmapData expected(128, 128, true, 0);
            expected.applyFilter(*shared, shared->rect(), QPoint(0, 0), *star->color()->asFilter());
            EXPECT_EQ(bitmap->bitmapData()->image(), expected.image());
        }
        EXPECT_GE(pieces, c.minPieces);
        EXPECT_LE(pieces, c.maxPieces);
        stage().removeChild(field.get());
    }
}

TEST_F(StarFieldTest, PipesComeInEveryShapeAndColour)
{
    auto field = make(400, 20);
    std::set<const vozevozeruvu::Asset*> shapes;
    std::set<const flumora::Color*> colours;
    for (const auto& star : field->stars())
        if (star->pieceAsset()) {
            shapes.insert(star->pieceAsset());
            colours.insert(star->color());
        }
    EXPECT_EQ(shapes, (std::set<const vozevozeruvu::Asset*>{&flumora::AssetLibrary::PipeSpigotBitmap,
                                                             &flumora::AssetLibrary::ElbowClearBitmap,
                                                             &flumora::AssetLibrary::StraightClearBitmap}));
    EXPECT_EQ(colours.size(), flumora::Color::getColors().size());
}

// The dot fades from an opaque white centre to nothing at its rim, through the gradient's stops.
TEST(StarFieldStarDot, SoftWhiteDiscOfTheGivenRadius)
{
    const double radius = 20;
    const auto dot = StarFieldStar::makeDot(radius);
    ASSERT_EQ(dot->width(), 40);
    ASSERT_EQ(dot->height(), 40);
    // The alpha the stops give at a distance from the centre.
    auto expected = [&](double distance) {
        const double ratios[] = {0, 35, 95, 145, 250};
        const double alphas[] = {1, 0.54, 0.23, 0.1, 0};
        const double r = distance / radius * 255;
        for (int i = 1; i < 5; ++i)
            if (r <= ratios[i])
                return alphas[i - 1] + (alphas[i] - alphas[i - 1]) * (r - ratios[i - 1]) / (ratios[i] - ratios[i - 1]);
        return 0.0;
    };
    for (int px = 20; px < 40; px += 2) {
        SCOPED_TRACE(px);
        const double distance = std::hypot(px + 0.5 - radius, 0.5);
        const std::uint32_t pixel = dot->getPixel32(px, 20);
        EXPECT_NEAR((pixel >> 24) & 0xFF, expected(distance) * 255, 14);
        if (((pixel >> 24) & 0xFF) > 32) {
            EXPECT_GE((pixel >> 16) & 0xFF, 0xB0u) << "whitish";
            EXPECT_EQ((pixel >> 16) & 0xFF, pixel & 0xFF) << "grey, not tinted";
        }
    }
    EXPECT_EQ(dot->getPixel32(0, 0) >> 24, 0u) << "outside the disc";
}

} // namespace
