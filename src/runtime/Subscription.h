#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace runtime {

class EventDispatcher;
// Identifies one added listener; 0 is never used.
using ListenerId = std::uint64_t;

// Shared by a dispatcher with the subscriptions to it, so that they can tell it has gone.
struct DispatcherPresence {
    EventDispatcher* dispatcher = nullptr;
};

// One listener, owned: it is removed from its dispatcher when the subscription is reset, assigned
// over or destroyed. A dispatcher that has gone first is simply forgotten, so an owner may outlive
// what it listens to (and the other way round) without any bookkeeping of its own.
class Subscription {
public:
    Subscription() = default;
    Subscription(EventDispatcher& source, ListenerId id);
    ~Subscription() { reset(); }
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    // Removes the listener now (nothing when it is already gone).
    void reset();
    // True while the listener is in place on a dispatcher that still exists.
    bool active() const;
    explicit operator bool() const { return active(); }

private:
    std::weak_ptr<DispatcherPresence> m_source;
    ListenerId m_id = 0;
};

// Several subscriptions that go together: everything an object listens to while it is shown, say.
class Subscriptions {
public:
    Subscriptions& operator+=(Subscription s)
    {
        m_items.push_back(std::move(s));
        return *this;
    }
    // Removes every listener held, in the order they were added.
    void clear();
    bool empty() const { return m_items.empty(); }
    std::size_t size() const { return m_items.size(); }

private:
    std::vector<Subscription> m_items;
};

} // namespace runtime
