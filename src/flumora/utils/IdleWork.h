#pragma once
#include "runtime/SpareTime.h"
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace flumora {

// Work that no screen is waiting for, done a little at a time: pictures made ahead of the screens
// that show them, a level file read in slices. A job runs in the spare time after every other
// frame (runtime::SpareTime: in a window, once the frame has been drawn and while the next one
// is not close), so it never holds a frame up, and frames that the window runs back to back to
// catch up do not pile several jobs into one stretch. Jobs run in the order they were added; each
// is meant to be short (a few milliseconds), and a longer task is added as steps.
//
// Dropping the queue drops the jobs not run yet.
class IdleWork {
public:
    IdleWork();
    ~IdleWork();
    IdleWork(const IdleWork&) = delete;
    IdleWork& operator=(const IdleWork&) = delete;

    void add(std::function<void()> job);
    // A task in steps: `step` runs on its turn until it returns true (done).
    void addSteps(std::function<bool()> step);
    // Jobs that go before those waiting, in this order.
    void addFirst(std::vector<std::function<void()>> jobs);
    // Jobs not finished yet.
    std::size_t pending() const { return m_jobs.size(); }

private:
    static std::function<bool()> once(std::function<void()> job);
    void listen(bool on);
    void onSpareTime();

    // Set while there is work.
    runtime::SpareTime::Id m_spareId = 0;
    std::deque<std::function<bool()>> m_jobs;
    bool m_rest = false;
};

} // namespace flumora
