/*
 * Checks a text button: the two looks drawn on one sheet, the handling of press and release, its
 * sounds, a change of label and its shutdown. The fixture places the button in a parent sprite and
 * counts the clicks that bubble up to the parent and the roll-outs on the button. The button's
 * behaviour swallows the pointer's own events and sends synthetic ones instead, so the tests act
 * through the stage and look at what the listeners receive. The sound manager is shared between
 * tests, so sounds are counted as a difference from a number read just before the action.
 */
#include "flumora/display/ui/TextButton.h"
#include "flumora/display/ui/OvalButton.h"
#include "flumora/display/ui/ScoreCounter.h"
#include "flumora/display/ui/TimeCounter.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/FontLibrary.h"
#include "runtime/MouseEvent.h"
#include "runtime/Tween.h"
#include "support/StageFixture.h"
#include "flumora/utils/ButtonBehavior.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include <QColor>
#include <gtest/gtest.h>

using flumora::AssetLibrary;
using flumora::ButtonBehavior;
using flumora::TextButton;
using runtime::MouseEvent;

namespace {

vozevozeruvu::SoundManager& sound()
{
    return vozevozeruvu::SoundManager::getInstance();
}

// A button at (100, 200) inside a parent on the stage; the parent stands for the screen that
// owns it and counts what bubbles up.
class TextButtonTest : public testsupport::StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        flumora::FontLibrary::registerFonts();
        sound().stopAllSounds(); // free every channel, so each sound asked for here is started
        screen = std::make_shared<runtime::Sprite>();
        stage().addChild(screen);
        button = std::make_shared<TextButton>(QStringLiteral("PLAY"));
        button->setPosition(100, 200);
        screen->addChild(button);
        // The parent hears a click only after it has bubbled up from the button. The flag records
        // whether the last one came from the behaviour or straight from the pointer.
        screen->addEventListener(MouseEvent::CLICK, [this](runtime::Event& e) {
            ++clicks;
            lastClickSynthetic = ButtonBehavior::isSynthetic(e);
        });
        button->addEventListener(MouseEvent::ROLL_OUT, [this](runtime::Event&) { ++rollOuts; });
    }
    void TearDown() override
    {
        // One test has already shut the button down by now, so shutdown must tolerate a second
        // call.
        button->shutdown();
        StageFixture::TearDown();
    }

    runtime::Rect hitOnStage() { return button->getBounds(&stage()); }
    runtime::Point centre() { return hitOnStage().center(); }

    std::shared_ptr<runtime::Sprite> screen;
    std::shared_ptr<TextButton> button;
    int clicks = 0;
    int rollOuts = 0;
    bool lastClickSynthetic = false;
};

// The colour closest to `rgb` in a band of rows of the picture, as a distance (0 = exact).
int closest(const runtime::BitmapData& bmp, int top, int bottom, std::uint32_t rgb)
{
    // The distance is the sum of the three channel differences, from 0 to 765. A band without
    // opaque pixels returns 1 << 30, which fails a 'less than' check but passes a 'greater than'
    // one.
    const QColor want(QRgb(0xFF000000 | rgb));
    int best = 1 << 30;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < bmp.width(); ++x) {
            const QColor c = QColor::fromRgba(bmp.getPixel32(x, y));
            // Half-transparent edge pixels are left out, because only nearly opaque ones show the
            // text colour itself.
            if (c.alpha() < 250)
                continue;
            best = std::min(best, std::abs(c.red() - want.red()) + std::abs(c.green() - want.green()) +
                                      std::abs(c.blue() - want.blue()));
        }
    return best;
}

} // namespace

