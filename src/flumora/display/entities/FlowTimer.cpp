/*
 * Counts down in seconds on a stopwatch picture and sends "complete" when the count ends. init
 * builds the picture and text, fitCell may then size and place them, and startCountdown starts a
 * one-second timer whose ticks go through onTick to showCount and layOutCount. Both a count that
 * reaches 0 and an early end go through hide, where m_complete makes sure that the ending runs
 * once. Animations are registered with track, so that pause and unpause reach them.
 */
#include "flumora/display/entities/FlowTimer.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/FontLibrary.h"
#include "runtime/TimerEvent.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"
#include "vozevozeruvu/display/TextFactory.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include <cmath>

namespace flumora {

FlowTimer::FlowTimer()
{
    setVisible(false);
}

FlowTimer::~FlowTimer()
{
    // The timer is shared and could go on running after this object is gone.
    if (m_interval)
        m_interval->stop();
}

QString FlowTimer::formatCount(unsigned seconds)
{
    // 125 seconds give 2 minutes and 5 left over, so "2:05". Minutes are not split into hours:
    // 3600 gives "60:00".
    const unsigned s = seconds % 60;
    return QString::number(seconds / 60) + QLatin1Char(':') + (s < 10 ? QStringLiteral("0") : QString())
           + QString::number(s);
}

// May be called again with other times: the picture and text are built once and kept. It sets the
// position, so fitCell has to come after it. A countdown that has completed stays completed.
void FlowTimer::init(unsigned seconds, unsigned warningSeconds)
{
    duration = seconds;
    warningTime = warningSeconds;
    counterIndex = seconds;
    if (!m_watch) {
        m_watch = std::make_shared<runtime::Bitmap>(
            vozevozeruvu::BitmapLibraryManager::getBitmapData(AssetLibrary::FlowTimerBitmap), true, true);
        const auto& picture = m_watch->bitmapData();
        // Puts the middle of the picture on the timer's origin, so scaling grows and shrinks it
        // about its centre. A width of 101 gives -51, a whole pixel.
        m_watch->setPosition(-std::floor(picture->width() / 2.0), -std::floor(picture->height() / 2.0));
        addChild(m_watch);
    }
    if (!m_text) {
        m_text = vozevozeruvu::TextFactory::createTextField(QString(), 38, REGULAR_COLOR, true);
        addChild(m_text);
    }
    setPosition(20, 20);
    // Prepared while hidden, so it neither blinks nor beeps: those belong to the running count.
    m_countColor = REGULAR_COLOR;
    m_countText = formatCount(seconds);
    layOutCount();
}

// Needs both the text and the watch; showCount checks for them before calling, and init has just
// built them.
void FlowTimer::layOutCount()
{
    m_text->setHtmlText(vozevozeruvu::TextFactory::getHtmlText(m_countText, 38, m_countColor, true, false,
                                                               QString(FontLibrary::pricedown)));
    // Narrowed and stretched; a count wider than the watch's face is shrunk to fit on it.
    m_text->setScaleX(0.8);
    m_text->setScaleY(1.2);
    // The width is read after the stretch above. A count 55 wide gets a fit of 0.8, so its scales
    // become 0.64 and 0.96 and its proportions stay the same.
    if (m_text->width() > FACE_WIDTH) {
        const double fit = FACE_WIDTH / m_text->width();
        m_text->setScaleX(0.8 * fit);
        m_text->setScaleY(1.2 * fit);
    }
    // Measured in the timer's own coordinates, so the timer's scale and place do not shift the
    // text. The text is measured after scaling for the same reason: centring needs its final size.
    const runtime::Rect watch = m_watch->getBounds(this);
    m_text->setPosition(watch.center().x() - m_text->width() / 2, watch.center().y() - m_text->height() / 2 + 6);
}

void FlowTimer::showCount(unsigned seconds)
{
    // Tests the seconds left, not the argument, so counterIndex must be set before the call. With
    // a warning time of 5 the count 5 is still in the regular colour; 4 is red, 3 regular, 2 red,
    // each with a beep.
    if (counterIndex < warningTime) {
        m_colorFlag = !m_colorFlag;
        m_countColor = m_colorFlag ? WARNING_COLOR : REGULAR_COLOR;
        vozevozeruvu::SoundManager::getInstance().playSound(AssetLibrary::AlarmBeepSound);
    } else {
        m_countColor = REGULAR_COLOR;
    }
    m_countText = formatCount(seconds);
    if (!m_text || !m_watch)
        return;
    layOutCount();
}

void FlowTimer::track(runtime::TweenHandle tween)
{
    if (!tween)
        return;
    // An animation begun during a pause waits like the others until unpause.
    if (m_paused)
        tween->pause();
    // Drops finished handles so the list does not grow with every pulse.
    std::erase_if(m_tweens, [](const runtime::TweenHandle& t) { return !t->isActive(); });
    m_tweens.push_back(std::move(tween));
}

void FlowTimer::stopTweens()
{
    runtime::Tween::killTweensOf(this);
    m_tweens.clear();
}

void FlowTimer::startCountdown()
{
    if (m_complete) {
        // Already ended (cut short by a fast-forward): the waiting fill goes ahead at once.
        runtime::Event done(runtime::Event::COMPLETE);
        dispatchEvent(done);
        return;
    }
    // Goes through hide like any other ending, so the listener still gets its event. The watch is
    // not visible yet, so there is no fade.
    if (duration == 0) {
        // Nothing to count: counting down from 0 would wrap the unsigned count.
        counterIndex = 0;
        hide();
        return;
    }
    counterIndex = duration;
    showCount(duration);
    // The pop-in runs from 1 % of the base scale to the scale found here, so this has to be set
    // first.
    setScale(m_baseScale);
    runtime::TweenVars pop;
    pop.scaleX = 0.01 * m_baseScale;
    pop.scaleY = 0.01 * m_baseScale;
    pop.ease = runtime::Ease::bounceOut();
    setAlpha(1);
    setVisible(true);
    track(runtime::Tween::from(sharedFromThis(), 0.9, std::move(pop)));
    if (!m_interval) {
        m_interval = std::make_shared<runtime::Timer>(1000);
        m_tick = m_interval->listen(runtime::TimerEvent::TIMER, [this](runtime::Event&) { onTick(); });
    }
    m_interval->reset();
    m_interval->start();
}

void FlowTimer::onTick()
{
    // The timer itself keeps ticking through a pause and its ticks are ignored. After unpause the
    // next second therefore falls on the timer's next tick, which may come in less than a second.
    if (m_paused)
        return;
    if (counterIndex > 0)
        --counterIndex;
    showCount(counterIndex);
    // Tested only after a decrement, and for equality, so the pulses start once. A countdown no
    // longer than its warning time gets the colours and beeps but no pulses.
    if (counterIndex == warningTime)
        startWarning();
    if (counterIndex == 0) {
        counterIndex = duration;
        m_interval->stop();
        hide();
    }
}

void FlowTimer::startWarning()
{
    // A warning time of 5 gives floor(3.125) = 3 pulses, which grow at 0, 1.6 and 3.2 seconds and
    // shrink 0.9 seconds after each start. The last shrink would end at 5.1 seconds; hide cuts it
    // off at 5.
    m_pulseCount = static_cast<int>(std::floor(warningTime / 1.6));
    for (int k = 0; k < m_pulseCount; ++k) {
        runtime::TweenVars grow;
        grow.scaleX = 1.2 * m_baseScale;
        grow.scaleY = 1.2 * m_baseScale;
        grow.delay = 1.6 * k;
        grow.ease = runtime::Ease::elasticInOut();
        track(runtime::Tween::to(sharedFromThis(), 1.0, std::move(grow)));
        runtime::TweenVars shrink;
        shrink.scaleX = 0.9 * m_baseScale;
        shrink.scaleY = 0.9 * m_baseScale;
        shrink.delay = 1.6 * k + 0.9;
        shrink.ease = runtime::Ease::elasticInOut();
        track(runtime::Tween::to(sharedFromThis(), 1.0, std::move(shrink)));
    }
}

void FlowTimer::fitCell(double scale, const runtime::Point& at)
{
    m_baseScale = scale;
    setScale(scale);
    setPosition(at.x(), at.y());
}

void FlowTimer::pause()
{
    m_paused = true;
    for (const runtime::TweenHandle& t : m_tweens) {
        if (t->isActive())
            t->pause();
    }
}

void FlowTimer::unpause()
{
    m_paused = false;
    for (const runtime::TweenHandle& t : m_tweens) {
        if (t->isActive())
            t->resume();
    }
}

void FlowTimer::hide()
{
    if (m_complete)
        return;
    // Set before the event goes out, so a listener that calls hide again does nothing.
    m_complete = true;
    // Ends the pop-in and the pulses before the fade is made; afterwards it would kill the fade as
    // well.
    stopTweens();
    if (m_interval)
        m_interval->stop();
    runtime::TweenVars fade;
    fade.autoAlpha = 0;
    if (visible())
        track(runtime::Tween::to(sharedFromThis(), 1.0, std::move(fade)));
    runtime::Event done(runtime::Event::COMPLETE);
    // Sent at once, while the watch may still be fading for a second.
    dispatchEvent(done);
}

// Ends without sending "complete". Releasing the text and the watch makes a later showCount stop
// before the layout.
void FlowTimer::shutdown()
{
    if (m_interval) {
        m_interval->stop();
        m_tick.reset();
        m_interval.reset();
    }
    stopTweens();
    removeChildren();
    setFilters({});
    m_watch.reset();
    m_text.reset();
}

} // namespace flumora
