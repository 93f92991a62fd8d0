/*
 * The event a Timer dispatches for a tick and for the end of its count, told apart by type string.
 */
#pragma once
#include "runtime/Event.h"

namespace runtime {

class TimerEvent : public Event {
public:
    static inline const QString TIMER = QStringLiteral("timer");
    static inline const QString TIMER_COMPLETE = QStringLiteral("timerComplete");
    explicit TimerEvent(QString type, bool bubbles = false, bool cancelable = false);
    std::shared_ptr<Event> clone() const override;
};

} // namespace runtime
