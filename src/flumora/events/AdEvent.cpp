/*
 * Adds no data to the base event, so clone rebuilds it from type and flags alone, still as an
 * AdEvent.
 */
#include "flumora/events/AdEvent.h"

namespace flumora {

AdEvent::AdEvent(QString type, bool bubbles, bool cancelable) : runtime::Event(std::move(type), bubbles, cancelable) {}

std::shared_ptr<runtime::Event> AdEvent::clone() const
{
    return std::make_shared<AdEvent>(type(), bubbles(), cancelable());
}

QString AdEvent::toString() const
{
    return formatToString(QStringLiteral("AdEvent"));
}

} // namespace flumora
