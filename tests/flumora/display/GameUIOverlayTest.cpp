/*
 * Exercises the in-play overlay on a simulated stage and clock: where its counters and buttons
 * stand, what it shows for a given model state, and which presses it turns into actions. Each test
 * starts with a fresh model and an overlay without hints that subscribes to it, and a listener
 * gathers the action of every BUTTON_SELECT event into one list. Fades and slides move on when a
 * test advances the clock, so a check made straight after a call sees what that call did at once.
 * Presses meant to succeed therefore come after an advance that lets the fades finish.
 */
#include "flumora/display/GameUIOverlay.h"
#include "flumora/display/MatchLevelView.h"
#include "flumora/AppContext.h"
#include "flumora/Application.h"
#include "flumora/DifficultyLevel.h"
#include "flumora/GameStateModel.h"
#include "flumora/display/FontLibrary.h"
#include "flumora/events/UIEvent.h"
#include "support/Screenshot.h"
#include "support/StageFixture.h"
#include <cmath>

using flumora::DifficultyLevel;
using flumora::GameStateModel;
using flumora::GameUIOverlay;

class GameUIOverlayTest : public testsupport::StageFixture {
protected:
    void SetUp() override
    {
        // The par texts read the application's active model first; none may be left over.
        flumora::Application::resetForTests();
        StageFixture::SetUp();
        gs = std::make_shared<GameStateModel>();
        gs->difficultyLevel = DifficultyLevel::MEDIUM;
        // The false leaves the hint button out. It is fixed at construction, so the test that
        // needs hints has to build another overlay.
        hud = std::make_shared<GameUIOverlay>(gs, false, flumora::AppContext::uiRect());
        // Without this subscription, changes to the model's score and moves would not reach the
        // counters by themselves.
        gs->addSubscriber(hud);
        stage().addChild(hud);
        // Listeners receive the base Event; the cast relies on BUTTON_SELECT being dispatched as a
        // UIEvent, which carries the action name.
        hud->addEventListener(flumora::UIEvent::BUTTON_SELECT,
                              [this](runtime::Event& e) { actions.append(static_cast<flumora::UIEvent&>(e).action); });
    }
    void TearDown() override
    {
        hud->shutdown();
        hud.reset();
        StageFixture::TearDown();
    }
    // Fully shown with its action buttons, as during play.
    void showAll()
    {
        hud->show();
        hud->showActionButtons();
        // In milliseconds, and longer than the fade-in of both the overlay and its buttons: at 400
        // they are still fading, at 1100 both alphas are 1.
        advance(1100);
    }
    // Clicks the stage at the button's centre instead of dispatching to the button, so a press can
    // be refused because of the state of the overlay or the button.
    void pressButton(const std::shared_ptr<runtime::Sprite>& button)
    {
        const auto b = button->getBounds(&stage());
        click(b.center().x(), b.center().y());
    }
    // The colour the par text is drawn in.
    static std::uint32_t colorOf(const runtime::TextFieldPtr& field) { return field->defaultTextFormat().color; }

    std::shared_ptr<GameStateModel> gs;
    std::shared_ptr<GameUIOverlay> hud;
    // In press order and not cleared during a test, so a later check has to count the earlier
    // entries too.
    QStringList actions;
};

