/*
 * Turns milliseconds into m:ss text and either shows it at once or hands formatTime to the
 * inherited count, which runs from the current time to the new goal.
 */
#include "flumora/display/ui/TimeCounter.h"
#include "flumora/display/FontLibrary.h"

namespace flumora {

TimeCounter::TimeCounter(std::uint32_t color, double size, const QString& align)
    : CountingText(color, size, align, QString(FontLibrary::neuropol))
{
    buildField(false);
    time = 0;
    showValue(0);
    addChild(textField());
    setMouseChildren(false);
    setButtonMode(true);
    setUseHandCursor(true);
}

TimeCounter::~TimeCounter() = default;

QString TimeCounter::formatTime(int ms)
{
    // Part seconds are cut, not rounded: 65999 ms gives s = 65 and the text 1:05.
    const int s = ms > 0 ? ms / 1000 : 0;
    const int m = s / 60;
    const int ss = s % 60;
    return QStringLiteral("%1:%2").arg(m).arg(ss, 2, 10, QLatin1Char('0'));
}

void TimeCounter::showValue(int ms)
{
    showText(formatTime(ms));
}

void TimeCounter::setTime(int ms, double duration, double delay)
{
    // goalTime and the display both start at 0, so a first call with 0 changes nothing.
    if (ms == goalTime)
        return;
    goalTime = ms;
    // A count still running would overwrite the new value.
    stopCount();
    if (duration + delay == 0) {
        time = ms;
        showValue(ms);
        return;
    }
    countTo(time, ms, duration, delay, &TimeCounter::formatTime);
}

void TimeCounter::shutdown()
{
    dropField();
}

} // namespace flumora