TEST_F(TextButtonTest, SheetHoldsTheNormalLookAboveThePressedLook)
{
    EXPECT_EQ(button->fontSize(), 38); // 31 × 1.25, rounded down
    EXPECT_EQ(button->unfilteredHeight(), 38);
    const auto& sheet = *button->sheet();
    const int half = static_cast<int>(button->stateHeight());
    ASSERT_EQ(sheet.height(), 2 * half);
    // Each half must hold its own colour almost exactly and nothing close to the other one, which
    // would show if the looks were swapped or overlapped.
    EXPECT_LT(closest(sheet, 0, half, TextButton::OFF_COLOR), 12);
    EXPECT_GT(closest(sheet, 0, half, TextButton::ON_COLOR), 60);
    EXPECT_LT(closest(sheet, half, 2 * half, TextButton::ON_COLOR), 12);
    EXPECT_GT(closest(sheet, half, 2 * half, TextButton::OFF_COLOR), 60);

    // The bare text's top-left corner lies on the origin; the hit area hugs its first line.
    const runtime::Rect b = button->getBounds();
    // The hit area reaches 2 px past the text on either side, hence x at -2 and a width 4 larger.
    EXPECT_DOUBLE_EQ(b.x(), -2);
    EXPECT_DOUBLE_EQ(b.width(), button->unfilteredWidth() + 4);
    EXPECT_GT(button->unfilteredWidth(), 60);
    EXPECT_LT(b.bottom(), button->view()->height());
    EXPECT_EQ(stage().hitTest(centre()), button.get());
    // The bounds in b are local and the button stands at x 100, so adding 100 gives the stage
    // position of the left edge; 3 px further left is off the button.
    EXPECT_EQ(stage().hitTest({b.left() + 100 - 3, centre().y()}), nullptr);
}

TEST_F(TextButtonTest, ReleaseWithinFortyPixelsClicksFartherOnlyRestores)
{
    struct Case {
        double beyondRight;
        int clicks;
    };
    // One release on either side of the 40 px limit. Both end with a single roll-out and the
    // normal look, but only the nearer one clicks.
    for (const Case c : {Case{39, 1}, Case{41, 0}}) {
        clicks = rollOuts = 0;
        const std::uint64_t soundsBefore = sound().soundsStarted();
        press(centre().x(), centre().y());
        EXPECT_TRUE(button->isOver());
        EXPECT_EQ(button->window().y(), button->stateHeight()) << "pressed look shows at once";
        release(hitOnStage().right() + c.beyondRight, centre().y());
        SCOPED_TRACE(c.beyondRight);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(rollOuts, 1);
        EXPECT_FALSE(button->isOver());
        EXPECT_EQ(button->window().y(), 0);
        if (c.clicks) {
            EXPECT_TRUE(lastClickSynthetic);
            EXPECT_EQ(sound().lastSound(), &AssetLibrary::ClickOneSound);
            EXPECT_EQ(sound().soundsStarted(), soundsBefore + 2); // pop on press, click on release
        }
    }
    // Below and above work the same way.
    clicks = 0;
    press(centre().x(), centre().y());
    release(centre().x(), hitOnStage().bottom() + 39);
    press(centre().x(), centre().y());
    release(centre().x(), hitOnStage().top() - 41);
    // Only the release 39 px below the button counts; the one 41 px above it is too far away.
    EXPECT_EQ(clicks, 1);
}

TEST_F(TextButtonTest, ReleaseOnTheButtonClicksOnceAndTheOwnersNeverSeeThePointersOwnEvents)
{
    int rollOvers = 0, nativeOnButton = 0;
    button->addEventListener(MouseEvent::ROLL_OVER, [&](runtime::Event& e) {
        ++rollOvers;
        // A roll-over without the synthetic mark would have come straight from the pointer, so
        // this count must stay 0.
        nativeOnButton += ButtonBehavior::isSynthetic(e) ? 0 : 1;
    });
    int buttonClicks = 0;
    button->addEventListener(MouseEvent::CLICK, [&](runtime::Event&) { ++buttonClicks; });
    // The press and release already produce the synthetic click. The pointer's own click, which
    // follows the release, must not add a second one for the button or its parent.
    click(centre().x(), centre().y());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_TRUE(lastClickSynthetic);
    EXPECT_EQ(rollOvers, 1);
    EXPECT_EQ(nativeOnButton, 0);
}