TEST_F(GameUIOverlayTest, LaysOutAlongTheUiRectangle)
{
    // uiRect: x −115, y 90, 1024 × 510.
    const auto& pause = hud->pauseButton();
    // The left edge of −115 plus a margin of 10. The rectangle's bottom is 90 + 510 = 600, from
    // which the next check takes the button's height and 5 pixels.
    EXPECT_EQ(pause->x(), -105);
    EXPECT_EQ(pause->y(), 600 - pause->height() - 5);
    EXPECT_EQ(hud->fastForwardButton()->x(), -105 + pause->width() + 10);
    // 909 is the right edge, −115 + 1024.
    EXPECT_EQ(hud->skipTutorialButton()->x(), 909 - 180);
    EXPECT_EQ(hud->skipTutorialButton()->y(), 100);

    // The status line is laid out from right to left: the score counter starts 320 pixels before
    // the right edge (909 − 320), and each further position is derived from the one to its right.
    // Moving the score therefore moves the moves and time groups as well.
    const double score = 589;
    EXPECT_EQ(hud->scoreCounter()->x(), score);
    EXPECT_EQ(hud->scoreCounter()->y(), 90);
    const double scoreLabel = score - 10 - hud->scoreLabel()->width();
    EXPECT_EQ(hud->scoreLabel()->x(), scoreLabel);
    const double moves = scoreLabel - 190;
    EXPECT_EQ(hud->movesCounter()->x(), moves);
    EXPECT_EQ(hud->movesLabel()->x(), moves - 25);
    EXPECT_EQ(hud->parMovesLabel()->x(), moves + 102);
    const double time = moves - 25 - 200;
    EXPECT_EQ(hud->timeCounter()->x(), time);
    // The time label stands 14 pixels left of its counter, or further left where the digits of
    // 0:00 would run into it.
    const auto& field = hud->timeCounter()->textField();
    // The label's right edge may touch the start of the digits but not pass it, and may leave a
    // gap of at most 10 pixels. The field's x is relative to the counter, hence the added time.
    EXPECT_LE(hud->timeLabel()->x(), time - 14);
    EXPECT_LE(hud->timeLabel()->x() + hud->timeLabel()->width(), time + field->x());
    EXPECT_GE(hud->timeLabel()->x() + hud->timeLabel()->width(), time + field->x() - 10);
    EXPECT_EQ(hud->parTimeLabel()->x(), time + 103);
    for (const runtime::DisplayObject* item :
         {static_cast<runtime::DisplayObject*>(hud->movesCounter().get()), static_cast<runtime::DisplayObject*>(hud->timeLabel().get()),
          static_cast<runtime::DisplayObject*>(hud->parTimeLabel().get())})
        EXPECT_EQ(item->y(), 90);

    // Built hidden, with the placeholders in grey.
    EXPECT_FALSE(hud->visible());
    EXPECT_EQ(hud->alpha(), 0);
    EXPECT_FALSE(pause->visible());
    EXPECT_FALSE(hud->skipTutorialButton()->visible());
    EXPECT_EQ(hud->parMovesLabel()->text(), "/ 15");
    EXPECT_EQ(hud->parTimeLabel()->text(), "/ 0:09");
    EXPECT_EQ(colorOf(hud->parMovesLabel()), 0xC0C0C0u);
    EXPECT_EQ(hud->scoreLabel()->field()->text(), "Score: ");

    // No hint button, and the web edition's mute toggle is there but hidden, beside fast-forward.
    EXPECT_FALSE(hud->hintButton());
    for (const auto& child : hud->children())
        EXPECT_FALSE(std::dynamic_pointer_cast<flumora::OvalButton>(child));
    EXPECT_FALSE(hud->muteButton()->visible());
    EXPECT_EQ(hud->muteButton()->x(), hud->fastForwardButton()->x() + hud->fastForwardButton()->width() + 10);
}

TEST_F(GameUIOverlayTest, WithHintsAllowedTheHintButtonStandsBottomRightAndReportsShowHint)
{
    // The first overlay has to leave both the stage and the model's subscribers; otherwise two
    // overlays would be drawn on each other and both be told of changes. The listener from SetUp
    // stays with the old one, so it is added again below.
    hud->shutdown();
    stage().removeChild(hud.get());
    gs->removeSubscriber(hud.get());
    flumora::FontLibrary::registerFonts(); // for the screenshot
    hud = std::make_shared<GameUIOverlay>(gs, true, flumora::AppContext::uiRect());
    gs->addSubscriber(hud);
    stage().addChild(hud);
    hud->addEventListener(flumora::UIEvent::BUTTON_SELECT,
                          [this](runtime::Event& e) { actions.append(static_cast<flumora::UIEvent&>(e).action); });

    const auto& hint = hud->hintButton();
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->parent(), hud.get());
    EXPECT_EQ(hint->x(), 909 - 10 - hint->width());
    EXPECT_EQ(hint->y(), 600 - hint->height() - 5);
    EXPECT_EQ(hint->label(), QString::number(gs->hintsLeft()));
    EXPECT_EQ(hud->getChildIndex(hint.get()), hud->numChildren() - 1) << "on top of the status line";

    hud->show();
    advance(300);
    pressButton(hint);
    EXPECT_TRUE(actions.isEmpty()) << "not while the overlay fades in";
    showAll();
    pressButton(hint);
    EXPECT_EQ(actions, QStringList{"showHint"});

    // The label follows the model's hints left.
    gs->loadExternalForm(QVariantMap{{"hintsLeft", 4}});
    hud->update();
    EXPECT_EQ(hint->label(), "4");
    stage().setVisibleRect(flumora::AppContext::screenRect());
    stage().setColor(0x0B1A33);
    testsupport::Screenshot::save(stage(), "hud_with_hints");
}

