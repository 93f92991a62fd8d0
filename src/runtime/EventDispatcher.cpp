#include "runtime/EventDispatcher.h"
#include "runtime/UncaughtError.h"
#include <algorithm>
#include <utility>

namespace runtime {

namespace {
ListenerId g_nextListenerId = 1;
std::uint64_t g_nextOrder = 1;
} // namespace

EventDispatcher::EventDispatcher() : m_presence(std::make_shared<DispatcherPresence>(DispatcherPresence{this})) {}

EventDispatcher::~EventDispatcher()
{
    m_presence->dispatcher = nullptr;
    // A dispatch still running on this object holds the entries; marking them keeps it from
    // calling listeners of an object that is gone.
    for (auto& e : m_listeners)
        e->removed = true;
}

ListenerId EventDispatcher::addEventListener(const QString& type, Listener listener, bool useCapture, int priority)
{
    if (!listener)
        return 0;
    auto entry = std::make_shared<Entry>();
    entry->id = g_nextListenerId++;
    entry->type = type;
    entry->fn = std::move(listener);
    entry->capture = useCapture;
    entry->priority = priority;
    entry->order = g_nextOrder++;
    auto pos = std::find_if(m_listeners.begin(), m_listeners.end(),
                            [priority](const std::shared_ptr<Entry>& e) { return e->priority < priority; });
    const ListenerId id = entry->id;
    m_listeners.insert(pos, std::move(entry));
    onListenerAdded(type);
    return id;
}

void EventDispatcher::removeEventListener(ListenerId id)
{
    auto it = std::find_if(m_listeners.begin(), m_listeners.end(), [id](const std::shared_ptr<Entry>& e) { return e->id == id; });
    if (it == m_listeners.end())
        return;
    // Freed only once the list is whole again: a listener may own what removes listeners here
    // when it goes (a subscription held by what the listener keeps alive).
    const std::shared_ptr<Entry> gone = *it;
    gone->removed = true;
    m_listeners.erase(it);
    onListenersRemoved();
}

void EventDispatcher::removeEventListeners(const QString& type)
{
    std::vector<std::shared_ptr<Entry>> gone; // freed once the list is whole again
    std::erase_if(m_listeners, [&](const std::shared_ptr<Entry>& e) {
        if (e->type != type)
            return false;
        e->removed = true;
        gone.push_back(e);
        return true;
    });
    if (!gone.empty())
        onListenersRemoved();
}

void EventDispatcher::removeAllEventListeners()
{
    if (m_listeners.empty())
        return;
    const auto gone = std::exchange(m_listeners, {}); // freed once the list is empty
    for (const auto& e : gone)
        e->removed = true;
    onListenersRemoved();
}

bool EventDispatcher::hasListener(ListenerId id) const
{
    return std::any_of(m_listeners.begin(), m_listeners.end(), [id](const std::shared_ptr<Entry>& e) { return e->id == id; });
}

bool EventDispatcher::hasEventListener(const QString& type) const
{
    return std::any_of(m_listeners.begin(), m_listeners.end(), [&](const std::shared_ptr<Entry>& e) { return e->type == type; });
}

bool EventDispatcher::hasEventListener(const QString& type, bool useCapture) const
{
    return std::any_of(m_listeners.begin(), m_listeners.end(),
                       [&](const std::shared_ptr<Entry>& e) { return e->type == type && e->capture == useCapture; });
}

int EventDispatcher::listenerCount(const QString& type) const
{
    return static_cast<int>(
        std::count_if(m_listeners.begin(), m_listeners.end(), [&](const std::shared_ptr<Entry>& e) { return e->type == type; }));
}

bool EventDispatcher::dispatchEvent(Event& event)
{
    if (event.m_dispatching || event.m_target) {
        auto copy = event.clone();
        return dispatchEvent(*copy);
    }
    auto keepAlive = weak_from_this().lock();
    prepareDispatch(event, this);
    setPhase(event, Event::Phase::AtTarget);
    invokeListeners(event, false);
    finishDispatch(event);
    return !event.isDefaultPrevented();
}

void EventDispatcher::invokeListeners(Event& event, bool capturePhase)
{
    event.m_currentTarget = this;
    if (m_listeners.empty())
        return;
    // A snapshot: listeners added now first hear the next event; removed ones are skipped by
    // their flag. Nothing of `this` is touched after a listener ran, so one may destroy it.
    auto matches = [&](const std::shared_ptr<Entry>& e) { return e->capture == capturePhase && e->type == event.m_type; };
    if (std::none_of(m_listeners.begin(), m_listeners.end(), matches))
        return;
    std::vector<std::shared_ptr<Entry>> calls;
    for (const auto& e : m_listeners)
        if (matches(e))
            calls.push_back(e);
    for (const auto& e : calls) {
        if (e->removed)
            continue;
        event.m_currentTarget = this;
        // A listener that throws does not cost the others their turn.
        UncaughtError::guard("a listener of", event.m_type, [&] { e->fn(event); });
        if (event.m_stoppedImmediate)
            break;
    }
}

void EventDispatcher::prepareDispatch(Event& event, EventDispatcher* target)
{
    event.m_target = target;
    event.m_currentTarget = nullptr;
    event.m_dispatching = true;
    event.m_stopped = event.m_stoppedImmediate = false;
    ++s_activeDispatches;
}

void EventDispatcher::finishDispatch(Event& event)
{
    event.m_phase = Event::Phase::None;
    event.m_currentTarget = nullptr;
    event.m_dispatching = false;
    --s_activeDispatches;
}

} // namespace runtime
