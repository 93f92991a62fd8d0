#include "flumora/display/ui/TutorialMessage.h"
#include "../PlayViewFixture.h"

using namespace playview_test;
using flumora::TilePtr;
using flumora::TutorialMessage;

class TutorialMessageTest : public PlayViewFixture {
protected:
    void SetUp() override
    {
        PlayViewFixture::SetUp();
        build(plainGrid(2, 4));
    }
    std::shared_ptr<TutorialMessage> make(std::vector<TilePtr> tiles, std::vector<TilePtr> swap = {},
                                          std::vector<TilePtr> drag = {}, TilePtr select = nullptr)
    {
        auto m = std::make_shared<TutorialMessage>("Now click here", tiles, swap, drag, select);
        view->addChild(m);
        m->addEventListener(flumora::UIEvent::BUTTON_SELECT, [this](runtime::Event& e) {
            actions.append(static_cast<flumora::UIEvent&>(e).action);
        });
        return m;
    }
    QStringList actions;
};

TEST_F(TutorialMessageTest, OneBubbleOverEachTileBelowItsCentre)
{
    const auto m = make({at(0, 0), at(3, 1)});
    ASSERT_EQ(m->bubbles().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto tile = i == 0 ? at(0, 0) : at(3, 1);
        const auto centre = tile->getAbsolutePosition();
        EXPECT_EQ(m->bubbles()[i]->x(), centre.x());
        EXPECT_EQ(m->bubbles()[i]->y(), centre.y() + 25);
        EXPECT_EQ(m->bubbles()[i]->text(), "Now touch here");
        EXPECT_TRUE(m->bubbles()[i]->isTap());
    }
}

TEST_F(TutorialMessageTest, AStepWaitingForNothingHasACatcherOverTheDesignArea)
{
    const auto m = make({});
    EXPECT_TRUE(m->bubbles().empty());
    ASSERT_TRUE(m->blocker());
    EXPECT_EQ(m->getChildAt(0), m->blocker());
    EXPECT_EQ(m->blocker()->getBounds(view.get()), runtime::Rect(0, 0, 800, 600));
    EXPECT_EQ(ui().cursorRequest(), "ArrowCursor");

    // Taps outside 0..800 reach what lies below; inside they are one tap on the display.
    click(-100, 300);
    click(850, 300);
    EXPECT_TRUE(actions.isEmpty());
    click(400, 300);
    EXPECT_EQ(actions, QStringList{"continue"});
}

TEST_F(TutorialMessageTest, ATapOnABubbleOfATapStepGoesOnToo)
{
    const auto m = make({at(0, 0)});
    const auto bubble = m->bubbles().front();
    const auto p = bubble->inner()->localToGlobal(runtime::Point(0, 0));
    EXPECT_EQ(stage().hitTest(p), m.get());
}

TEST_F(TutorialMessageTest, AStepThatWaitsForAMoveLetsTapsThrough)
{
    const auto m = make({at(1, 0)}, {at(1, 0), at(2, 0)});
    EXPECT_FALSE(m->blocker());
    EXPECT_FALSE(m->bubbles().front()->isTap());
    EXPECT_FALSE(m->bubbles().front()->textField()->text().contains("continue"));
    const auto bubble = m->bubbles().front();
    const auto p = bubble->inner()->localToGlobal(runtime::Point(0, 0));
    const auto* hit = stage().hitTest(p);
    EXPECT_NE(hit, m.get());
    click(400, 300);
    EXPECT_TRUE(actions.isEmpty());

    for (const auto& other : {make({}, {}, {at(0, 0)}), make({}, {}, {}, at(0, 0))})
        EXPECT_FALSE(other->waitsForNothing());
}

TEST_F(TutorialMessageTest, ShutdownTakesEverythingOut)
{
    const auto m = make({at(0, 0), at(1, 0)});
    const auto first = m->bubbles().front();
    m->shutdown();
    EXPECT_EQ(m->numChildren(), 0);
    EXPECT_EQ(first->numChildren(), 0);
    click(400, 300);
    EXPECT_TRUE(actions.isEmpty());
}

TEST_F(TutorialMessageTest, ABubbleWithNoRoomAboveItsTileHangsBelowIt)
{
    view->shutdown();
    controller->shutdown();
    gameLayer->removeChild(view.get());
    build(plainGrid(8, 8));
    const QString text = "Path done early? Touch FASTFORWARD at the bottom left to rush the flow home.";
    struct Case {
        int row;
        bool up;
    };
    for (const Case c : {Case{0, true}, Case{4, false}}) {
        SCOPED_TRACE(c.row);
        const TilePtr tile = at(2, c.row);
        auto m = std::make_shared<TutorialMessage>(text, std::vector<TilePtr>{tile}, std::vector<TilePtr>{},
                                                   std::vector<TilePtr>{}, nullptr);
        view->addChild(m);
        const auto bubble = m->bubbles().front();
        const auto centre = tile->getAbsolutePosition();
        EXPECT_EQ(bubble->pointsUp(), c.up);
        EXPECT_EQ(bubble->x(), centre.x());
        // Whole on the screen, the text inside the box (measured unscaled: the bubble grows in).
        EXPECT_GE(bubble->y() + bubble->boxTop(), 0);
        EXPECT_LE(bubble->y() + bubble->boxBottom(), 600);
        const auto& field = bubble->textField();
        const double textTop = bubble->inner()->y() + field->y();
        EXPECT_GE(textTop, bubble->boxTop());
        EXPECT_LE(textTop + field->textHeight(), bubble->boxBottom());
        if (c.up) {
            // The pointer reaches up from the box to the tile's centre.
            EXPECT_NEAR(bubble->inner()->y() + bubble->picture()->y(), 0, 0.5);
            EXPECT_LT(bubble->inner()->y() + bubble->picture()->y(), bubble->boxTop() - bubble->bubbleWidth() / 5);
            EXPECT_NEAR(bubble->y(), centre.y(), 1e-9);
            EXPECT_EQ(bubble->inner()->getChildAt(0), bubble->picture()); // under the text
        } else {
            EXPECT_EQ(bubble->y(), centre.y() + TutorialMessage::BUBBLE_DROP); // where it always was
        }
        m->shutdown();
        view->removeChild(m.get());
    }
}
