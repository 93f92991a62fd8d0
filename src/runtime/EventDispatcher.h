#pragma once
#include "runtime/Event.h"
#include "runtime/Subscription.h"
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace runtime {

using Listener = std::function<void(Event&)>;

// Listeners by type with capture flag and priority: higher priority first, then order of adding.
// Adding or removing listeners while an event is being dispatched is safe: a listener added during
// a dispatch first hears the next event; one removed during a dispatch is not called again, even
// later in the same dispatch.
class EventDispatcher : public std::enable_shared_from_this<EventDispatcher> {
public:
    EventDispatcher();
    virtual ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    ListenerId addEventListener(const QString& type, Listener listener, bool useCapture = false, int priority = 0);
    // Typed convenience: the listener runs only for events of class T (dynamic_cast).
    template <class T>
    ListenerId on(const QString& type, std::function<void(T&)> fn, bool useCapture = false, int priority = 0)
    {
        return addEventListener(
            type,
            [fn = std::move(fn)](Event& e) {
                if (auto* t = dynamic_cast<T*>(&e))
                    fn(*t);
            },
            useCapture, priority);
    }
    // The same, held by a subscription: the listener goes when the subscription does.
    Subscription listen(const QString& type, Listener listener, bool useCapture = false, int priority = 0)
    {
        return Subscription(*this, addEventListener(type, std::move(listener), useCapture, priority));
    }
    template <class T>
    Subscription listen(const QString& type, std::function<void(T&)> fn, bool useCapture = false, int priority = 0)
    {
        return Subscription(*this, on<T>(type, std::move(fn), useCapture, priority));
    }
    void removeEventListener(ListenerId id);
    void removeEventListeners(const QString& type);
    void removeAllEventListeners();
    bool hasEventListener(const QString& type) const;
    // Listeners of this object for the type in the given phase flag.
    bool hasEventListener(const QString& type, bool useCapture) const;
    int listenerCount(const QString& type) const;
    // Whether the listener with this id is still in place.
    bool hasListener(ListenerId id) const;
    // What subscriptions watch to tell whether this dispatcher still exists.
    std::weak_ptr<DispatcherPresence> presence() const { return m_presence; }

    // Dispatches on this object (display objects run capture, target and bubble phases through
    // the tree). An event that is already being dispatched is cloned first. Returns false when
    // the default was prevented.
    virtual bool dispatchEvent(Event& event);
    bool dispatchEvent(const std::shared_ptr<Event>& event) { return dispatchEvent(*event); }

    // How many dispatches are under way right now (nested ones included).
    static int activeDispatches() { return s_activeDispatches; }

protected:
    // Runs this object's listeners for the event's current phase (capture listeners when capturing,
    // the others at target and when bubbling). Sets currentTarget.
    void invokeListeners(Event& event, bool capturePhase);
    static void prepareDispatch(Event& event, EventDispatcher* target);
    static void setPhase(Event& event, Event::Phase phase) { event.m_phase = phase; }
    static void finishDispatch(Event& event);

private:
    struct Entry {
        ListenerId id;
        QString type;
        Listener fn;
        bool capture;
        int priority;
        std::uint64_t order;
        bool removed = false;
    };
    // Kept in calling order: higher priority first, then order of adding.
    std::vector<std::shared_ptr<Entry>> m_listeners;
    std::shared_ptr<DispatcherPresence> m_presence;
    static inline int s_activeDispatches = 0;
    virtual void onListenerAdded(const QString& type) {}
    virtual void onListenersRemoved() {}
};

} // namespace runtime
