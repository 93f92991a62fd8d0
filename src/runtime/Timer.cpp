/*
 * Keeps repeating timers and one-off delays in one shared schedule and fires them as the stage's
 * clock reaches their due times. Starting a timer puts an entry in the schedule; runDue takes
 * entries out in due order, and a timer that fires puts itself back for its next tick. An entry
 * leaves the schedule before its code runs, so listeners and callbacks can start, stop or clear
 * entries while the loop goes on.
 */
#include "runtime/Timer.h"
#include "runtime/Stage.h"
#include "runtime/TimerEvent.h"
#include "runtime/UncaughtError.h"
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace runtime {

namespace {

// Frame times are sums of 1000 / frameRate; this keeps "due at 1000 ms" due after 30 frames of 30 fps.
constexpr double kTimeSlack = 1e-6;
constexpr double kMinDelay = 1.0;

struct Pending {
    std::uint64_t id;
    double due;
    std::uint64_t order;
    Timer* timer = nullptr;
    std::shared_ptr<EventDispatcher> keepAlive; // a running timer keeps itself alive
    std::function<void()> fn;                   // one-off delays
};

// Both containers hold the same entries. The queue's key is built from due, order and id, so these
// must not change while an entry is pending, or take would not find the key again.
struct Scheduler {
    std::map<std::uint64_t, Pending> byId;
    std::set<std::tuple<double, std::uint64_t, std::uint64_t>> queue; // due, order, id
    std::uint64_t nextId = 1;
    std::uint64_t nextOrder = 1;

    std::uint64_t add(Pending p)
    {
        p.id = nextId++;
        queue.emplace(p.due, p.order, p.id);
        const auto id = p.id;
        byId.emplace(id, std::move(p));
        return id;
    }
    // Returns the entry so that its closure outlives the scheduler's bookkeeping.
    std::optional<Pending> take(std::uint64_t id)
    {
        auto it = byId.find(id);
        if (it == byId.end())
            return std::nullopt;
        Pending p = std::move(it->second);
        byId.erase(it);
        queue.erase({p.due, p.order, p.id});
        return p;
    }
};

Scheduler& scheduler()
{
    static Scheduler s;
    return s;
}

double clockNow()
{
    Stage* s = Stage::current();
    return s ? s->now() : 0.0;
}

} // namespace

// The order is drawn once, here, so timers due at the same moment fire in order of creation
// however often they are restarted.
Timer::Timer(double delayMs, int repeatCount) : m_delay(delayMs), m_repeatCount(repeatCount), m_order(scheduler().nextOrder++) {}

Timer::~Timer()
{
    unschedule();
}

void Timer::start()
{
    if (m_running)
        return;
    m_running = true;
    schedule(clockNow() + std::max(m_delay, kMinDelay));
}

void Timer::stop()
{
    m_running = false;
    unschedule();
}

void Timer::reset()
{
    stop();
    m_currentCount = 0;
}

void Timer::schedule(double due)
{
    unschedule();
    Pending p;
    p.due = due;
    p.order = m_order;
    p.timer = this;
    // Null for a timer that no shared_ptr owns: it still runs, but nothing keeps it alive, and its
    // destructor takes the entry out.
    p.keepAlive = weak_from_this().lock();
    m_scheduleId = scheduler().add(std::move(p));
}

void Timer::unschedule()
{
    if (!m_scheduleId)
        return;
    const auto id = m_scheduleId;
    // Cleared before the entry goes: dropping it may destroy this timer, whose destructor comes
    // back here and must find nothing to do.
    m_scheduleId = 0;
    auto entry = scheduler().take(id); // may hold the last reference to this timer
    (void)entry;
}

void Timer::fire(double due)
{
    ++m_currentCount;
    TimerEvent tick(TimerEvent::TIMER);
    dispatchEvent(tick);
    if (!m_running || m_scheduleId != 0)
        return; // stopped, or restarted by a listener
    if (m_repeatCount > 0 && m_currentCount >= m_repeatCount) {
        // Turned off before the event, so that a listener can call start() again; start does
        // nothing while this is set.
        m_running = false;
        TimerEvent done(TimerEvent::TIMER_COMPLETE);
        dispatchEvent(done);
        return;
    }
    // Counted from the due time, not the clock: with a delay of 10 and a frame at 35, the ticks
    // due at 10, 20 and 30 all fire in the same runDue.
    schedule(due + std::max(m_delay, kMinDelay));
}

std::uint64_t Timer::setTimeout(double delayMs, std::function<void()> fn)
{
    if (!fn)
        return 0;
    auto& s = scheduler();
    Pending p;
    p.due = clockNow() + std::max(delayMs, kMinDelay);
    p.order = s.nextOrder++;
    p.fn = std::move(fn);
    return s.add(std::move(p));
}

void Timer::clearTimeout(std::uint64_t id)
{
    auto& s = scheduler();
    auto it = s.byId.find(id);
    if (it == s.byId.end() || it->second.timer)
        return; // not a delay (timers are stopped through their own object)
    auto entry = s.take(id);
    (void)entry;
}

void Timer::runDue(double now)
{
    auto& s = scheduler();
    while (!s.queue.empty()) {
        // A copy, since take erases the queue's element while `due` is still needed for fire.
        const auto [due, order, id] = *s.queue.begin();
        if (due > now + kTimeSlack)
            break;
        auto entry = s.take(id);
        if (!entry)
            continue;
        if (entry->timer) {
            Timer* t = entry->timer;
            t->m_scheduleId = 0;
            auto keep = entry->keepAlive; // alive through its own listeners
            t->fire(due);
        } else if (entry->fn) {
            UncaughtError::guard("a delayed call", entry->fn);
        }
    }
}

std::optional<double> Timer::nextDue()
{
    const auto& queue = scheduler().queue;
    if (queue.empty())
        return std::nullopt;
    return std::get<0>(*queue.begin());
}

bool Timer::anyDueBy(double now)
{
    const auto next = nextDue();
    return next && !(*next > now + kTimeSlack);
}

void Timer::resetAll()
{
    auto& s = scheduler();
    // Moved out first, so that whatever runs as entries are destroyed finds the schedule already
    // empty.
    auto pending = std::move(s.byId);
    s.byId.clear();
    s.queue.clear();
    for (auto& [id, p] : pending)
        if (p.timer) {
            p.timer->m_scheduleId = 0;
            p.timer->m_running = false;
        }
    // `pending` goes here, and with it the timers only the scheduler kept.
}

} // namespace runtime