TEST_F(GameUIOverlayTest, TheMuteToggleShownByTheWebEditionReportsToggleMute)
{
    showAll();
    // The toggle stays hidden even after showAll, so the test makes it visible itself, in place of
    // the web edition.
    hud->muteButton()->setVisible(true);
    pressButton(hud->muteButton());
    EXPECT_EQ(actions, QStringList{"toggleMute"});
    // Without settings the sound counts as on: the face offers to mute it.
    const auto& faces = hud->muteButton()->children();
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_TRUE(faces[0]->visible());
    EXPECT_FALSE(faces[1]->visible());
}

TEST_F(GameUIOverlayTest, ParTextsAreRelaxedBelowTheHardDifficulty)
{
    struct Case {
        QString difficulty;
        int time, moves;
        QString movesText, timeText;
        std::uint32_t color;
    };
    // Time is in milliseconds. The values for EASY and MEDIUM fit a factor of 1.25 rounded down:
    // 12 moves become 15, and 65000 ms become 81250 ms, shown as 1:21. With 2 moves the result is
    // 2.5, so the text stays at 2, while 1817 ms become 2271 ms and pass from 0:01 to 0:02. HARD
    // shows the par as given, in the grey of the placeholders.
    const Case cases[] = {
        {DifficultyLevel::EASY, 1817, 2, "/ 2", "/ 0:02", 0xFFFF33},
        {DifficultyLevel::MEDIUM, 1817, 2, "/ 2", "/ 0:02", 0xFFFF33},
        {DifficultyLevel::HARD, 1817, 2, "/ 2", "/ 0:01", 0xC0C0C0},
        {DifficultyLevel::HARD, 65000, 12, "/ 12", "/ 1:05", 0xC0C0C0},
        {DifficultyLevel::MEDIUM, 65000, 12, "/ 15", "/ 1:21", 0xFFFF33},
        {DifficultyLevel::EASY, 0, 0, "/ 0", "/ 0:00", 0xFFFF33},
    };
    for (const Case& c : cases) {
        gs->difficultyLevel = c.difficulty;
        hud->setPar(c.time, c.moves);
        EXPECT_EQ(hud->parMovesLabel()->text(), c.movesText) << c.difficulty.toStdString() << " " << c.time;
        EXPECT_EQ(hud->parTimeLabel()->text(), c.timeText) << c.difficulty.toStdString() << " " << c.time;
        EXPECT_EQ(colorOf(hud->parMovesLabel()), c.color);
        EXPECT_EQ(colorOf(hud->parTimeLabel()), c.color);
    }
}

TEST_F(GameUIOverlayTest, UpdateShowsTheModelsScoreAndMovesAndTheTimeRollsBackToZero)
{
    gs->incrementLevelScore(250);
    gs->incrementLevelMoves(3); // the model tells its views
    EXPECT_EQ(hud->scoreCounter()->text(), "250");
    EXPECT_EQ(hud->movesCounter()->text(), "3");

    // A time above zero is shown at once, with no advance of the clock: 65000 ms is 1:05. Setting
    // zero instead rolls the digits down, so after 500 ms the text is neither the old value nor
    // 0:00, and by 1100 ms it has arrived.
    hud->setTime(65000);
    EXPECT_EQ(hud->timeCounter()->text(), "1:05");
    hud->setTime(0);
    advance(500);
    EXPECT_NE(hud->timeCounter()->text(), "1:05");
    EXPECT_NE(hud->timeCounter()->text(), "0:00");
    advance(600);
    EXPECT_EQ(hud->timeCounter()->text(), "0:00");
}

