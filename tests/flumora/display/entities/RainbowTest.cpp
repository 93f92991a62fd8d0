/*
 * Checks the rainbow's delayed fade-in, placement, pointer transparency, cancellation and band
 * order. The tests build a Rainbow over one 1024 by 600 rectangle, and those that involve a fade
 * put it on the fixture's stage and move time on with advance(). Alpha, hit tests or a rendered
 * image then show the outcome.
 */
#include "flumora/display/entities/Rainbow.h"
#include "support/Screenshot.h"
#include "support/StageFixture.h"
#include <QColor>
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace flumora;

namespace {

class RainbowTest : public testsupport::StageFixture {};

TEST_F(RainbowTest, StartWithAFractionalDelayWaitsWholeSeconds)
{
    auto rainbow = std::make_shared<Rainbow>(runtime::Rect(-115, 0, 1024, 600));
    stage().addChild(rainbow);
    rainbow->start(1.5);
    EXPECT_EQ(rainbow->alpha(), 0);
    advance(990);
    EXPECT_EQ(rainbow->alpha(), 0);
    advance(460); // 1.45 s: a 1.5 s wait would still show nothing
    EXPECT_GT(rainbow->alpha(), 0.01);
    EXPECT_LT(rainbow->alpha(), 0.1) << "a strong ease-in starts slowly";
    // 1.95 s in all: with the wait cut to one second, the fade has to be complete within 950 ms.
    advance(500);
    EXPECT_EQ(rainbow->alpha(), 1);
}

TEST_F(RainbowTest, PictureHangsFifteenPixelsPastTheBottomRightCorner)
{
    const runtime::Rect rect(-115, 0, 1024, 600);
    auto rainbow = std::make_shared<Rainbow>(rect);
    const auto& picture = *rainbow->picture();
    EXPECT_DOUBLE_EQ(rainbow->thickness, 13.2);
    EXPECT_TRUE(picture.smoothing());
    // The rectangle's right edge is -115 + 1024 = 909, so the picture has to end at 924, and at
    // 615 below.
    EXPECT_DOUBLE_EQ(picture.x() + picture.width(), rect.right() + 15);
    EXPECT_DOUBLE_EQ(picture.y() + picture.height(), rect.bottom() + 15);
}

// It lies over the summary screen's buttons: presses must go through it.
TEST_F(RainbowTest, TakesNoPointerInput)
{
    auto below = std::make_shared<runtime::Sprite>();
    below->graphics().beginFill(0x333333);
    below->graphics().drawRect(0, 0, 800, 600);
    stage().addChild(below);
    auto rainbow = std::make_shared<Rainbow>(runtime::Rect(-115, 0, 1024, 600));
    stage().addChild(rainbow);
    rainbow->start();
    advance(1000);
    // The rainbow was added last and lies on top, so a hit on it would hide the sprite below.
    for (const runtime::Point p : {runtime::Point(400, 300), runtime::Point(700, 200), runtime::Point(100, 500)})
        EXPECT_EQ(stage().hitTest(p), below.get()) << p.x() << "," << p.y();
}

TEST_F(RainbowTest, ShutdownCancelsTheFade)
{
    auto rainbow = std::make_shared<Rainbow>(runtime::Rect(-115, 0, 1024, 600));
    stage().addChild(rainbow);
    rainbow->start(1);
    rainbow->shutdown();
    // Long enough for the one-second wait and the fade, had they survived shutdown().
    advance(3000);
    EXPECT_EQ(rainbow->alpha(), 0);
    EXPECT_TRUE(rainbow->filters().empty());
}

} // namespace

namespace {

// The bands show top to bottom in their order: red outside, violet inside the arc.
TEST_F(RainbowTest, BandsShowRedOutsideVioletInside)
{
    auto rainbow = std::make_shared<Rainbow>(runtime::Rect(-115, 0, 1024, 600));
    stage().addChild(rainbow);
    rainbow->start();
    advance(1000);
    // One pixel per stage unit, counted from the rectangle's left edge: column 600 is stage x 485.
    const QImage image = stage().renderToImage(runtime::Rect(-115, 0, 1024, 600), QSize(1024, 600));
    testsupport::Screenshot::save(image, QStringLiteral("rainbow"));
    // Down a column through the arc: where each band's colour first shows.
    const int column = 600;
    std::vector<int> firstRow;
    for (std::uint32_t band : {0u, 2u, 4u, 5u}) {
        const QColor want(Rainbow::RAY_COLORS[band]);
        int found = -1;
        for (int y = 0; y < image.height() && found < 0; ++y) {
            const QColor c(image.pixel(column, y));
            if (std::abs(c.red() - want.red()) < 8 && std::abs(c.green() - want.green()) < 8 &&
                std::abs(c.blue() - want.blue()) < 8)
                found = y;
        }
        // A missing band stops the test here, since a -1 in first place would still pass the order
        // checks.
        ASSERT_GE(found, 0) << "band " << band;
        firstRow.push_back(found);
    }
    // Equal rows count as sorted; the strict comparison after it rules out all bands starting on
    // one row.
    EXPECT_TRUE(std::is_sorted(firstRow.begin(), firstRow.end()));
    EXPECT_LT(firstRow.front(), firstRow.back());
}

} // namespace
