/*
 * Ties one listener to an object that removes it. The dispatcher is reached through a weak pointer
 * to its presence record, and each use checks both that record and the pointer inside it.
 */
#include "runtime/Subscription.h"
#include "runtime/EventDispatcher.h"
#include <utility>

namespace runtime {

// Id 0 leaves the weak pointer empty, so such a subscription is inactive and its reset() removes
// nothing.
Subscription::Subscription(EventDispatcher& source, ListenerId id)
    : m_source(id ? source.presence() : std::weak_ptr<DispatcherPresence>()), m_id(id)
{
}

Subscription::Subscription(Subscription&& other) noexcept
    : m_source(std::move(other.m_source)), m_id(std::exchange(other.m_id, 0))
{
    other.m_source.reset();
}

Subscription& Subscription::operator=(Subscription&& other) noexcept
{
    if (this != &other) {
        reset();
        m_source = std::move(other.m_source);
        other.m_source.reset();
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

void Subscription::reset()
{
    // Both fields are emptied before the removal, so a reset() that comes back in from there finds
    // nothing left to remove.
    const ListenerId id = std::exchange(m_id, 0);
    auto presence = m_source.lock();
    m_source.reset();
    if (id && presence && presence->dispatcher)
        presence->dispatcher->removeEventListener(id);
}

bool Subscription::active() const
{
    auto presence = m_source.lock();
    return m_id && presence && presence->dispatcher && presence->dispatcher->hasListener(m_id);
}

void Subscriptions::clear()
{
    // Taken out first: a listener's removal may run code that adds to this set again.
    auto items = std::move(m_items);
    m_items.clear();
    for (auto& s : items)
        s.reset();
}

} // namespace runtime
