/*
 * Exercises the frame shared by modal dialogs, both bare and as a QuestionModal: bubble size,
 * centring, button row, blocker, presses and shutdown. A test usually builds a dialog and hands it
 * to shown(), which puts it on the stage and listens for its selections, then measures bounds or
 * presses the centre of a button. What those dialogs report collects in two vectors that grow side
 * by side, one entry per selection.
 */
#include "flumora/AppContext.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/FontLibrary.h"
#include "flumora/display/ui/AbstractModalDialog.h"
#include "flumora/display/ui/QuestionModal.h"
#include "flumora/events/UIEvent.h"
#include "runtime/Stage.h"
#include "support/Screenshot.h"
#include "support/StageFixture.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include <QColor>
#include <gtest/gtest.h>

using flumora::AbstractModalDialog;
using flumora::QuestionModal;
using flumora::UIEvent;

namespace {

// Each pair is the label first, then the action sent on a press: pressing "yes" reports "quit".
const AbstractModalDialog::OptionList kYesNo = {{QStringLiteral("yes"), QStringLiteral("quit")},
                                                {QStringLiteral("no"), QStringLiteral("close")}};

// The object must already be on the stage, because its own stage() is the space the bounds are
// given in. The result therefore includes the offsets and scales of its parents.
runtime::Rect globalBounds(const runtime::DisplayObject& obj)
{
    return obj.getBounds(obj.stage());
}

class ModalDialogTest : public testsupport::StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        flumora::FontLibrary::registerFonts();
        // The visible area begins at x = -115, not 0. That is why tests can press at x = -100 and
        // why 115 is added to turn a stage x into an image x.
        stage().setVisibleRect(flumora::AppContext::screenRect());
    }

    // Adds the dialog to the stage and records every "buttonSelect" it sends.
    template <class T>
    std::shared_ptr<T> shown(std::shared_ptr<T> dialog)
    {
        stage().addChild(dialog);
        // The word "template" is required because the type of dialog depends on T; without it the
        // compiler would read the "<" as less-than.
        dialog->template on<UIEvent>(UIEvent::BUTTON_SELECT, [this](UIEvent& e) {
            actions.push_back(e.action);
            // True only for parameters that are present and empty; both absent and filled ones
            // record false.
            paramsEmpty.push_back(e.params.has_value() && e.params->isEmpty());
        });
        return dialog;
    }

    void clickOn(const runtime::DisplayObject& obj)
    {
        const runtime::Point c = globalBounds(obj).center();
        click(c.x(), c.y());
    }

    std::vector<QString> actions;
    std::vector<bool> paramsEmpty;
};

} // namespace

TEST_F(ModalDialogTest, WithNoOptionsThereAreNoButtonsAndTheBubbleIsSixtyTallerThanItsContent)
{
    auto dialog = shown(QuestionModal::create(QStringLiteral("Nothing to choose."), {}));

    EXPECT_TRUE(dialog->getButtonList().empty());
    EXPECT_EQ(dialog->buttonContainer()->numChildren(), 0);
    // Padding of 15 above and below plus the gap of 30 before the row, which stays even when the
    // row is empty: content 40 tall gives a bubble of 100.
    EXPECT_DOUBLE_EQ(dialog->bubbleHeight(), dialog->content()->height() + 15 + 30 + 15);
    EXPECT_DOUBLE_EQ(dialog->bubbleWidth(), 370 + 2 * 15);
    // The baked picture comes first in the bubble, then content and row; blocker below the bubble.
    ASSERT_EQ(dialog->spriteBubble()->numChildren(), 3);
    // Child order is drawing order, so the picture has to be at index 0 or it would cover the
    // message and the buttons.
    EXPECT_EQ(dialog->spriteBubble()->getChildAt(0), dialog->bubblePicture());
    EXPECT_EQ(dialog->getChildAt(0), dialog->modalBlocker());
    EXPECT_EQ(dialog->getChildAt(1), dialog->bubbleContainer());
    EXPECT_TRUE(dialog->bubblePicture()->filters().empty());
    EXPECT_TRUE(dialog->spriteBubble()->filters().empty());
}

