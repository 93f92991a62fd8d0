/*
 * Shows an integer in CountingText's field, either at once or by counting to it. setScore records
 * the goal, stops a count under way and then takes one of the two ways.
 */
#include "flumora/display/ui/ScoreCounter.h"
#include "flumora/display/FontLibrary.h"

namespace flumora {

ScoreCounter::ScoreCounter(std::uint32_t color, double size, const QString& align, const QString& animation)
    : CountingText(color, size, align,
                   animation == ANIMATION_ENABLED ? FontLibrary::deviceSans() : QString(FontLibrary::neuropol)),
      m_animation(animation)
{
    const bool animated = animation == ANIMATION_ENABLED;
    buildField(animated);
    score = 0;
    // setScore(0) would return early, as the goal also starts at 0, so the first number is written
    // directly.
    showValue(0);
    if (!animated)
        textField()->setCacheAsBitmap(true);
    addChild(textField());
    setMouseEnabled(false);
    setMouseChildren(false);
}

ScoreCounter::~ScoreCounter() = default;

void ScoreCounter::showValue(int value)
{
    showText(QString::number(value));
}

void ScoreCounter::setScore(int value, double duration, double delay)
{
    // Compared with the goal, not the shown score: asking for 50 again during a count to 50 lets
    // that count run on.
    if (value == m_goalScore)
        return;
    m_goalScore = value;
    // A count still running would overwrite the new value.
    stopCount();
    if (duration + delay == 0 || m_animation != ANIMATION_ENABLED) {
        score = value;
        showValue(value);
        return;
    }
    countTo(score, value, duration, delay, [](int v) { return QString::number(v); });
}

void ScoreCounter::shutdown()
{
    dropField();
}

} // namespace flumora