TEST_F(TextButtonTest, HoveringChangesNothingAndPlaysNothing)
{
    int rollOvers = 0;
    button->addEventListener(MouseEvent::ROLL_OVER, [&](runtime::Event&) { ++rollOvers; });
    const std::uint64_t soundsBefore = sound().soundsStarted();
    move(centre().x(), centre().y());
    EXPECT_EQ(stage().cursorShape(), Qt::PointingHandCursor);
    // Leaves and enters again, so that a roll-out by hovering and a second entry are covered as
    // well.
    move(10, 10);
    move(centre().x(), centre().y());
    EXPECT_FALSE(button->isOver());
    EXPECT_EQ(button->window().y(), 0);
    EXPECT_EQ(rollOvers, 0);
    EXPECT_EQ(rollOuts, 0);
    EXPECT_EQ(sound().soundsStarted(), soundsBefore);
}

TEST_F(TextButtonTest, PressWhileTweeningShowsThePressedLookWithoutThePop)
{
    runtime::TweenVars vars;
    vars.alpha = 0.5;
    // The tween lasts 2 s and is still running after 100 ms. A press in that time works as usual,
    // except that the sound count does not move.
    runtime::Tween::to(button, 2, vars);
    advance(100);
    ASSERT_TRUE(runtime::Tween::isTweening(button.get()));
    const std::uint64_t soundsBefore = sound().soundsStarted();
    press(centre().x(), centre().y());
    EXPECT_TRUE(button->isOver());
    EXPECT_EQ(sound().soundsStarted(), soundsBefore);
    release(centre().x(), centre().y());

    // Well past the end of the tween, so the next press plays the pop again.
    advance(3000);
    press(centre().x(), centre().y());
    EXPECT_EQ(sound().lastSound(), &AssetLibrary::PopTwoSound);
    release(centre().x(), centre().y());
}

TEST_F(TextButtonTest, ShutDownInsideItsClickHandlerGetsNoRollOutAndNoSecondClick)
{
    int ownClicks = 0;
    button->addEventListener(MouseEvent::CLICK, [&](runtime::Event&) {
        ++ownClicks;
        // Shutdown runs in the middle of the dispatch. The click in progress still bubbles up to
        // the parent, but the roll-out that otherwise goes with a release is no longer sent.
        button->shutdown();
    });
    click(centre().x(), centre().y());
    EXPECT_EQ(ownClicks, 1) << "the pointer's own click after the release must stay swallowed";
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(rollOuts, 0);
    EXPECT_TRUE(button->isShutDown());
    EXPECT_TRUE(button->sheet()->isDisposed());
    EXPECT_FALSE(stage().hasEventListener(MouseEvent::MOUSE_UP, true)) << "the stage lets go of the button";

    // Still on the stage but dead: nothing more reaches the owners, and drawing it is safe.
    click(centre().x(), centre().y());
    EXPECT_EQ(ownClicks, 1);
    EXPECT_FALSE(stage().renderToImage().isNull());
}

TEST_F(TextButtonTest, RelabelKeepsTheHitAreaAndThePressedLook)
{
    const runtime::Rect before = button->getBounds(&stage());
    const int oldWidth = button->sheet()->width();
    press(centre().x(), centre().y());
    // Relabelled while held down, so the new sheet has to come up in the pressed look without
    // another press.
    button->setLabel(QStringLiteral("PLAY AGAIN LATER"));
    EXPECT_EQ(button->getLabel(), QStringLiteral("PLAY AGAIN LATER"));
    EXPECT_GT(button->sheet()->width(), oldWidth + 100);
    // Window width and position must be taken from the new sheet; values kept from the old one
    // would cut off the longer text.
    EXPECT_EQ(button->window().width(), button->sheet()->width());
    EXPECT_EQ(button->window().y(), button->stateHeight()) << "still pressed, now with the new text";
    EXPECT_LT(closest(*button->sheet(), static_cast<int>(button->stateHeight()), button->sheet()->height(),
                      TextButton::ON_COLOR),
              12);
    EXPECT_EQ(button->getBounds(&stage()), before);

    // Pressing the new, longer text far right of the old hit area is no press.
    const double farRight = before.right() + 100;
    // This ends the press begun before the relabel, which still counts as one click.
    release(centre().x(), centre().y());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(stage().hitTest({farRight, centre().y()}), nullptr);
}

