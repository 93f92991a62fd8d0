/*
 * Checks that the outer space scene fades its sky picture and not itself, and that lightening
 * starts at once from a dim tint.
 */
#include "flumora/display/backgrounds/assets/OuterSpace.h"
#include "runtime/Filters.h"
#include "support/StageFixture.h"

using namespace flumora;

namespace {

class OuterSpaceTest : public testsupport::StageFixture {};

TEST_F(OuterSpaceTest, HidingFadesOnlyTheSkyPicture)
{
    auto bg = std::make_shared<OuterSpace>();
    stage().addChild(bg);
    bg->show();
    EXPECT_EQ(bg->sky()->alpha(), 0);
    advance(1100);
    EXPECT_EQ(bg->sky()->alpha(), 1);

    bg->hide();
    // Halfway through the fade-out, so the alpha must lie strictly between its ends.
    advance(500);
    EXPECT_GT(bg->sky()->alpha(), 0);
    EXPECT_LT(bg->sky()->alpha(), 1);
    advance(600);
    EXPECT_EQ(bg->sky()->alpha(), 0);
    EXPECT_EQ(bg->alpha(), 1) << "the background itself stays; the layer's black shows through";
}

TEST_F(OuterSpaceTest, LightenClearsFiltersAndStartsFromDim)
{
    auto bg = std::make_shared<OuterSpace>();
    stage().addChild(bg);
    bg->show();
    advance(1100);
    // Gives lighten() a filter to remove.
    bg->setFilters({std::make_shared<runtime::BlurFilter>(4, 4, 1)});

    bg->lighten();
    EXPECT_TRUE(bg->filters().empty());
    // Only the colours are dimmed; the alpha multiplier stays 1, so nothing behind the sky shows
    // through.
    EXPECT_DOUBLE_EQ(bg->sky()->colorTransform().redMultiplier, 0.7);
    EXPECT_DOUBLE_EQ(bg->sky()->colorTransform().alphaMultiplier, 1);
    advance(2650);
    EXPECT_TRUE(bg->sky()->colorTransform().isIdentity());
}

} // namespace
