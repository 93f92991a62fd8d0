/*
 * Builds, copies and prints the fill event. The side is kept by this class, not by the base, so
 * clone() has to hand it over itself.
 */
#include "flumora/events/FillEvent.h"
#include <utility>

namespace flumora {

FillEvent::FillEvent(QString type, Side::Value nextSide, bool bubbles, bool cancelable)
    : runtime::Event(std::move(type), bubbles, cancelable), nextSide(nextSide)
{
}

std::shared_ptr<runtime::Event> FillEvent::clone() const
{
    return std::make_shared<FillEvent>(type(), nextSide, bubbles(), cancelable());
}

QString FillEvent::toString() const
{
    // The integer fills %4, the lowest marker the strings leave.
    return QStringLiteral("[FillEvent type=\"%1\" bubbles=%2 cancelable=%3 eventPhase=%4]")
        .arg(type(), bubbles() ? QStringLiteral("true") : QStringLiteral("false"),
             cancelable() ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(int(eventPhase()));
}

} // namespace flumora