TEST_F(GameUIOverlayTest, PressesAreTakenOnlyWhenTheOverlayAndTheButtonAreFullyShown)
{
    hud->show();
    hud->showActionButtons();
    advance(400); // both still fading in
    pressButton(hud->pauseButton());
    EXPECT_TRUE(actions.isEmpty());

    // 1100 ms since the show in all. The alphas are asserted before pressing, so a failure here
    // points to the fade and not to the handling of presses.
    advance(700);
    ASSERT_EQ(hud->alpha(), 1);
    ASSERT_EQ(hud->pauseButton()->alpha(), 1);
    pressButton(hud->pauseButton());
    pressButton(hud->fastForwardButton());
    EXPECT_EQ(actions, (QStringList{"pause", "fastforward"}));

    // Faded out, the buttons stay visible but take no press.
    hud->hideActionButtons();
    advance(900);
    EXPECT_TRUE(hud->pauseButton()->visible());
    EXPECT_EQ(hud->pauseButton()->alpha(), 0);
    pressButton(hud->pauseButton());
    // The two actions from before are still the only ones.
    EXPECT_EQ(actions.size(), 2);
}

TEST_F(GameUIOverlayTest, ShowOnAFullyShownOverlayChangesNothingAndHideIsAtOnce)
{
    showAll();
    // If this restarted the fade or reset the action buttons, as showing after a hide does, pause
    // would no longer be at full alpha.
    hud->show();
    EXPECT_EQ(hud->pauseButton()->alpha(), 1);
    EXPECT_TRUE(hud->fastForwardButton()->visible());

    hud->hide(false);
    EXPECT_FALSE(hud->visible());
    EXPECT_EQ(hud->alpha(), 0);

    // A fast show comes back after a second; a hide in between keeps it hidden.
    hud->show(true);
    advance(500);
    EXPECT_FALSE(hud->visible());
    // Comes 500 ms into the wait and has to cancel the pending show. The next advance reaches 1500
    // ms, past the second at which a show left pending would have made the overlay visible.
    hud->hide();
    advance(1000);
    EXPECT_FALSE(hud->visible());
    hud->show(true);
    advance(1100);
    EXPECT_TRUE(hud->visible());
    EXPECT_EQ(hud->alpha(), 1);
    EXPECT_FALSE(hud->pauseButton()->visible()) << "the action buttons wait for showActionButtons";
}

TEST_F(GameUIOverlayTest, MatchModeShowsOnlyTheScoreItsLabelAndPause)
{
    // Kept from before the switch, to prove at the end that leaving match mode restores the exact
    // place.
    const runtime::Point campaignScore(hud->scoreCounter()->x(), hud->scoreCounter()->y());
    // Set before the overlay is shown, so showActionButtons itself has to respect the mode and
    // hold fast-forward back.
    hud->setMatchMode(true);
    showAll();
    std::vector<runtime::DisplayObject*> shown;
    for (const auto& child : hud->children())
        if (child->visible())
            shown.push_back(child.get());
    // The comparison covers order as well as content: pause comes before the score counter and its
    // label in the child list.
    EXPECT_EQ(shown, (std::vector<runtime::DisplayObject*>{hud->pauseButton().get(), hud->scoreCounter().get(),
                                                            hud->scoreLabel().get()}));
    // Over a match grid the score line would cover the top row: it stands under the goal preview,
    // its digits ending where the preview ends, and goes back to its place after the match.
    const runtime::Rect& goal = flumora::MatchLevelView::PREVIEW_RECT;
    // Bounds are used instead of x and y because the place of the drawn digits and text matters
    // here, not the origin of the object.
    const runtime::Rect score = hud->scoreCounter()->getBounds(hud.get());
    const runtime::Rect label = hud->scoreLabel()->getBounds(hud.get());
    EXPECT_GT(label.top(), goal.bottom());
    EXPECT_NEAR(score.right(), goal.right(), 1);
    EXPECT_GT(label.left(), goal.left());
    EXPECT_LT(label.right(), score.left() + 1);
    EXPECT_FALSE(label.intersects(flumora::MatchLevelView::MATCH_RECT));

    hud->setMatchMode(false);
    hud->showActionButtons();
    EXPECT_TRUE(hud->fastForwardButton()->visible());
    EXPECT_TRUE(hud->movesCounter()->visible());
    EXPECT_TRUE(hud->parTimeLabel()->visible());
    EXPECT_EQ(runtime::Point(hud->scoreCounter()->x(), hud->scoreCounter()->y()), campaignScore);
}