TEST_F(ModalDialogTest, DialogsOfAnySizeAreCentredOnTheUiRectangleAndMoveWithTheirBlocker)
{
    auto small = shown(QuestionModal::create(QStringLiteral("Sure?"), kYesNo));
    auto large = shown(QuestionModal::create(
        QStringLiteral("This message is long enough to wrap over several lines of the dialog.\nAnd one more."),
        {{QStringLiteral("Ok"), QStringLiteral("dismiss")}}));
    // Makes sure the two dialogs really differ in height; with equal ones the loop below would say
    // nothing about "any size".
    ASSERT_GT(large->bubbleHeight(), small->bubbleHeight() + 30);

    for (const auto& dialog : {small, large}) {
        const runtime::Point centre = globalBounds(*dialog->bubblePicture()).center();
        // The UI rectangle is 1024 wide from x = -115, so its middle is -115 + 512 = 397. It runs
        // from y = 90 to 600, which puts the middle at 345.
        EXPECT_NEAR(centre.x(), 397, 0.5);
        EXPECT_NEAR(centre.y(), 345, 0.5);
        const runtime::Rect blocker = globalBounds(*dialog->modalBlocker());
        EXPECT_EQ(blocker, flumora::AppContext::uiRect());
    }

    // The owner moves the whole dialog (the trophy room goes 40 px up): the blocker comes along.
    large->setY(-40);
    EXPECT_NEAR(globalBounds(*large->bubblePicture()).center().y(), 305, 0.5);
    // The blocker's top was at 90 and moves with its dialog: 90 - 40 = 50.
    EXPECT_DOUBLE_EQ(globalBounds(*large->modalBlocker()).y(), 50);
}

TEST_F(ModalDialogTest, TheRowIsCentredOrRightAlignedInsideTheBubble)
{
    for (const bool right : {false, true}) {
        SCOPED_TRACE(right ? "right-aligned" : "centred");
        auto dialog = shown(AbstractModalDialog::make<AbstractModalDialog>(kYesNo, right));
        const auto& buttons = dialog->getButtonList();
        ASSERT_EQ(buttons.size(), 2u);
        // Measuring in the bubble's own space leaves the dialog's place on the stage out of the
        // sums.
        const runtime::DisplayObject* bubble = dialog->spriteBubble().get();
        const runtime::Rect first = buttons[0]->getBounds(bubble);
        const runtime::Rect last = buttons[1]->getBounds(bubble);
        // Scaled 1.25 and 10 px apart.
        EXPECT_DOUBLE_EQ(buttons[0]->scaleX(), 1.25);
        // The gap is 10 after scaling. If it were scaled along with the buttons it would measure
        // 12.5.
        EXPECT_NEAR(last.left() - first.right(), 10, 1e-9);
        // In a bubble 400 wide, a right-aligned row would end at 385, and a centred one would have
        // its middle at 200.
        if (right)
            EXPECT_NEAR(last.right(), dialog->bubbleWidth() - 15, 1e-9);
        else
            EXPECT_NEAR((first.left() + last.right()) / 2, dialog->bubbleWidth() / 2, 1e-9);
        // The row sits 30 px under the content.
        EXPECT_NEAR(first.top(), 15 + dialog->content()->height() + 30, 1e-9);
        EXPECT_NEAR(dialog->bubbleHeight(),
                    15 + dialog->content()->height() + 30 + dialog->buttonContainer()->height() + 15, 1e-9);
    }
}

