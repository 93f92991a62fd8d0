#include "flumora/display/backgrounds/assets/DaySky.h"
#include "support/StageFixture.h"

using namespace flumora;

namespace {

class DaySkyTest : public testsupport::StageFixture {};

// Unlike the other scenes, the day sky brightens from where it is, with no dark flash first.
TEST_F(DaySkyTest, LightenRisesFromThePresentAlpha)
{
    auto bg = std::make_shared<DaySky>();
    stage().addChild(bg);
    bg->show();
    EXPECT_EQ(bg->alpha(), 0);
    advance(1100);
    EXPECT_EQ(bg->alpha(), 1);

    bg->lighten();
    EXPECT_EQ(bg->sky()->alpha(), 1);
    advance(2700);
    EXPECT_EQ(bg->sky()->alpha(), 1);

    bg->darken(0, true);
    bg->lighten();
    advance(990);
    EXPECT_DOUBLE_EQ(bg->sky()->alpha(), 0.7);
    advance(800);
    EXPECT_GT(bg->sky()->alpha(), 0.7);
    EXPECT_LT(bg->sky()->alpha(), 1);
    advance(900);
    EXPECT_EQ(bg->sky()->alpha(), 1);
}

} // namespace
