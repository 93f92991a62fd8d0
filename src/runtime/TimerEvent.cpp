/*
 * Timer events carry just a type and two flags, so clone rebuilds one from those.
 */
#include "runtime/TimerEvent.h"

namespace runtime {

TimerEvent::TimerEvent(QString type, bool bubbles, bool cancelable) : Event(std::move(type), bubbles, cancelable) {}

std::shared_ptr<Event> TimerEvent::clone() const
{
    return std::make_shared<TimerEvent>(type(), bubbles(), cancelable());
}

} // namespace runtime
