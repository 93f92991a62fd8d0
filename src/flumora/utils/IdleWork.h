#pragma once
#include "runtime/EventDispatcher.h"
#include "runtime/Sprite.h"
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>

namespace flumora {

// Work that no screen is waiting for, done a little at a time: pictures made ahead of the screens
// that show them, a level file read in slices. A job runs on every other frame, after the frame's
// own work, so a frame holds at most one job and frames that the window runs back to back to catch
// up do not pile several of them into one stretch. Jobs run in the order they were added; each is
// meant to be short (a few milliseconds), and a longer task is added as steps.
//
// The jobs run on the frames of the stage that is running when they come due; dropping the queue
// drops the jobs not run yet.
class IdleWork {
public:
    IdleWork();
    ~IdleWork();
    IdleWork(const IdleWork&) = delete;
    IdleWork& operator=(const IdleWork&) = delete;

    void add(std::function<void()> job);
    // A task in steps: `step` runs on its turn until it returns true (done).
    void addSteps(std::function<bool()> step);
    // Jobs not finished yet.
    std::size_t pending() const { return m_jobs.size(); }

private:
    void listen(bool on);
    void onFrame();

    // Hears the frames while there is work; not on the display list.
    std::shared_ptr<runtime::Sprite> m_beat;
    runtime::ListenerId m_frameId = 0;
    std::deque<std::function<bool()>> m_jobs;
    bool m_rest = false;
};

} // namespace flumora
