/*
 * Keeps a list of weakly held views and calls them in the order they subscribed. Views are told
 * apart by address, and entries of views that are gone are swept out by removeSubscriber and
 * notifyChanges.
 */
#include "vozevozeruvu/mvc/Observer.h"
#include <algorithm>

namespace vozevozeruvu {

Observer::Observer() = default;
Observer::~Observer() = default;

void Observer::addSubscriber(const std::shared_ptr<Subject>& view)
{
    if (!view || hasSubscriber(view.get()))
        return;
    m_subscribers.push_back(view);
}

void Observer::removeSubscriber(const Subject* view)
{
    std::erase_if(m_subscribers, [view](const std::weak_ptr<Subject>& w) {
        auto s = w.lock();
        return !s || s.get() == view;
    });
}

bool Observer::hasSubscriber(const Subject* view) const
{
    return std::any_of(m_subscribers.begin(), m_subscribers.end(), [view](const std::weak_ptr<Subject>& w) {
        auto s = w.lock();
        return s && s.get() == view;
    });
}

int Observer::subscriberCount() const
{
    // Expired entries may still be in the list, so its size would count too many.
    return static_cast<int>(std::count_if(m_subscribers.begin(), m_subscribers.end(),
                                          [](const std::weak_ptr<Subject>& w) { return !w.expired(); }));
}

void Observer::notifyChanges()
{
    std::erase_if(m_subscribers, [](const std::weak_ptr<Subject>& w) { return w.expired(); });
    // A snapshot, because a view may add or remove views (itself included) inside update().
    std::vector<std::shared_ptr<Subject>> round;
    round.reserve(m_subscribers.size());
    for (const auto& w : m_subscribers)
        if (auto s = w.lock())
            round.push_back(std::move(s));
    // The round owns its views, so none can be destroyed before its turn. The second check skips
    // removed ones: if A's update() removes B, B is still in the round but is not called.
    for (const auto& view : round)
        if (hasSubscriber(view.get()))
            view->update();
}

} // namespace vozevozeruvu
