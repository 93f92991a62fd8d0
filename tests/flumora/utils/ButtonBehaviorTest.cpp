#include "flumora/utils/ButtonBehavior.h"
#include "runtime/MouseEvent.h"
#include "runtime/Sprite.h"
#include "support/StageFixture.h"
#include <gtest/gtest.h>

using flumora::ButtonBehavior;
using runtime::MouseEvent;

namespace {

// A plain 100 × 50 sprite at (200, 200) recording the pointer events that reach its listeners.
class ButtonBehaviorTest : public testsupport::StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        target = std::make_shared<runtime::Sprite>();
        target->graphics().beginFill(0x336699);
        target->graphics().drawRect(0, 0, 100, 50);
        target->graphics().endFill();
        target->setPosition(200, 200);
        for (const QString& type : {MouseEvent::CLICK, MouseEvent::ROLL_OVER, MouseEvent::ROLL_OUT})
            target->addEventListener(type, [this](runtime::Event& e) {
                heard += e.type() + (ButtonBehavior::isSynthetic(e) ? QStringLiteral("* ") : QStringLiteral(" "));
            });
    }

    std::shared_ptr<runtime::Sprite> target;
    QString heard; // "*" marks the behaviour's own events
};

} // namespace

TEST_F(ButtonBehaviorTest, TouchSequenceReplacesThePointersOwnEvents)
{
    ButtonBehavior behavior(*target);
    EXPECT_FALSE(behavior.isListening());
    stage().addChild(target);
    ASSERT_TRUE(behavior.isListening());

    move(250, 225);                 // hover: swallowed
    press(250, 225);                // pressed look
    EXPECT_EQ(behavior.activeRect(), runtime::Rect(160, 160, 180, 130));
    move(600, 225);                 // dragging off keeps the press
    move(250, 225);
    release(250, 225);              // click, then back to normal
    EXPECT_EQ(heard, QStringLiteral("rollOver* click* rollOut* "));
    EXPECT_FALSE(behavior.isPressed());

    heard.clear();
    release(250, 225);              // a release with no press is ignored
    press(10, 10);                  // so is a press elsewhere
    release(250, 225);
    EXPECT_EQ(heard, QString());
}

TEST_F(ButtonBehaviorTest, DestroyRemovesEveryListenerItMade)
{
    const auto listenersOnTarget = [this] {
        int n = 0;
        for (const QString& type : {MouseEvent::MOUSE_DOWN, runtime::Event::ADDED_TO_STAGE})
            n += target->hasEventListener(type) ? 1 : 0;
        return n;
    };
    {
        ButtonBehavior waiting(*target); // not on the stage yet: waits for it
        EXPECT_EQ(listenersOnTarget(), 1);
        waiting.destroy();
        EXPECT_EQ(listenersOnTarget(), 0);
    }
    stage().addChild(target);
    ButtonBehavior behavior(*target);
    EXPECT_TRUE(stage().hasEventListener(MouseEvent::MOUSE_UP, true));
    press(250, 225);
    behavior.destroy();
    EXPECT_TRUE(behavior.isDestroyed());
    EXPECT_EQ(behavior.target(), nullptr);
    EXPECT_EQ(listenersOnTarget(), 0);
    EXPECT_FALSE(stage().hasEventListener(MouseEvent::MOUSE_UP, true));
    heard.clear();
    release(250, 225);
    // Only the pointer's own events now reach the target.
    EXPECT_EQ(heard, QStringLiteral("click "));
}