TEST_F(TextButtonTest, ButtonMadeOffStageListensOnceAdded)
{
    auto late = std::make_shared<TextButton>(QStringLiteral("LATER"), 20, 0xFFFFFF);
    // Off the stage the behaviour does not listen. Adding the button is enough to start it, with
    // no further call from the owner.
    EXPECT_FALSE(late->behavior()->isListening());
    late->setPosition(400, 400);
    int lateClicks = 0;
    late->addEventListener(MouseEvent::CLICK, [&](runtime::Event&) { ++lateClicks; });
    stage().addChild(late);
    EXPECT_TRUE(late->behavior()->isListening());
    const runtime::Point c = late->getBounds(&stage()).center();
    click(c.x(), c.y());
    EXPECT_EQ(lateClicks, 1);
    // The fixture shuts down only its own button, so a button made inside a test has to be shut
    // down there.
    late->shutdown();
}

// Both looks side by side with the other widgets, written out for a person to look at; the
// outline and shadow must fit inside the window on the sheet (no label cut off at its edges).
TEST_F(TextButtonTest, BothLooksFitTheirWindow)
{
    stage().setColor(0x2A4A6A);
    auto pressed = std::make_shared<TextButton>(QStringLiteral("OPTIONS"), 25);
    pressed->setPosition(100, 300);
    screen->addChild(pressed);
    const runtime::Point p = pressed->getBounds(&stage()).center();
    // Held down until after the loop, so the screenshot shows the pressed look and this button's
    // window lies on the lower half of its sheet, while the fixture's button covers the upper
    // half.
    press(p.x(), p.y());
    ASSERT_TRUE(pressed->isOver());

    auto oval = std::make_shared<flumora::OvalButton>(QStringLiteral("HINT"));
    oval->setPosition(450, 200);
    screen->addChild(oval);
    auto score = std::make_shared<flumora::ScoreCounter>();
    score->setPosition(450, 320);
    score->setScore(12345, 0);
    screen->addChild(score);
    auto time = std::make_shared<flumora::TimeCounter>();
    time->setPosition(450, 360);
    time->setTime(65000, 0);
    screen->addChild(time);
    screenshot(QStringLiteral("widgets"));

    for (const auto& b : {button, pressed}) {
        const runtime::BitmapData& sheet = *b->sheet();
        const runtime::Rect w = b->window();
        int inkOnEdges = 0;
        // Walks the top and bottom rows of the window, the last row being bottom() - 1. A pixel
        // counts as ink when its alpha is above 8 of 255, so the faintest end of a shadow is let
        // through.
        for (int x = 0; x < sheet.width(); ++x)
            for (int y : {int(w.top()), int(w.bottom()) - 1})
                inkOnEdges += (sheet.getPixel32(x, y) >> 24) > 8 ? 1 : 0;
        // The same for the first and last columns. Corners are visited twice, which does not
        // matter because the count must be 0.
        for (int y = int(w.top()); y < int(w.bottom()); ++y)
            for (int x : {0, sheet.width() - 1})
                inkOnEdges += (sheet.getPixel32(x, y) >> 24) > 8 ? 1 : 0;
        EXPECT_EQ(inkOnEdges, 0) << b->getLabel().toStdString();
    }
    release(p.x(), p.y());
    pressed->shutdown();
    oval->shutdown();
}