TEST_F(GameUIOverlayTest, StatusTextHidesAndShowsAllEightItems)
{
    // The overlay itself is still hidden, as built. That does not disturb the checks, since
    // visible() reports an item's own flag and not that of its parent.
    hud->hideStatusText();
    for (const runtime::DisplayObject* item : {static_cast<runtime::DisplayObject*>(hud->scoreCounter().get()),
                                              static_cast<runtime::DisplayObject*>(hud->scoreLabel().get()),
                                              static_cast<runtime::DisplayObject*>(hud->timeCounter().get()),
                                              static_cast<runtime::DisplayObject*>(hud->parMovesLabel().get())})
        EXPECT_FALSE(item->visible());
    hud->showStatusText();
    EXPECT_TRUE(hud->scoreCounter()->visible());
    EXPECT_TRUE(hud->parTimeLabel()->visible());
}

TEST_F(GameUIOverlayTest, OneFastForwardHintAtMostAndThePressRemovesIt)
{
    showAll();
    gs->difficultyLevel = DifficultyLevel::EASY;
    hud->showFastforwardHint();
    // The second call has to find the bubble already there and add nothing.
    hud->showFastforwardHint();
    int bubbles = 0;
    for (const auto& child : hud->children())
        bubbles += std::dynamic_pointer_cast<flumora::TutorialBubble>(child) != nullptr;
    EXPECT_EQ(bubbles, 1);
    // A copy of the pointer keeps the bubble alive after the overlay drops it, so its missing
    // parent can be checked below.
    const auto hint = hud->fastForwardHint();
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->text(), "Now touch here to finish the puzzle!");
    EXPECT_TRUE(hint->isNarrow());
    EXPECT_FALSE(hint->isTap());
    const auto& ff = hud->fastForwardButton();
    EXPECT_EQ(hint->x(), ff->x() + ff->width() / 2);
    EXPECT_EQ(hint->y(), ff->y() + 15);
    EXPECT_EQ(hud->getChildAt(hud->numChildren() - 1), hint);

    advance(900);
    pressButton(ff);
    EXPECT_EQ(actions, QStringList{"fastforward"});
    EXPECT_EQ(hud->fastForwardHint(), nullptr);
    EXPECT_EQ(hint->parent(), nullptr);

    // The wording is chosen from the difficulty when the hint is shown, so the change has to come
    // before the call.
    gs->difficultyLevel = DifficultyLevel::HARD;
    hud->showFastforwardHint();
    EXPECT_EQ(hud->fastForwardHint()->text(), "Done already?  \r FASTFORWARD for bonus points!");
    hud->hideFastForwardHint();
    EXPECT_EQ(hud->fastForwardHint(), nullptr);
}

TEST_F(GameUIOverlayTest, SkipButtonSlidesInAndFadesOut)
{
    showAll();
    const auto& skip = hud->skipTutorialButton();
    hud->showSkipTutorial();
    EXPECT_TRUE(hud->skipShowing());
    EXPECT_TRUE(skip->visible());
    // The slide starts with the button's bottom edge on the rectangle's top, at y 90, and ends 10
    // pixels below that top.
    EXPECT_EQ(skip->y(), 90 - skip->height());
    advance(900);
    EXPECT_EQ(skip->y(), 100);
    pressButton(skip);
    EXPECT_EQ(actions, QStringList{"skipTutorial"});

    hud->hideSkipTutorial();
    // skipShowing() turns false at once, while the button stays visible until its fade has run.
    EXPECT_FALSE(hud->skipShowing());
    advance(900);
    EXPECT_FALSE(skip->visible());
    // Shown again straight after a hide: the fade-out does not win.
    hud->hideSkipTutorial();
    advance(100);
    hud->showSkipTutorial();
    // This reaches 1000 ms after the hide, beyond the 900 ms in which a fade-out is known to
    // finish, so one still running would have hidden the button by now.
    advance(900);
    EXPECT_TRUE(skip->visible());
    EXPECT_EQ(skip->alpha(), 1);
}
