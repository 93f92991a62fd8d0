#pragma once
#include "runtime/EventDispatcher.h"
#include <functional>
#include <memory>
#include <optional>

namespace runtime {

// A repeating timer on the runtime clock. Sends "timer" every `delay` ms and "timerComplete" after
// `repeatCount` ticks (0 = forever). Make it with std::make_shared; a running timer keeps itself
// alive until it stops. Ticks keep their cadence (each is due `delay` after the one before, not
// after the frame that ran it); delays under 1 ms count as 1 ms.
class Timer : public EventDispatcher {
public:
    explicit Timer(double delayMs, int repeatCount = 0);
    ~Timer() override;
    double delay() const { return m_delay; }
    void setDelay(double ms) { m_delay = ms; }
    int repeatCount() const { return m_repeatCount; }
    void setRepeatCount(int n) { m_repeatCount = n; }
    int currentCount() const { return m_currentCount; }
    bool running() const { return m_running; }
    void start();
    void stop();
    void reset(); // stop and set the count to 0

    // Runs `fn` once, `delayMs` from now on the runtime clock. Returns an id for cancel().
    static std::uint64_t setTimeout(double delayMs, std::function<void()> fn);
    static void clearTimeout(std::uint64_t id);

private:
    friend class Stage;
    // Fires what is due at `now` in order of due time, then order of creation (step 2 of a frame).
    static void runDue(double now);
    // Drops every pending timer and delay (the stage going away).
    static void resetAll();
    // The earliest due time of a pending timer or delay, if any is pending.
    static std::optional<double> nextDue();
    // Whether runDue(now) would fire anything.
    static bool anyDueBy(double now);
    void schedule(double due);
    void unschedule();
    void fire(double due);
    double m_delay;
    int m_repeatCount;
    int m_currentCount = 0;
    bool m_running = false;
    std::uint64_t m_scheduleId = 0;
    std::uint64_t m_order = 0;
};
using TimerPtr = std::shared_ptr<Timer>;

} // namespace runtime
