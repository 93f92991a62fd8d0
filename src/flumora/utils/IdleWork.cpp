/*
 * Holds a queue of jobs and runs at most one per spare-time call. The callback is registered when
 * work arrives and removed once the queue is empty.
 */
#include "flumora/utils/IdleWork.h"

namespace flumora {

IdleWork::IdleWork() = default;

IdleWork::~IdleWork()
{
    // The callback captures this, so it must be removed before the object goes.
    listen(false);
}

std::function<bool()> IdleWork::once(std::function<void()> job)
{
    return [job = std::move(job)] {
        job();
        return true;
    };
}

void IdleWork::add(std::function<void()> job)
{
    addSteps(once(std::move(job)));
}

void IdleWork::addSteps(std::function<bool()> step)
{
    m_jobs.push_back(std::move(step));
    listen(true);
}

void IdleWork::addFirst(std::vector<std::function<void()>> jobs)
{
    // Walked backwards because each push lands in front of the one before: for A, B it pushes B,
    // then A.
    for (auto it = jobs.rbegin(); it != jobs.rend(); ++it)
        m_jobs.push_front(once(std::move(*it)));
    if (!jobs.empty())
        listen(true);
}

void IdleWork::listen(bool on)
{
    if (on == (m_spareId != 0))
        return;
    if (on) {
        m_spareId = runtime::SpareTime::add([this] { onSpareTime(); });
    } else {
        runtime::SpareTime::remove(m_spareId);
        m_spareId = 0;
        m_rest = false;
    }
}

void IdleWork::onSpareTime()
{
    // After a job on one call, the next call only clears the flag, and the third runs a job again.
    if (m_rest) {
        m_rest = false;
        return;
    }
    if (m_jobs.empty()) {
        listen(false);
        return;
    }
    m_rest = true;
    // Taken off before it runs: a job may add jobs of its own.
    std::function<bool()> job = std::move(m_jobs.front());
    m_jobs.pop_front();
    if (!job())
        m_jobs.push_front(std::move(job));
    if (m_jobs.empty())
        listen(false);
}

} // namespace flumora
