/*
 * Checks an oval button on a simulated stage: its label keeps a fixed offset from the middle of
 * the background picture when the text changes, and a white glow filter is there only while the
 * pointer is over it. Fonts are registered before each test, because the label checks rest on
 * measured text widths. Pointer moves and clicks use stage coordinates taken from the button's own
 * bounds.
 */
#include "flumora/display/ui/OvalButton.h"
#include "flumora/display/FontLibrary.h"
#include "runtime/MouseEvent.h"
#include "support/StageFixture.h"
#include <gtest/gtest.h>

using flumora::OvalButton;

namespace {

class OvalButtonTest : public testsupport::StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        flumora::FontLibrary::registerFonts();
    }
};

// The label's centre relative to the picture's centre.
double labelOffCentre(const OvalButton& b)
{
    // Positive means right of centre. This holds as a distance from the picture's centre only
    // while the picture starts at x 0.
    return b.txtLabel()->x() + b.txtLabel()->width() / 2 - b.bmpBack()->width() / 2;
}

} // namespace

TEST_F(OvalButtonTest, LabelSitsThreePixelsRightOfCentreAfterARelabel)
{
    auto button = std::make_shared<OvalButton>(QStringLiteral("HINT"));
    ASSERT_GT(button->bmpBack()->width(), 100);
    EXPECT_NEAR(labelOffCentre(*button), 3, 0.5);
    EXPECT_DOUBLE_EQ(button->txtLabel()->y(), button->bmpBack()->height() / 2 - 12);
    const double shortWidth = button->txtLabel()->width();

    button->setLabel(QStringLiteral("HINT AGAIN"));
    EXPECT_GT(button->txtLabel()->width(), shortWidth + 20);
    EXPECT_NEAR(labelOffCentre(*button), 3, 0.5);
    EXPECT_EQ(button->label(), QStringLiteral("HINT AGAIN"));
}

TEST_F(OvalButtonTest, GlowsOnlyWhileThePointerIsOver)
{
    auto button = std::make_shared<OvalButton>(QStringLiteral("HINT"));
    button->setPosition(100, 100);
    stage().addChild(button);
    int clicks = 0;
    button->addEventListener(runtime::MouseEvent::CLICK, [&](runtime::Event&) { ++clicks; });

    const runtime::Point c = button->getBounds(&stage()).center();
    move(c.x(), c.y());
    ASSERT_EQ(button->filters().size(), 1u);
    auto* glow = dynamic_cast<runtime::GlowFilter*>(button->filters().front().get());
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->color, 0xFFFFFFu);
    EXPECT_DOUBLE_EQ(glow->alpha, 0.9);
    EXPECT_EQ(stage().cursorShape(), Qt::PointingHandCursor);
    click(c.x(), c.y());
    EXPECT_EQ(clicks, 1) << "the owner hears the pointer's click";
    move(5, 5);
    EXPECT_TRUE(button->filters().empty());

    button->shutdown();
    EXPECT_EQ(button->numChildren(), 0);
    // The pointer left for (5, 5) before the shutdown, so this move enters the old area afresh and
    // would light the glow if the button still listened.
    move(c.x(), c.y());
    EXPECT_TRUE(button->filters().empty()) << "no glow after shutdown";
}
