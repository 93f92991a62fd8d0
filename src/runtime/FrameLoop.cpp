/*
 * Turns wall-clock readings into stage frames. catchUp() goes through runDue(), which passes idle
 * frames first and runs what is left, and nextWake() tells the owner when to call again.
 */
#include "runtime/FrameLoop.h"
#include "runtime/SpareTime.h"
#include "runtime/Stage.h"
#include <algorithm>

namespace runtime {

FrameLoop::FrameLoop(Stage& stage, int maxCatchUp) : m_stage(stage), m_pacer(maxCatchUp) {}

void FrameLoop::start(double nowMs)
{
    m_pacer.start(nowMs, m_stage.frameInterval());
}

int FrameLoop::runDue(double nowMs)
{
    const long long due = m_pacer.pending(nowMs);
    if (due <= 0)
        return 0;
    if (const long long passed = m_stage.passIdleFrames(due); passed > 0) {
        // The pacer must drop the passed frames before takeDue(), or they would be run as well.
        m_pacer.pass(passed);
        if (afterIdle)
            afterIdle(passed);
    }
    const int run = m_pacer.takeDue(nowMs);
    for (int i = 0; i < run; ++i) {
        m_stage.runFrame();
        if (afterFrame)
            afterFrame();
    }
    return run;
}

int FrameLoop::catchUp(double nowMs)
{
    int ran = runDue(nowMs);
    // The time so far went by at the old rate; the new one starts its beat at the last frame.
    if (m_pacer.interval() != m_stage.frameInterval()) {
        m_pacer.setInterval(m_stage.frameInterval());
        ran += runDue(nowMs);
    }
    return ran;
}

bool FrameLoop::spareTime(double nowMs)
{
    if (!SpareTime::pending() || m_pacer.nextDue() - nowMs < kSpareTimeMs)
        return false;
    SpareTime::run();
    return true;
}

double FrameLoop::nextWake() const
{
    if (m_pacer.interval() != m_stage.frameInterval())
        return m_pacer.dueAfter(0);
    // Looks no further ahead than the longest sleep: at 40 ms a frame that is 250 frames. The
    // minimum of 1 covers intervals longer than kMaxSleepMs.
    const long long limit = std::max(1LL, static_cast<long long>(kMaxSleepMs / m_pacer.interval()));
    return m_pacer.dueAfter(1 + m_stage.idleFramesAhead(limit));
}

} // namespace runtime
