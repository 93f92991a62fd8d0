/*
 * Turns wall time into a count of whole frames due on an even beat. start fixes the origin,
 * takeDue books frames as run, and changing the interval moves the origin so earlier beats keep
 * their times.
 */
#include "runtime/FramePacer.h"
#include <algorithm>
#include <cmath>

namespace runtime {

namespace {
bool usable(double interval) { return std::isfinite(interval) && interval > 0; }
} // namespace

void FramePacer::start(double nowMs, double intervalMs)
{
    if (usable(intervalMs))
        m_interval = intervalMs;
    m_start = nowMs;
    m_frames = 0;
}

void FramePacer::setInterval(double intervalMs)
{
    if (!usable(intervalMs) || intervalMs == m_interval)
        return;
    // Uses the old interval, so it must precede the assignment to m_interval: 3 frames of 40 ms
    // move the origin by 120 ms.
    m_start += m_frames * m_interval;
    m_frames = 0;
    m_interval = intervalMs;
}

int FramePacer::msUntil(double wakeMs, double nowMs)
{
    const double wait = wakeMs - nowMs;
    if (!(wait > 0))
        return 0;
    return static_cast<int>(std::min(std::ceil(wait), 1e9));
}

long long FramePacer::dueAt(double nowMs) const
{
    // The small addend keeps a quotient rounded to just under a whole number, such as
    // 2.9999999999, from losing a frame.
    return static_cast<long long>(std::floor((nowMs - m_start) / m_interval + 1e-9));
}

long long FramePacer::pending(double nowMs) const
{
    if (!std::isfinite(nowMs))
        return 0;
    return std::max(0LL, dueAt(nowMs) - m_frames);
}

int FramePacer::takeDue(double nowMs)
{
    if (!std::isfinite(nowMs))
        return 0;
    const long long due = dueAt(nowMs);
    const long long behind = due - m_frames;
    if (behind <= 0)
        return 0;
    if (behind > m_maxCatchUp) {
        // A stall: run what the cap allows and take up the beat from here.
        m_start = nowMs;
        m_frames = 0;
        return m_maxCatchUp;
    }
    m_frames = due;
    return static_cast<int>(behind);
}

} // namespace runtime
