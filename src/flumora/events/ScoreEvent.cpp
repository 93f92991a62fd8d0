/*
 * Builds, copies and prints the score event; the points live here and not in the base, so clone()
 * passes them on.
 */
#include "flumora/events/ScoreEvent.h"
#include <utility>

namespace flumora {

ScoreEvent::ScoreEvent(QString type, int pointsGained, bool bubbles, bool cancelable)
    : runtime::Event(std::move(type), bubbles, cancelable), pointsGained(pointsGained)
{
}

std::shared_ptr<runtime::Event> ScoreEvent::clone() const
{
    return std::make_shared<ScoreEvent>(type(), pointsGained, bubbles(), cancelable());
}

QString ScoreEvent::toString() const
{
    // The calls follow the marker order: type, points, the two flags together, then the phase.
    return QStringLiteral("[ScoreEvent type=\"%1\" pointsGained=%2 bubbles=%3 cancelable=%4 eventPhase=%5]")
        .arg(type())
        .arg(pointsGained)
        .arg(bubbles() ? QStringLiteral("true") : QStringLiteral("false"),
             cancelable() ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(int(eventPhase()));
}

} // namespace flumora