TEST_F(ModalDialogTest, APressSendsTheActionOfTheButtonAtTheSameIndexWithoutBubbling)
{
    // Same labels, different actions: the index decides.
    auto dialog = shown(QuestionModal::create(
        QStringLiteral("Which one?"),
        {{QStringLiteral("go"), QStringLiteral("first")}, {QStringLiteral("go"), QStringLiteral("second")},
         {QStringLiteral("go"), QStringLiteral("third")}}));
    int heardOnStage = 0;
    // Listens further up the display tree, where a bubbling event would arrive; the count must
    // stay at zero.
    stage().on<UIEvent>(UIEvent::BUTTON_SELECT, [&](UIEvent&) { ++heardOnStage; });
    auto& sound = vozevozeruvu::SoundManager::getInstance();
    // The sound manager is one shared instance whose count may already include earlier sounds, so
    // only the increase is checked.
    const auto soundsBefore = sound.soundsStarted();

    // Pressed in reverse order, third and then first, so the recorded list proves both the index
    // and the order. The dialog must also keep answering after its first press.
    clickOn(*dialog->getButtonList()[2]);
    clickOn(*dialog->getButtonList()[0]);

    EXPECT_EQ(actions, (std::vector<QString>{QStringLiteral("third"), QStringLiteral("first")}));
    EXPECT_EQ(paramsEmpty, (std::vector<bool>{true, true}));
    EXPECT_EQ(heardOnStage, 0);
    EXPECT_EQ(sound.soundsStarted(), soundsBefore + 2);
    // Compares addresses: the last sound has to be the library's own object.
    EXPECT_EQ(sound.lastSound(), &flumora::AssetLibrary::ClickOneSound);
}

TEST_F(ModalDialogTest, TheBlockerTakesPressesAndRollingOutClearsAButtonsFilters)
{
    auto beneath = std::make_shared<runtime::Sprite>();
    beneath->graphics().beginFill(0xFF0000);
    // Fills the whole visible area, including the strip above y = 90 that the blocker leaves open.
    beneath->graphics().drawRect(-115, 0, 1024, 600);
    beneath->graphics().endFill();
    int pressesBeneath = 0;
    beneath->addEventListener(runtime::MouseEvent::CLICK, [&](runtime::Event&) { ++pressesBeneath; });
    stage().addChild(beneath);
    auto dialog = shown(QuestionModal::create(QStringLiteral("Sure?"), kYesNo));

    click(-100, 120); // on the blocker, far from the bubble
    click(-100, 40);  // above the UI rectangle: not covered
    // The press at y = 120 is stopped by the blocker, and the one at y = 40 reaches the sprite,
    // hence exactly one.
    EXPECT_EQ(pressesBeneath, 1);
    EXPECT_TRUE(actions.empty());

    const auto& button = dialog->getButtonList()[0];
    // Put on by hand so there is something to lose: rolling over must leave this filter alone, and
    // rolling out must remove it. A filter set on a button from outside therefore lasts only until
    // the pointer leaves.
    button->setFilters({std::make_shared<runtime::GlowFilter>()});
    const runtime::Point c = globalBounds(*button).center();
    move(c.x(), c.y());
    EXPECT_EQ(button->filters().size(), 1u); // rolling over shows nothing new
    move(-100, 120);
    EXPECT_TRUE(button->filters().empty());
}

TEST_F(ModalDialogTest, ALongLabelStaysCentredOnTheButtonPicture)
{
    auto dialog = shown(AbstractModalDialog::make<AbstractModalDialog>(
        AbstractModalDialog::OptionList{{QStringLiteral("a label far wider than the button"), QStringLiteral("long")}}));
    const auto& button = dialog->getButtonList()[0];
    // Relies on the button's child order, with the picture at 0 and the label at 1.
    const runtime::DisplayObject& picture = *button->getChildAt(0);
    const runtime::DisplayObject& label = *button->getChildAt(1);
    // Confirms that the label overhangs the picture, the case in which placing it by its left edge
    // would show as off-centre.
    EXPECT_GT(label.width(), picture.width());
    EXPECT_NEAR(label.getBounds(button.get()).center().x(), picture.getBounds(button.get()).center().x(), 1e-9);
    EXPECT_NEAR(label.getBounds(button.get()).center().y(), picture.getBounds(button.get()).center().y(), 1e-9);
}

TEST_F(ModalDialogTest, ANestedQuestionIsCentredTheSameWayOverItsAsker)
{
    auto asker = shown(QuestionModal::create(QStringLiteral("Outer question with\nthree\nlines"), kYesNo));
    auto nested = QuestionModal::create(QStringLiteral("Really?"), kYesNo);
    // Added to the asker, not to the stage. The centre must still be 397, 345, so the asker's
    // position may not be counted twice.
    asker->addChild(nested);
    EXPECT_EQ(asker->getChildIndex(nested.get()), asker->numChildren() - 1);
    const runtime::Point centre = globalBounds(*nested->bubblePicture()).center();
    EXPECT_NEAR(centre.x(), 397, 0.5);
    EXPECT_NEAR(centre.y(), 345, 0.5);
}

