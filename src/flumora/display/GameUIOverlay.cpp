/*
 * Draws the controls and the status line that lie over a running level, and turns clicks into
 * "buttonSelect" events for its owner. Score, moves and hints are read from the game model
 * whenever update() is called, while the time and the par values are handed in. A click counts
 * only when both the overlay and the button are fully opaque, so fading doubles as the lock on
 * input. Positions come from one layout pass in which parts are placed relative to one another.
 * Delayed showing runs under its own key, so that hiding, shutdown and destruction can cancel it.
 */
#include "flumora/display/GameUIOverlay.h"
#include "flumora/Application.h"
#include "flumora/Config.h"
#include "flumora/DifficultyLevel.h"
#include "flumora/GameEnvironment.h"
#include "flumora/GameStateModel.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/FontLibrary.h"
#include "flumora/display/MatchLevelView.h"
#include "flumora/events/UIEvent.h"
#include "runtime/Bitmap.h"
#include "runtime/MouseEvent.h"
#include "runtime/Tween.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"
#include "vozevozeruvu/display/TextFactory.h"
#include <algorithm>
#include <cmath>

namespace flumora {

using vozevozeruvu::TextFactory;

namespace {
constexpr double FADE_SECONDS = 0.8;
// Factor by which setPar() eases both par values on every difficulty except hard.
constexpr double PAR_RELAXATION = 1.25;
constexpr double TIME_LABEL_GAP = 4;

const QString FAST_HINT_EASY = QStringLiteral("Now click here to finish the puzzle!");
const QString FAST_HINT = QStringLiteral("Done already?  \r FASTFORWARD for bonus points!");

QString labelHtml(const QString& text, std::uint32_t color)
{
    return TextFactory::getHtmlText(text.toHtmlEscaped(), GameUIOverlay::COUNTER_SIZE, color, true, false,
                                    QString(FontLibrary::neuropol));
}

runtime::BitmapPtr picture(const vozevozeruvu::Asset& face)
{
    return std::make_shared<runtime::Bitmap>(vozevozeruvu::BitmapLibraryManager::getBitmapData(face), true, true);
}

runtime::TweenVars fadeTo(double alpha)
{
    runtime::TweenVars v;
    v.alpha = alpha;
    v.ease = runtime::Ease::strongOut();
    return v;
}
} // namespace

const runtime::GlowFilter GameUIOverlay::BUTTON_GLOW(0xFFFFFF, 0.9, 8, 8, 2, 1);

// --- labels --------------------------------------------------------------------------------------

TextLabel::TextLabel(const QString& text)
{
    m_field = TextFactory::createTextField(labelHtml(text, GameUIOverlay::TEXT_COLOR), GameUIOverlay::COUNTER_SIZE,
                                           GameUIOverlay::TEXT_COLOR, true);
    addChild(m_field);
}

// The field is dropped after its removal, so a second call finds null and does nothing.
void TextLabel::dispose()
{
    if (m_field) {
        removeChild(m_field.get());
        m_field.reset();
    }
}

LabelBitmap::LabelBitmap(std::shared_ptr<runtime::BitmapData> picture)
    : m_bitmap(std::make_shared<runtime::Bitmap>(std::move(picture), true, true))
{
    addChild(m_bitmap);
}

void LabelBitmap::dispose()
{
    if (m_bitmap) {
        removeChild(m_bitmap.get());
        m_bitmap.reset();
    }
}

runtime::TextFieldPtr GameUIOverlay::makeText(const QString& text, std::uint32_t color)
{
    return TextFactory::createTextField(labelHtml(text, color), COUNTER_SIZE, color, true);
}

// Colours the text twice, in the HTML and in the format passed with it. The rest of the format is
// taken over from the field, so only the colour changes.
void GameUIOverlay::setText(const runtime::TextFieldPtr& field, const QString& text, std::uint32_t color)
{
    auto format = field->defaultTextFormat();
    format.color = color;
    field->setHtmlText(labelHtml(text, color), format);
}

// --- building ------------------------------------------------------------------------------------

GameUIOverlay::GameUIOverlay(std::shared_ptr<GameStateModel> model, bool allowHints, const runtime::Rect& rect)
    : gsModel(std::move(model)), m_allowHints(allowHints), m_rect(rect)
{
    // Starts out hidden; alpha 0 also makes press() ignore clicks until show() has finished.
    setAlpha(0);
    setVisible(false);

    m_pauseButton = makeButton(AssetLibrary::PauseButtonBitmap, PAUSE);
    m_fastForwardButton = makeButton(AssetLibrary::FastForwardButtonBitmap, FASTFORWARD);
    m_skipTutorialButton = makeButton(AssetLibrary::SkipTutorialButtonBitmap, SKIP_TUTORIAL);
    m_pauseButton->setAlpha(0);
    m_pauseButton->setVisible(false);
    m_fastForwardButton->setAlpha(0);
    m_fastForwardButton->setVisible(false);
    // Unlike the two buttons above, this one keeps its alpha, as showSkipTutorial() sets it to 1
    // itself.
    m_skipTutorialButton->setVisible(false);

    // The web edition's mute toggle: one face shown at a time, after the settings.
    m_muteButton = std::make_shared<runtime::Sprite>();
    m_muteFace = picture(AssetLibrary::MuteButtonBitmap);
    m_unmuteFace = picture(AssetLibrary::UnmuteButtonBitmap);
    m_muteButton->addChild(m_muteFace);
    m_muteButton->addChild(m_unmuteFace);
    m_muteButton->setButtonMode(true);
    m_muteButton->setMouseChildren(false);
    m_muteButton->setVisible(Application::ENVIRONMENT == GameEnvironment::WEB);
    listenToButton(m_muteButton, TOGGLE_MUTE);
    // Needs both faces, since it sets the visibility of each.
    showMuteFace();
    // Without hints the button stays null, so every later use of it is guarded. A missing model
    // counts as 0 hints.
    if (m_allowHints) {
        m_hintButton = std::make_shared<OvalButton>(QString::number(gsModel ? gsModel->hintsLeft() : 0));
        listenToButton(m_hintButton, SHOW_HINT);
    }

    m_scoreCounter = std::make_shared<ScoreCounter>(TEXT_COLOR, COUNTER_SIZE, QStringLiteral("right"),
                                                    ScoreCounter::ANIMATION_DISABLED);
    m_movesCounter = std::make_shared<ScoreCounter>(TEXT_COLOR, COUNTER_SIZE, QStringLiteral("right"),
                                                    ScoreCounter::ANIMATION_DISABLED);
    m_timeCounter = std::make_shared<TimeCounter>(TEXT_COLOR, COUNTER_SIZE, QStringLiteral("right"));
    m_scoreLabel = std::make_shared<TextLabel>(QStringLiteral("Score: "));
    m_movesLabel = std::make_shared<TextLabel>(QStringLiteral("Moves: "));
    m_timeLabel = std::make_shared<TextLabel>(QStringLiteral("Time: "));
    // These two par texts are placeholders until setPar() replaces them.
    m_parMovesLabel = makeText(QStringLiteral("/ 15"), PAR_COLOR);
    m_parTimeLabel = makeText(QStringLiteral("/ 0:09"), PAR_COLOR);

    addChild(m_pauseButton);
    addChild(m_fastForwardButton);
    addChild(m_skipTutorialButton);
    addChild(m_scoreCounter);
    addChild(m_scoreLabel);
    addChild(m_movesCounter);
    addChild(m_movesLabel);
    addChild(m_parMovesLabel);
    addChild(m_timeCounter);
    addChild(m_timeLabel);
    addChild(m_parTimeLabel);
    addChild(m_muteButton);
    if (m_hintButton)
        addChild(m_hintButton);
    // Comes last because layout() uses every part but the hint button without a null check.
    layout();
}

// The delayed call made by show(true) captures `this` and must not fire once the overlay is gone.
GameUIOverlay::~GameUIOverlay()
{
    runtime::Tween::killDelayedCallsTo(m_showOwner.key());
}

std::shared_ptr<runtime::Sprite> GameUIOverlay::makeButton(const vozevozeruvu::Asset& face, const QString& action)
{
    auto button = std::make_shared<runtime::Sprite>();
    button->addChild(picture(face));
    button->setButtonMode(true);
    button->setMouseChildren(false);
    listenToButton(button, action);
    return button;
}

// Wires one button to press() and keeps its subscriptions next to it, so shutdown() can release
// both together. The handlers hold the button weakly: a strong pointer stored in the button's own
// listener would keep it alive for ever.
void GameUIOverlay::listenToButton(const std::shared_ptr<runtime::Sprite>& button, const QString& action)
{
    std::weak_ptr<runtime::Sprite> weakButton = button;
    ButtonListeners entry;
    entry.button = button;
    entry.listening += button->listen(runtime::MouseEvent::CLICK, [this, weakButton, action](runtime::Event&) {
        if (auto b = weakButton.lock())
            press(b, action);
    });
    entry.listening += button->listen(runtime::MouseEvent::MOUSE_OUT, [weakButton](runtime::Event&) {
        if (auto b = weakButton.lock())
            b->setFilters({});
    });
    m_buttonListeners.push_back(std::move(entry));
}

// Places everything from the view rectangle. The order matters: the status line is chained
// leftwards from the score counter, and each part reads the position of one already placed.
// Calling it again is harmless, as no position builds on its own former value.
void GameUIOverlay::layout()
{
    const double L = m_rect.left();
    const double R = m_rect.right();
    const double T = m_rect.top();
    const double B = m_rect.bottom();
    const double W = m_rect.width();

    m_pauseButton->setPosition(L + GUTTER, B - m_pauseButton->height() - 5);
    m_fastForwardButton->setPosition(L + GUTTER + m_pauseButton->width() + GUTTER, B - m_fastForwardButton->height() - 5);
    m_skipTutorialButton->setPosition(R - 180, T + GUTTER);
    m_muteButton->setPosition(m_fastForwardButton->x() + m_fastForwardButton->width() + GUTTER,
                              B - m_muteButton->height() - 5);
    if (m_hintButton)
        m_hintButton->setPosition(R - GUTTER - m_hintButton->width(), B - m_hintButton->height() - 5);

    // The anchor of the status line. In a view 640 wide starting at x 0, floor(508.8) - 110 gives
    // 398.
    m_scoreCounter->setPosition(std::floor(W * 0.795) - 110 + L, T);
    m_scoreLabel->setPosition(m_scoreCounter->x() - GUTTER - m_scoreLabel->width(), T);
    m_movesCounter->setPosition(m_scoreLabel->x() - 190, T);
    m_movesLabel->setPosition(m_movesCounter->x() - 25, T);
    m_parMovesLabel->setPosition(m_movesCounter->x() + 102, T);
    m_timeCounter->setPosition(m_movesLabel->x() - 200, T);
    // The time's digits start further left than the moves' (a time is wider than a count), so
    // the label keeps clear of where "0:00" begins rather than overlapping it.
    const double digitsLeft = m_timeCounter->x() + m_timeCounter->textField()->x();
    // Takes the position further left. With the counter at 100, its field at 10 inside it and a
    // label 50 wide, the choice is between 86 and 110 - 50 - 4 = 56; 56 wins and the label ends 4
    // before the digits.
    m_timeLabel->setPosition(std::min(m_timeCounter->x() - 14, digitsLeft - m_timeLabel->width() - TIME_LABEL_GAP), T);
    m_parTimeLabel->setPosition(m_timeCounter->x() + 103, T);
    // Runs after the normal placing and overrides only the score and its label; the rest of the
    // status line stays where it was put, hidden by setMatchMode().
    if (m_isMatch) {
        // Over a match grid the score line would cover the top row's tiles: it stands under the
        // goal preview instead, its digits ending where the preview ends.
        const runtime::Rect& goal = MatchLevelView::PREVIEW_RECT;
        const auto& digits = m_scoreCounter->textField();
        // Subtracts the right edge of the digits inside the counter. If the preview ends at 300
        // and the field is 90 wide at x 10, the counter goes to 200 and the digits end at 300.
        m_scoreCounter->setPosition(goal.right() - (digits->x() + digits->width()), goal.bottom() + 2 * GUTTER);
        m_scoreLabel->setPosition(m_scoreCounter->x() - GUTTER - m_scoreLabel->width(), m_scoreCounter->y());
    }
}

// --- values --------------------------------------------------------------------------------------

void GameUIOverlay::update()
{
    // The model may be null; the display then keeps its last values.
    if (!gsModel)
        return;
    m_scoreCounter->setScore(gsModel->score(), 0);
    m_movesCounter->setScore(gsModel->levelMoves(), 0);
    if (m_hintButton) {
        const QString hints = QString::number(gsModel->hintsLeft());
        // The label is set only when the number has changed, as update() may be called often.
        if (hints != m_hintButton->label())
            m_hintButton->setLabel(hints);
    }
    showMuteFace();
}

// Shows exactly one of the two faces. Without a configuration the sound counts as on, so the mute
// face is shown.
void GameUIOverlay::showMuteFace()
{
    const Config* config = Application::getConfig();
    const bool muted = config && config->isMuted;
    m_muteFace->setVisible(!muted);
    m_unmuteFace->setVisible(muted);
}

void GameUIOverlay::setTime(int ms)
{
    m_timeCounter->setTime(ms, ms == 0 ? 1 : 0);
}

QString GameUIOverlay::parMovesText(int moves)
{
    return QStringLiteral("/ %1").arg(moves);
}

// Cuts off fractions of a second and treats negative times as zero: 9500 ms gives "/ 0:09", 75000
// ms gives "/ 1:15".
QString GameUIOverlay::parTimeText(int ms)
{
    const int s = std::max(0, ms) / 1000;
    const int m = s / 60;
    const int ss = s % 60;
    return QStringLiteral("/ %1:%2").arg(m).arg(ss, 2, 10, QLatin1Char('0'));
}

// The application's active game takes precedence over the model given to this overlay. With
// neither, the string is empty, which setPar() treats as not hard.
QString GameUIOverlay::currentDifficulty() const
{
    if (const GameStateModel* active = Application::getGameState())
        return active->difficultyLevel;
    return gsModel ? gsModel->difficultyLevel : QString();
}

// Hard shows the par as given; other difficulties get a quarter more, rounded down, in another
// colour. Par 15 moves becomes floor(18.75) = 18, and 9000 ms becomes 11250 ms, shown as "/ 0:11".
// The difficulty is read at the time of the call, so a later change of it needs a new call.
void GameUIOverlay::setPar(int parTimeMs, int parMoves)
{
    const bool hard = currentDifficulty() == DifficultyLevel::HARD;
    const int moves = hard ? parMoves : static_cast<int>(std::floor(parMoves * PAR_RELAXATION));
    const int time = hard ? parTimeMs : static_cast<int>(std::floor(parTimeMs * PAR_RELAXATION));
    const std::uint32_t color = hard ? PAR_COLOR : RELAXED_PAR_COLOR;
    setText(m_parMovesLabel, parMovesText(moves), color);
    setText(m_parTimeLabel, parTimeText(time), color);
}

std::vector<runtime::DisplayObjectPtr> GameUIOverlay::statusItems() const
{
    return {m_scoreCounter, m_scoreLabel, m_movesCounter, m_movesLabel,
            m_parMovesLabel, m_timeCounter, m_timeLabel, m_parTimeLabel};
}

// Hides moves, time and both pars, leaving only the score of the status line. The flag is set
// before layout() because layout() reads it to choose the place of the score; passing false brings
// the normal line back.
void GameUIOverlay::setMatchMode(bool on)
{
    m_isMatch = on;
    for (const runtime::DisplayObjectPtr& item : std::vector<runtime::DisplayObjectPtr>{
             m_movesLabel, m_movesCounter, m_timeLabel, m_timeCounter, m_parMovesLabel, m_parTimeLabel})
        item->setVisible(!on);
    layout();
}

void GameUIOverlay::showStatusText()
{
    for (const auto& item : statusItems())
        item->setVisible(true);
}

void GameUIOverlay::hideStatusText()
{
    for (const auto& item : statusItems())
        item->setVisible(false);
}

// --- showing and hiding --------------------------------------------------------------------------

void GameUIOverlay::show(bool doFast)
{
    // Only a fully shown overlay is left alone; during a fade-in the alpha is still below 1 and
    // the call goes through.
    if (alpha() == 1 && visible())
        return;
    // The action buttons start transparent at each showing and wait for showActionButtons().
    m_pauseButton->setAlpha(0);
    m_pauseButton->setVisible(false);
    m_fastForwardButton->setAlpha(0);
    m_fastForwardButton->setVisible(false);
    // The fast way has no fade: the overlay waits one second, then appears at full alpha. The key
    // lets hide() cancel the wait.
    if (doFast) {
        runtime::Tween::delayedCall(1, [this] {
            setVisible(true);
            setAlpha(1);
        }, m_showOwner.key());
        return;
    }
    setVisible(true);
    setAlpha(0);
    runtime::TweenVars fade;
    fade.alpha = 1;
    // sharedFromThis() requires the overlay to be owned by a shared_ptr already, so show() cannot
    // be called from the constructor.
    runtime::Tween::to(sharedFromThis(), 1, fade);
}

// Takes effect at once whatever the argument, which is not used.
void GameUIOverlay::hide(bool)
{
    // A fade-in still running must not bring the overlay back.
    runtime::Tween::killTweensOf(this);
    // Likewise for a show(true) still waiting out its second.
    runtime::Tween::killDelayedCallsTo(m_showOwner.key());
    setVisible(false);
    setAlpha(0);
}

// Brings in the pause button and, except on match levels, the fast-forward button.
void GameUIOverlay::showActionButtons(bool instant)
{
    m_pauseButton->setVisible(true);
    m_fastForwardButton->setVisible(!m_isMatch);
    // The pause button's alpha stands for both, since the two are always faded together.
    if (m_pauseButton->alpha() == 1)
        return;
    if (instant) {
        // A fade still running would go on writing its own alpha over the 1 set below.
        runtime::Tween::killTweensOf(m_pauseButton.get());
        runtime::Tween::killTweensOf(m_fastForwardButton.get());
        m_pauseButton->setAlpha(1);
        m_fastForwardButton->setAlpha(1);
        return;
    }
    runtime::Tween::to(m_pauseButton, FADE_SECONDS, fadeTo(1));
    runtime::Tween::to(m_fastForwardButton, FADE_SECONDS, fadeTo(1));
}

// Fades alpha only, so the buttons remain visible objects at alpha 0; press() rejects them as soon
// as the fade takes them below 1. Nothing is done when the pause button is already transparent or
// hidden.
void GameUIOverlay::hideActionButtons()
{
    if (m_pauseButton->alpha() == 0 || !m_pauseButton->visible())
        return;
    runtime::Tween::to(m_pauseButton, FADE_SECONDS, fadeTo(0));
    runtime::Tween::to(m_fastForwardButton, FADE_SECONDS, fadeTo(0));
}

void GameUIOverlay::showSkipTutorial()
{
    m_skipShowing = true;
    // A fade-out still running would hide the button again.
    runtime::Tween::killTweensOf(m_skipTutorialButton.get());
    m_skipTutorialButton->setVisible(true);
    m_skipTutorialButton->setAlpha(1);
    // The tween below runs from the given y to the current one, so the resting place must be set
    // first. This also repairs a position left halfway by a slide that was just killed.
    m_skipTutorialButton->setPosition(m_rect.right() - 180, m_rect.top() + GUTTER);
    runtime::TweenVars slide;
    // Starts just above the view: with the top at 0 and a button 40 high, it slides from -40 down
    // to GUTTER.
    slide.y = m_rect.top() - m_skipTutorialButton->height();
    slide.ease = runtime::Ease::strongOut();
    runtime::Tween::from(m_skipTutorialButton, FADE_SECONDS, slide);
}

// Fades with autoAlpha, which also makes the button invisible when it reaches 0;
// showSkipTutorial() therefore has to turn visibility back on.
void GameUIOverlay::hideSkipTutorial()
{
    m_skipShowing = false;
    runtime::TweenVars fade;
    fade.autoAlpha = 0;
    fade.ease = runtime::Ease::strongOut();
    runtime::Tween::to(m_skipTutorialButton, FADE_SECONDS, fade);
}

// Shows at most one bubble: while one is up, further calls do nothing. It is placed from the
// fast-forward button's position at that moment and does not follow a later layout().
void GameUIOverlay::showFastforwardHint()
{
    if (m_fastForwardHint)
        return;
    const QString text = currentDifficulty() == DifficultyLevel::EASY ? FAST_HINT_EASY : FAST_HINT;
    m_fastForwardHint = std::make_shared<TutorialBubble>(text, false, true);
    m_fastForwardHint->setPosition(m_fastForwardButton->x() + m_fastForwardButton->width() / 2,
                                   m_fastForwardButton->y() + 15);
    addChild(m_fastForwardHint);
    m_fastForwardHint->show();
}

void GameUIOverlay::hideFastForwardHint()
{
    if (!m_fastForwardHint)
        return;
    // The member is emptied before the bubble is shut down, so a nested call finds nothing to do,
    // while the local pointer keeps the bubble alive until it has been removed.
    auto hint = std::move(m_fastForwardHint);
    m_fastForwardHint.reset();
    hint->shutdown();
    runtime::Tween::killTweensOf(hint.get());
    hint->setFilters({});
    removeChild(hint.get());
}

// --- presses -------------------------------------------------------------------------------------

void GameUIOverlay::press(const std::shared_ptr<runtime::Sprite>& button, const QString& action)
{
    // Presses during a fade of the overlay or of the button are dropped, not stored for later.
    if (alpha() < 1 || button->alpha() < 1)
        return;
    // The hint has served its purpose once the button is pressed, and goes before the owner hears
    // of it.
    if (action == FASTFORWARD)
        hideFastForwardHint();
    UIEvent event(UIEvent::BUTTON_SELECT, false, false, action);
    dispatchEvent(event);
    // The owner has switched the sound by now.
    if (action == TOGGLE_MUTE)
        showMuteFace();
}

// Stops the overlay's own tweens and the delayed show first, then takes the buttons apart, then
// the texts and counters. The model and most part pointers are kept.
void GameUIOverlay::shutdown()
{
    runtime::Tween::killTweensOf(this);
    runtime::Tween::killDelayedCallsTo(m_showOwner.key());
    // Covers every button, the hint button included, as all were registered through
    // listenToButton(). The entry keeps its button alive while its tweens, listeners and place on
    // the overlay are removed.
    for (auto& entry : m_buttonListeners) {
        runtime::Tween::killTweensOf(entry.button.get());
        entry.listening.clear();
        removeChild(entry.button.get());
    }
    m_buttonListeners.clear();
    if (m_hintButton)
        m_hintButton->shutdown();
    // Does nothing if no bubble is up.
    hideFastForwardHint();
    for (const auto& label : {m_scoreLabel, m_movesLabel, m_timeLabel})
        label->dispose();
    m_scoreCounter->shutdown();
    m_movesCounter->shutdown();
    m_timeCounter->shutdown();
}

} // namespace flumora
