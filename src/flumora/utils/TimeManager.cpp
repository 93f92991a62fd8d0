/*
 * Measures time from a flat list of clock stamps, starts at even indexes and stops at odd ones;
 * start and stop throw when called out of turn, which keeps the pairs intact.
 */
#include "flumora/utils/TimeManager.h"
#include "flumora/utils/Numbers.h"
#include "runtime/Stage.h"
#include <stdexcept>

namespace flumora {

int TimeManager::clockNow()
{
    const runtime::Stage* stage = runtime::Stage::current();
    return stage ? Numbers::toInt(stage->now()) : 0;
}

void TimeManager::start()
{
    if (m_running)
        throw std::logic_error("[TimeManager] can't 'start' a timer that's already running.");
    m_intervals.append(clockNow());
    m_running = true;
}

void TimeManager::stop()
{
    if (!m_running)
        throw std::logic_error("[TimeManager] can't 'stop' a timer that's not running.");
    m_intervals.append(clockNow());
    m_running = false;
}

int TimeManager::getElapsedTime() const
{
    // A copy, so a running span can be closed at the present time without stopping the timer:
    // stamps 100, 400, 900 read at 1000 give 300 + 100 = 400.
    QList<int> stamps = m_intervals;
    if (m_running)
        stamps.append(clockNow());
    qint64 total = 0;
    for (qsizetype i = 0; i + 1 < stamps.size(); i += 2)
        total += qint64(stamps[i + 1]) - stamps[i];
    return Numbers::toInt(double(total));
}

void TimeManager::reset()
{
    m_intervals.clear();
    m_running = false;
}

} // namespace flumora
