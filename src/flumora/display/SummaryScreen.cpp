/*
 * Builds the won-level screen from numbered parts and runs its entrance and exit as sets of
 * delayed tweens. prepareStep makes one part a call and places them all after the last; show and
 * hide first call prepare for whatever is left, so their tweens have targets. show kills what an
 * earlier run left, resets the layout, sets the scores and then tweens from offstage values to
 * that layout. Clicks go to onPress, which acceptsPresses gates, and leave as events from report.
 * shutdown comes last and drops the parts.
 */
#include "flumora/display/SummaryScreen.h"
#include "flumora/Application.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/BakedText.h"
#include "flumora/display/entities/FireworksLayer.h"
#include "flumora/display/entities/Rainbow.h"
#include "flumora/display/entities/TrophyBadge.h"
#include "flumora/display/ui/QuestionModal.h"
#include "flumora/display/ui/ScoreCounter.h"
#include "flumora/events/UIEvent.h"
#include "runtime/MouseEvent.h"
#include "runtime/Tween.h"
#include "flumora/utils/FilterUtil.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include <cmath>

namespace flumora {

const runtime::GlowFilter SummaryScreen::STROKE_FILTER(0x000040, 1, 6, 6, 16, 1);
const runtime::DropShadowFilter SummaryScreen::SHADOW_FILTER(4, 0, 0x000000, 0.5, 16, 16, 1, 1);

namespace {

// The first three leave the screen as the action of a UIEvent, so listeners depend on these
// spellings. CLOSE is the action behind the question's "no" and is not reported; NO_TROPHY is
// compared with the trophyId given to show.
const QString CONTINUE = QStringLiteral("continue");
const QString RETRY = QStringLiteral("retry");
const QString MAIN_MENU = QStringLiteral("mainMenu");
const QString CLOSE = QStringLiteral("close");
const QString NO_TROPHY = QStringLiteral("NoTrophy");

constexpr double LABEL_Y[SummaryScreen::LINE_COUNT] = {280, 320, 360, 420};
constexpr int COUNTER_SIZE[SummaryScreen::LINE_COUNT] = {21, 21, 21, 24};
constexpr double TROPHY_X = 670;
constexpr double TROPHY_Y = 370;

bool willSaveProgress()
{
    Application* app = Application::getInstance();
    return app && app->willSaveProgress();
}

runtime::TweenVars vars(double delay, runtime::Ease ease)
{
    runtime::TweenVars v;
    v.delay = delay;
    v.ease = ease;
    return v;
}

} // namespace

SummaryScreen::SummaryScreen(const runtime::Rect& screenRect, Parts parts) : m_screenRect(screenRect)
{
    // For a screen 810 wide at left 0 the labels end at floor(421.2) = 421 and the numbers at
    // floor(550.8) = 550, in the coordinates of m_textContainer.
    m_labelRight = std::floor(0.52 * screenRect.width()) + screenRect.left();
    m_numberRight = std::floor(0.68 * screenRect.width() + screenRect.left());

    m_fireworks = std::make_shared<FireworksLayer>(
        runtime::Rect(screenRect.left(), 0, screenRect.width(), 180), 9u);
    addChild(m_fireworks);

    m_textContainer = std::make_shared<runtime::Sprite>();
    m_textContainer->setPosition(18, -35);
    addChild(m_textContainer);
    m_buttonContainer = std::make_shared<runtime::Sprite>();
    m_buttonContainer->setY(-15);
    addChild(m_buttonContainer);

    // The rainbow goes in below it when it is made.
    m_spriteCongrat = std::make_shared<runtime::Sprite>();
    // This sprite lies above the button container, so it is taken out of mouse handling to let
    // clicks through.
    m_spriteCongrat->setMouseEnabled(false);
    m_spriteCongrat->setMouseChildren(false);
    addChild(m_spriteCongrat);

    if (parts == Parts::Now)
        prepare();
}

void SummaryScreen::prepare()
{
    // Ends for a finished screen and for a shut down one alike, which is why callers test
    // isPrepared afterwards.
    while (prepareStep()) {
    }
}

bool SummaryScreen::prepareStep()
{
    if (m_shutDown || isPrepared())
        return false;
    // The count goes up before makePart runs. After the last part isPrepared therefore holds, and
    // the prepare call inside initPositions returns at once instead of recursing.
    makePart(m_partsMade++);
    if (isPrepared())
        initPositions();
    return true;
}

void SummaryScreen::makePart(int part)
{
    static const QString texts[LINE_COUNT] = {QStringLiteral("fill score:"), QStringLiteral("moves score:"),
                                              QStringLiteral("time score:"), QStringLiteral("Total:")};
    struct ButtonPart {
        TextButtonPtr SummaryScreen::*button;
        const char* label;
        double size;
    };
    static constexpr ButtonPart buttons[] = {{&SummaryScreen::m_btnContinue, "play next level", 36},
                                             {&SummaryScreen::m_btnRetry, "retry level", 26},
                                             {&SummaryScreen::m_btnMenu, "main menu", 26}};
    constexpr int RAINBOW = 0, CONGRAT = 1, FIRST_LINE = 2, FIRST_BUTTON = FIRST_LINE + LINE_COUNT;

    if (part == RAINBOW) {
        m_rainbow = std::make_shared<Rainbow>(runtime::Rect(m_screenRect));
        m_rainbow->setMouseEnabled(false);
        m_rainbow->setMouseChildren(false);
        // Inserting at the congratulation's index puts the rainbow directly beneath it and above
        // the button container.
        addChildAt(m_rainbow, getChildIndex(m_spriteCongrat.get()));
    } else if (part == CONGRAT) {
        auto congrat = std::make_shared<runtime::Bitmap>(
            vozevozeruvu::BitmapLibraryManager::getBitmapData(AssetLibrary::WellDoneMsg), true, true);
        // Centres the picture on the sprite's origin, so the spin and scaling in show turn about
        // its middle and not about a corner.
        congrat->setPosition(-congrat->width() / 2, -congrat->height() / 2);
        m_spriteCongrat->addChild(congrat);
    } else if (part < FIRST_BUTTON) {
        const int line = part - FIRST_LINE;
        m_labels[line] = createLabel(texts[line], LABEL_COLOR);
        m_textContainer->addChild(m_labels[line]);
        m_counters[line] = std::make_shared<BitmapCounter>(COUNTER_SIZE[line], ScoreCounter::DEFAULT_COLOR);
        m_textContainer->addChild(m_counters[line]);
    } else {
        const ButtonPart& made = buttons[part - FIRST_BUTTON];
        TextButtonPtr& button = this->*made.button;
        button = std::make_shared<TextButton>(QString::fromLatin1(made.label), made.size, BUTTON_COLOR);
        m_buttonContainer->addChild(button);
    }
}

SummaryScreen::~SummaryScreen()
{
    // The delayed sound in show is registered with this object as its target, so it is cancelled
    // here too when shutdown was not called.
    runtime::Tween::killDelayedCallsTo(this);
}

runtime::BitmapPtr SummaryScreen::createLabel(const QString& text, std::uint32_t color) const
{
    return BakedText::make(text, 32, color, STROKE_FILTER, SHADOW_FILTER, QStringLiteral("right"));
}

// Reads the counter's current height, so it is called after setScore. A label at y 280 and 40 high
// with a counter 30 high gives 280 + 40 - 30 - 2 = 288.
void SummaryScreen::placeCounter(int line)
{
    const runtime::BitmapPtr& label = m_labels[line];
    const BitmapCounterPtr& counter = m_counters[line];
    // Bottom-aligned with its label, two pixels higher.
    counter->setY(label->y() + label->height() - counter->height() - 2);
}

// Sets the resting state that the Tween::from calls in show animate towards. Without the alpha
// resets a second win would start from the alpha 0 that hide left behind.
void SummaryScreen::initPositions()
{
    prepare();
    if (!isPrepared())
        return; // shut down
    for (int line = 0; line < LINE_COUNT; ++line) {
        const runtime::BitmapPtr& label = m_labels[line];
        label->setPosition(m_labelRight - label->width(), LABEL_Y[line]);
        label->setAlpha(1);
        label->setVisible(true);
        const BitmapCounterPtr& counter = m_counters[line];
        counter->setScore(0, 0);
        placeCounter(line);
        counter->setX(label->x() + label->width());
        counter->setAlpha(1);
        counter->setVisible(true);
    }
    m_spriteCongrat->setPosition(m_screenRect.left() + std::floor(0.775 * m_screenRect.width()),
                                 m_screenRect.top() + std::floor(0.233 * m_screenRect.height()));
    m_spriteCongrat->setScale(1);
    m_spriteCongrat->setRotation(0);
    m_spriteCongrat->setAlpha(1);
    m_spriteCongrat->setVisible(true);
    const std::pair<const TextButtonPtr*, double> rows[] = {{&m_btnContinue, 452}, {&m_btnRetry, 508}, {&m_btnMenu, 552}};
    for (const auto& [button, y] : rows) {
        // Centred by the text itself; the shadow falls to the right of it.
        (*button)->setPosition(CENTER - (*button)->getBounds().center().x(), y);
        (*button)->setAlpha(1);
        (*button)->setVisible(true);
    }
}

// Old tweens are killed before initPositions, or they would go on changing what it resets. The
// entrance then runs on one clock, in seconds after delay: rainbow at 0, congratulation at 0.8,
// labels from 1.1, numbers from 1.3, fireworks at 2, badge at 2.3, buttons at 2.9.
void SummaryScreen::show(int fillScore, int timeScore, int movesScore, int oldTotal, int newTotal,
                         const QString& trophyId, double delay)
{
    (void)oldTotal; // the screen shows where the total stands now, not where it came from
    prepare();
    if (!isPrepared())
        return; // shut down
    // A show that comes before the last exit has ended starts from the same reset state.
    runtime::Tween::killDelayedCallsTo(this);
    for (int line = 0; line < LINE_COUNT; ++line) {
        runtime::Tween::killTweensOf(m_labels[line].get());
        runtime::Tween::killTweensOf(m_counters[line].get());
    }
    for (const TextButtonPtr& button : {m_btnContinue, m_btnRetry, m_btnMenu})
        runtime::Tween::killTweensOf(button.get());
    runtime::Tween::killTweensOf(m_spriteCongrat.get());
    runtime::Tween::killTweensOf(m_rainbow.get());
    m_question.close();
    listenToPresses(false);
    m_fireworks->stop();

    initPositions();
    // In the order of Line, which differs from the parameter order: moves comes before time here.
    const int values[LINE_COUNT] = {fillScore, movesScore, timeScore, newTotal};
    for (int line = 0; line < LINE_COUNT; ++line) {
        m_counters[line]->setScore(values[line], 0);
        placeCounter(line);
    }

    // Has to come before the new badge is set up, as it also clears m_trophyIsButton.
    dropTrophy();
    m_trophy = std::make_shared<TrophyBadge>(trophyId);
    m_trophy->setPosition(TROPHY_X, TROPHY_Y);
    // Only the NoTrophy badge answers clicks, and onPress treats it like the retry button.
    m_trophyIsButton = trophyId == NO_TROPHY;
    m_trophy->setMouseEnabled(m_trophyIsButton);
    m_trophy->setMouseChildren(m_trophyIsButton);
    m_trophy->setButtonMode(m_trophyIsButton);
    m_trophy->setUseHandCursor(m_trophyIsButton);
    m_textContainer->addChild(m_trophy);
    // Called after the badge and its flag are set, because the badge is subscribed only when both
    // hold.
    listenToPresses(true);

    m_rainbow->start(delay);
    runtime::Tween::delayedCall(delay + 0.2, [] {
        vozevozeruvu::SoundManager::getInstance().playSound(AssetLibrary::SwapTwoSound);
    }, this);

    runtime::TweenVars spin = vars(delay + 0.8, runtime::Ease::backOut());
    spin.alpha = 0;
    spin.scaleX = 0.1;
    spin.scaleY = 0.1;
    spin.rotation = -500;
    runtime::Tween::from(m_spriteCongrat, 0.9, FilterUtil::cleanFilters(std::move(spin)));

    // Each line starts 0.1 s after the one above it. The Total label moves from delay + 1.4 to 2.2
    // s, its number from 1.6 to 2.4 s.
    for (int line = 0; line < LINE_COUNT; ++line) {
        const runtime::BitmapPtr& label = m_labels[line];
        runtime::TweenVars in = vars(delay + 1.1 + 0.1 * line, runtime::Ease::backOut());
        in.x = m_screenRect.left() - label->width() - 10;
        runtime::Tween::from(label, 0.8, FilterUtil::cleanFilters(std::move(in)));

        const BitmapCounterPtr& counter = m_counters[line];
        // The resting place is set before Tween::from, which ends at the value it finds. The width
        // is that of the score just set, so long and short numbers both end at m_numberRight.
        counter->setX(m_numberRight - counter->width());
        runtime::TweenVars count = vars(delay + 1.3 + 0.1 * line, runtime::Ease::strongOut());
        count.x = m_screenRect.right();
        runtime::Tween::from(counter, 0.8, FilterUtil::cleanFilters(std::move(count)));
    }

    m_fireworks->start(delay + 2);
    m_trophy->show(delay + 2.3);

    // acceptsPresses watches the alpha of the continue button, so changing this fade also changes
    // when clicks begin to count.
    for (const TextButtonPtr& button : {m_btnContinue, m_btnRetry, m_btnMenu}) {
        runtime::TweenVars fade = vars(delay + 2.9, runtime::Ease::strongIn());
        fade.alpha = 0;
        runtime::Tween::from(button, 0.8, FilterUtil::cleanFilters(std::move(fade)));
    }
}

// Drops the old subscriptions either way, so turning it on twice does not make one click count
// twice.
void SummaryScreen::listenToPresses(bool on)
{
    m_buttonPresses.clear();
    if (on) {
        for (const TextButtonPtr& button : {m_btnContinue, m_btnRetry, m_btnMenu}) {
            const runtime::DisplayObject* source = button.get();
            m_buttonPresses += button->listen(runtime::MouseEvent::CLICK, [this, source](runtime::Event&) { onPress(source); });
        }
    }
    m_trophyPress.reset();
    if (on && m_trophy && m_trophyIsButton) {
        const runtime::DisplayObject* source = m_trophy.get();
        m_trophyPress = m_trophy->listen(runtime::MouseEvent::CLICK, [this, source](runtime::Event&) { onPress(source); });
    }
}

// The continue button stands for all three, which fade in together. The result is false before
// that button exists, while it is less than opaque, and while the question is open.
bool SummaryScreen::acceptsPresses() const
{
    return m_btnContinue && m_btnContinue->alpha() >= 1 && !m_question.isOpen();
}

void SummaryScreen::onPress(const runtime::DisplayObject* source)
{
    if (!acceptsPresses())
        return;
    if (source == m_btnContinue.get())
        report(CONTINUE);
    else if (source == m_btnRetry.get() || (m_trophyIsButton && source == m_trophy.get()))
        report(RETRY);
    else if (source == m_btnMenu.get())
        openQuestion();
}

// The "no" answer comes back as CLOSE and is ignored, so the screen stays as it was.
void SummaryScreen::openQuestion()
{
    m_question.open(QuestionPrompt::returnToMenuMessage(willSaveProgress()),
                    {{QStringLiteral("yes"), MAIN_MENU}, {QStringLiteral("no"), CLOSE}}, [this](const QString& action) {
                        if (action == MAIN_MENU)
                            report(MAIN_MENU);
                    });
}

void SummaryScreen::report(const QString& action)
{
    UIEvent event(UIEvent::BUTTON_SELECT, false, false, action);
    dispatchEvent(event);
}

// Clicks are cut off at once, even with a long delay. The last label is out at delay + 0.1 + 0.3 +
// 0.9 = 1.3 s and the last number gone at 0.5 + 0.3 + 1 = 1.8 s.
void SummaryScreen::hide(double delay)
{
    prepare();
    if (!isPrepared())
        return; // shut down
    listenToPresses(false);
    for (int line = 0; line < LINE_COUNT; ++line) {
        runtime::TweenVars out = vars(delay + 0.1 + 0.1 * line, runtime::Ease::backIn());
        out.x = m_screenRect.right();
        runtime::Tween::to(m_labels[line], 0.9, FilterUtil::cleanFilters(std::move(out)));
        runtime::TweenVars fade = vars(delay + 0.5 + 0.1 * line, runtime::Ease::quadOut());
        fade.alpha = 0;
        runtime::Tween::to(m_counters[line], 1, FilterUtil::cleanFilters(std::move(fade)));
    }
    std::vector<runtime::DisplayObjectPtr> faded = {m_spriteCongrat, m_rainbow, m_btnRetry, m_btnMenu};
    if (m_trophy)
        faded.push_back(m_trophy);
    for (const runtime::DisplayObjectPtr& object : faded) {
        runtime::TweenVars fade = vars(delay + 0.5, runtime::Ease::quadOut());
        fade.alpha = 0;
        runtime::Tween::to(object, 1.5, FilterUtil::cleanFilters(std::move(fade)));
    }
    // The continue button fades apart from the others because its tween carries the completion
    // callback. It ends at delay + 0.5 + 1.5 = 2 s, and no tween made here ends later.
    runtime::TweenVars last = vars(delay + 0.5, runtime::Ease::quadOut());
    last.alpha = 0;
    last.onComplete = [this] {
        UIEvent done(UIEvent::HIDE_COMPLETE);
        dispatchEvent(done);
    };
    runtime::Tween::to(m_btnContinue, 1.5, FilterUtil::cleanFilters(std::move(last)));
    m_fireworks->stop();
}

void SummaryScreen::dropTrophy()
{
    if (!m_trophy)
        return;
    // The subscription and the tweens go while the badge still exists, since the tweens are found
    // by its address.
    m_trophyPress.reset();
    runtime::Tween::killTweensOf(m_trophy.get());
    m_trophy->shutdown();
    m_trophy->removeFromParent();
    m_trophy.reset();
    m_trophyIsButton = false;
}

void SummaryScreen::shutdown()
{
    // Set first, so that prepareStep makes no further part. A screen made with Parts::Later may
    // lack some parts at this point, hence the null checks below.
    m_shutDown = true;
    runtime::Tween::killDelayedCallsTo(this);
    listenToPresses(false);
    m_question.close();
    for (const BitmapCounterPtr& counter : m_counters)
        if (counter)
            counter->shutdown();
    if (m_fireworks)
        m_fireworks->shutdown();
    if (m_rainbow)
        m_rainbow->shutdown();
    dropTrophy();
    for (const TextButtonPtr& button : {m_btnContinue, m_btnRetry, m_btnMenu}) {
        if (!button)
            continue;
        runtime::Tween::killTweensOf(button.get());
        button->shutdown();
    }
    for (const runtime::BitmapPtr& label : m_labels) {
        if (!label)
            continue;
        runtime::Tween::killTweensOf(label.get());
        if (label->bitmapData())
            label->bitmapData()->dispose();
    }
    for (const BitmapCounterPtr& counter : m_counters)
        if (counter)
            runtime::Tween::killTweensOf(counter.get());
    if (m_spriteCongrat)
        runtime::Tween::killTweensOf(m_spriteCongrat.get());
    if (m_textContainer)
        m_textContainer->removeChildren();
    if (m_buttonContainer)
        m_buttonContainer->removeChildren();
    removeChildren();
    // The resets come last, because the kills above need the parts' addresses.
    m_fireworks.reset();
    m_textContainer.reset();
    m_buttonContainer.reset();
    m_rainbow.reset();
    m_spriteCongrat.reset();
    m_labels = {};
    m_counters = {};
    m_btnContinue.reset();
    m_btnRetry.reset();
    m_btnMenu.reset();
}

} // namespace flumora