TEST_F(ModalDialogTest, TheQuestionWrapsItsMessageInAFixedWidthField)
{
    auto dialog = shown(QuestionModal::create(
        QStringLiteral("Are you sure you want to delete this profile and all of its progress?"), kYesNo));
    const auto& field = dialog->txtMessage();
    EXPECT_DOUBLE_EQ(field->fieldWidth(), 370);
    EXPECT_GT(field->numLines(), 1);
    // The field is 15 taller than its measured text: 40 of text gives a field of 55.
    EXPECT_DOUBLE_EQ(field->fieldHeight(), field->textHeight() + 15);
    EXPECT_TRUE(field->wordWrap());
    EXPECT_EQ(dialog->content()->x(), 15);
    EXPECT_EQ(dialog->content()->y(), 15);
}

TEST_F(ModalDialogTest, ShutdownReleasesTheFrameButLeavesTheDialogWhereItIs)
{
    auto dialog = shown(QuestionModal::create(QStringLiteral("Sure?"), kYesNo));
    // The button, its centre and the bubble's pixels are fetched first, because after shutdown()
    // the dialog no longer gives access to them.
    const auto button = dialog->getButtonList()[0];
    const runtime::Point c = globalBounds(*button).center();
    const runtime::BitmapDataPtr bubblePixels = dialog->bubblePicture()->bitmapData();

    dialog->shutdown();
    dialog->shutdown(); // a second call finds nothing left to release

    // Shutting down does not detach the dialog, so taking it off its parent is left to the owner.
    EXPECT_EQ(dialog->parent(), &stage());
    EXPECT_TRUE(bubblePixels->isDisposed());
    EXPECT_EQ(dialog->modalBlocker(), nullptr);
    EXPECT_EQ(dialog->spriteBubble(), nullptr);
    EXPECT_EQ(dialog->txtMessage(), nullptr);
    EXPECT_TRUE(dialog->getButtonList().empty());
    EXPECT_FALSE(button->hasEventListener(runtime::MouseEvent::CLICK));
    click(c.x(), c.y());
    EXPECT_TRUE(actions.empty());
}

TEST_F(ModalDialogTest, TheQuestionDrawsABlueBubbleOverTheDimmedScreen)
{
    auto ground = std::make_shared<runtime::Sprite>();
    ground->graphics().beginFill(0xFFFFFF);
    ground->graphics().drawRect(-115, 0, 1024, 600);
    ground->graphics().endFill();
    stage().addChild(ground);
    auto dialog = shown(QuestionModal::create(QStringLiteral("Start a new game?\nYour progress will be lost."), kYesNo));

    const QImage image = stage().renderToImage();
    testsupport::Screenshot::save(image, QStringLiteral("question_modal"));
    // Image x = stage x + 115.
    const runtime::Rect bubble = globalBounds(*dialog->bubblePicture());
    // In the gap between the message and the buttons.
    const double gapY = globalBounds(*dialog->buttonContainer()).top() - 15;
    const QColor inside = image.pixelColor(int(bubble.center().x() + 115), int(gapY));
    EXPECT_NEAR(inside.red(), 0x1C, 12);
    EXPECT_NEAR(inside.green(), 0x4A, 12);
    EXPECT_NEAR(inside.blue(), 0x84, 12);
    // White under 35 % black.
    const QColor dimmed = image.pixelColor(10, 200);
    // 255 × 0.65 = 165.75, so about 166. Image x = 10 is stage x = -105, well to the side of the
    // bubble.
    EXPECT_NEAR(dimmed.red(), 166, 3);
    // Above the UI rectangle's top at 90, so the white ground must show undimmed.
    EXPECT_EQ(image.pixelColor(10, 40), QColor(Qt::white));
}
