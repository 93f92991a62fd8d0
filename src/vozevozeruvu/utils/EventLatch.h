#pragma once
#include "runtime/EventDispatcher.h"
#include <QString>
#include <functional>
#include <memory>

namespace vozevozeruvu {

// Runs a function once, at the next event of one type from one dispatcher, and then removes
// itself. The dispatcher's listener keeps the latch alive, so callers need not hold the result.
class EventLatch {
public:
    static std::shared_ptr<EventLatch> create(runtime::EventDispatcher& dispatcher, const QString& type,
                                              std::function<void()> fn);

    const QString& type() const { return m_type; }
    bool hasFired() const { return m_fired; }

private:
    EventLatch(QString type, std::function<void()> fn) : m_type(std::move(type)), m_fn(std::move(fn)) {}
    QString m_type;
    std::function<void()> m_fn;
    // Its own listener; the latch goes with it when the dispatcher lets go of it.
    runtime::Subscription m_listening;
    bool m_fired = false;
};

} // namespace vozevozeruvu
