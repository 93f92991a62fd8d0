/*
 * Keeps one program-wide list of callbacks, ordered by a rising id, and calls each of them once
 * per turn. A turn works from a snapshot of weak pointers, so callbacks may add or remove work,
 * themselves included, while it runs.
 */
#include "runtime/SpareTime.h"
#include "runtime/UncaughtError.h"
#include <map>
#include <memory>
#include <vector>

namespace runtime {

namespace {

struct Registry {
    std::map<SpareTime::Id, std::shared_ptr<std::function<void()>>> work;
    SpareTime::Id next = 0;
    bool held = false;
};

Registry& registry()
{
    static Registry r;
    return r;
}

} // namespace

SpareTime::Id SpareTime::add(std::function<void()> work)
{
    Registry& r = registry();
    // Counting starts at 1, so 0 is never handed out and a caller can use it for "nothing added",
    // as Stage does with m_spareRemake.
    const Id id = ++r.next;
    r.work.emplace(id, std::make_shared<std::function<void()>>(std::move(work)));
    return id;
}

void SpareTime::remove(Id id)
{
    registry().work.erase(id);
}

bool SpareTime::pending()
{
    return !registry().work.empty();
}

void SpareTime::run()
{
    Registry& r = registry();
    if (r.work.empty())
        return;
    // Removed before its turn: skipped. Held while it runs, since it may remove itself.
    std::vector<std::pair<Id, std::weak_ptr<std::function<void()>>>> turn;
    turn.reserve(r.work.size());
    for (const auto& [id, fn] : r.work)
        turn.emplace_back(id, fn);
    for (const auto& [id, weak] : turn) {
        if (const auto fn = weak.lock())
            UncaughtError::guard("spare-time work", [&] { (*fn)(); });
    }
}

void SpareTime::setHeldForWindow(bool held)
{
    registry().held = held;
}

bool SpareTime::heldForWindow()
{
    return registry().held;
}

} // namespace runtime
