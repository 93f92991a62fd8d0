#include "flumora/display/entities/TutorialBubble.h"
#include "support/StageFixture.h"
#include <cmath>

using flumora::TutorialBubble;

class TutorialBubbleTest : public testsupport::StageFixture {};

TEST_F(TutorialBubbleTest, ClickIsWordedTouch)
{
    struct Case {
        QString in, out;
    };
    const Case cases[] = {
        {"Now click here to finish the puzzle!", "Now touch here to finish the puzzle!"},
        {"Click a pipe, then click its neighbour", "Touch a pipe, then touch its neighbour"},
        {"Keep clicking", "Keep touching"}, // inside longer words too
        {"CLICK stays", "CLICK stays"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TutorialBubble::rewriteClicks(c.in), c.out);
        EXPECT_EQ(TutorialBubble(c.in, false).text(), c.out);
    }
}

TEST_F(TutorialBubbleTest, MessageHtmlIsSanitisedBeforeItIsShown)
{
    TutorialBubble bubble("<img src=\"http://example.com/x.png\"><b onclick=\"x\">Hi</b>", false);
    EXPECT_EQ(bubble.text(), "<b>Hi</b>");
    EXPECT_FALSE(bubble.textField()->htmlText().contains("img"));
    EXPECT_FALSE(bubble.textField()->htmlText().contains("onclick"));
}

TEST_F(TutorialBubbleTest, TapBubblesEndWithTheContinueLine)
{
    TutorialBubble tap("Welcome", true);
    TutorialBubble wait("Welcome", false);
    EXPECT_TRUE(tap.textField()->htmlText().contains("<br><br>Touch to continue"));
    EXPECT_TRUE(tap.textField()->htmlText().contains("#409FFF"));
    EXPECT_TRUE(tap.textField()->text().contains("Touch to continue"));
    EXPECT_FALSE(wait.textField()->text().contains("continue"));
    // Two more lines make the bubble taller.
    EXPECT_GT(tap.bubbleHeight(), wait.bubbleHeight() + 2 * 18);
}

TEST_F(TutorialBubbleTest, WidthAndPlaceFollowTheTextAndTheWhirl)
{
    struct Case {
        const char* text;
        bool narrowArg;
        double field, bubble, innerX;
    };
    const Case cases[] = {
        {"Swap the two pipes so the water can reach the drain.", false, 230, 250, 0},
        {"This whirl is a portal: the water comes out of its twin.", false, 160, 180, -26},
        {"Done already?", true, 160, 180, 0},
        {"Short", false, 230, 250, 0},
    };
    for (const Case& c : cases) {
        TutorialBubble b(c.text, false, c.narrowArg);
        const auto& f = b.textField();
        EXPECT_EQ(b.isNarrow(), c.field == 160) << c.text;
        EXPECT_EQ(f->fieldWidth(), c.field) << c.text;
        EXPECT_EQ(f->fieldHeight(), 500);
        EXPECT_TRUE(f->wordWrap());
        EXPECT_FALSE(f->selectable());
        EXPECT_EQ(b.bubbleWidth(), c.bubble) << c.text;
        EXPECT_DOUBLE_EQ(b.bubbleHeight(), f->textHeight() + 25); // a text within the field's height
        // The text's middle stands 8 pixels left of the bubble's, however short the text.
        EXPECT_NEAR(f->x() + f->fieldWidth() / 2, -8, 1) << c.text;
        EXPECT_EQ(f->y(), std::floor(-f->textHeight() / 2));
        EXPECT_EQ(b.inner()->x(), c.innerX) << c.text;
        EXPECT_DOUBLE_EQ(b.inner()->y(), -b.bubbleHeight() / 1.3 - b.bubbleWidth() / 4);
        // The baked box with its pointer: at least W wide and H + W/4 tall, a few pixels of outline more.
        const auto& pic = b.picture()->bitmapData();
        EXPECT_GE(pic->width(), c.bubble);
        EXPECT_LE(pic->width(), c.bubble + 12);
        EXPECT_GE(pic->height(), b.bubbleHeight() + c.bubble / 4);
        // The box's top edge is the picture's top: the pointer never pokes out above a short box.
        EXPECT_NEAR(b.picture()->y(), -b.bubbleHeight() / 2, 0.5) << c.text;
        EXPECT_NEAR(b.picture()->x(), -c.bubble / 2, 0.5) << c.text;
        EXPECT_FALSE(b.mouseEnabled());
        EXPECT_FALSE(b.mouseChildren());
    }
}

TEST_F(TutorialBubbleTest, ATextTallerThanTheFieldGetsABubbleOfTheFieldsHeight)
{
    for (const QString& text : {QString("Tap!<br>").repeated(150), QString("\n").repeated(600),
                                "<font size=\"36\">" + QString("Tap!<br>").repeated(40) + "</font>"}) {
        TutorialBubble b(text, true);
        const auto& f = b.textField();
        ASSERT_GT(f->textHeight(), 500);
        EXPECT_DOUBLE_EQ(b.bubbleHeight(), 500 + 25);
        EXPECT_EQ(f->y(), -250) << "the field's 500 pixels of text stand in the middle of the box";
        const auto& pic = b.picture()->bitmapData();
        EXPECT_LE(pic->width(), 250 + 12);
        EXPECT_LE(pic->height(), 525 + 250 / 4 + 12);
    }
}

TEST_F(TutorialBubbleTest, GrowsInAfterAPauseAndShutsDown)
{
    auto bubble = std::make_shared<TutorialBubble>("Hello", false);
    stage().addChild(bubble);
    bubble->show();
    EXPECT_EQ(bubble->scaleX(), 0);
    advance(150);
    EXPECT_EQ(bubble->scaleX(), 0);
    advance(750);
    EXPECT_EQ(bubble->scaleX(), 1);

    const auto picture = bubble->picture()->bitmapData();
    bubble->shutdown();
    EXPECT_EQ(bubble->numChildren(), 0);
    EXPECT_TRUE(picture->isDisposed());
}

// A box baked ahead is taken by the next bubble of that size and looks as one baked then; a bubble
// of another size bakes its own.
TEST_F(TutorialBubbleTest, ABoxBakedAheadIsTakenByTheNextBubbleOfItsSize)
{
    const QString text = QStringLiteral("Touch this pipe to turn it.");
    const QImage bakedThen = TutorialBubble(text, true).picture()->bitmapData()->image();
    const int kept = TutorialBubble::boxesAhead();
    TutorialBubble::bakeAhead(text, true);
    ASSERT_EQ(TutorialBubble::boxesAhead(), kept + 1);
    {
        TutorialBubble other(text, false); // no continue line: a shorter box
        EXPECT_EQ(TutorialBubble::boxesAhead(), kept + 1);
    }
    auto bubble = std::make_shared<TutorialBubble>(text, true);
    EXPECT_EQ(TutorialBubble::boxesAhead(), kept);
    EXPECT_EQ(bubble->picture()->bitmapData()->image(), bakedThen);
    const QImage shown = bubble->picture()->bitmapData()->image();
    // Turned another way, it bakes that box.
    bubble->point(TutorialBubble::Pointing::Up);
    EXPECT_NE(bubble->picture()->bitmapData()->image(), shown);
    bubble->shutdown();
}
