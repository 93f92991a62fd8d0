/*
 * Builds focus events and clones them into new objects that point to the same relatedObject, which
 * is not cloned.
 */
#include "runtime/FocusEvent.h"

namespace runtime {

FocusEvent::FocusEvent(QString type, bool bubbles, bool cancelable, DisplayObject* relatedObject)
    : Event(std::move(type), bubbles, cancelable), relatedObject(relatedObject)
{
}

std::shared_ptr<Event> FocusEvent::clone() const
{
    return std::make_shared<FocusEvent>(type(), bubbles(), cancelable(), relatedObject);
}

} // namespace runtime
