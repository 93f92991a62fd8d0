/*
 * Follows the pointer over a link button, through a click and off again, checking the label's
 * colour, the cursor and the selection sent. Fonts are registered first, before the label is laid
 * out.
 */
#include "flumora/display/ui/BntButton.h"
#include "BuildSettings.h"
#include "flumora/display/FontLibrary.h"
#include "flumora/events/UIEvent.h"
#include "support/StageFixture.h"
#include <gtest/gtest.h>

using flumora::BntButton;
using flumora::UIEvent;

namespace {

class BntButtonTest : public testsupport::StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        flumora::FontLibrary::registerFonts();
    }
};

} // namespace

TEST_F(BntButtonTest, RollOverPalesTheLabelAndAClickSelectsTheSite)
{
    auto parent = std::make_shared<runtime::Sprite>();
    stage().addChild(parent);
    auto button = std::make_shared<BntButton>();
    button->setPosition(50, 50);
    parent->addChild(button);
    EXPECT_EQ(button->label(), QString::fromUtf8(buildsettings::SITE_URL));
    EXPECT_EQ(button->txtLabel()->text(), button->label());
    EXPECT_EQ(button->txtLabel()->filters().size(), 2u);

    QStringList actions;
    int heardByParent = 0;
    button->on<UIEvent>(UIEvent::BUTTON_SELECT, [&](UIEvent& e) { actions << e.action; });
    // The parent listens for the same event, so a bubbling selection would be counted here.
    parent->addEventListener(UIEvent::BUTTON_SELECT, [&](runtime::Event&) { ++heardByParent; });

    // Taken in stage coordinates, the ones move() and click() use, once the button is on the
    // stage.
    const runtime::Point c = button->getBounds(&stage()).center();
    move(c.x(), c.y());
    EXPECT_TRUE(button->txtLabel()->htmlText().contains(QStringLiteral("#C9D8E1")));
    EXPECT_EQ(stage().cursorShape(), Qt::PointingHandCursor);
    click(c.x(), c.y());
    // The button was placed at 50, 50, so 5, 5 is off it and rolls the pointer out, restoring the
    // first colour.
    move(5, 5);
    EXPECT_TRUE(button->txtLabel()->htmlText().contains(QStringLiteral("#FFFF08")));
    EXPECT_EQ(button->txtLabel()->filters().size(), 2u) << "outline and shadow stay";
    EXPECT_EQ(actions, QStringList{QStringLiteral("bnt")});
    EXPECT_EQ(heardByParent, 0) << "the selection does not bubble";
}
