/*
 * Builds, copies and prints the play event, passing type and flags to the runtime base and keeping
 * the level's figures itself. A field added to the constructor must also be added to clone(), in
 * the same position.
 */
#include "flumora/events/GameEvent.h"
#include <utility>

namespace flumora {

GameEvent::GameEvent(QString type, std::optional<MetricCalculatorResult> scoreResult, QString trophyId, int levelMoves,
                     int timeUsed, int pipesFilled, bool bubbles, bool cancelable)
    : runtime::Event(std::move(type), bubbles, cancelable), scoreResult(std::move(scoreResult)),
      trophyId(std::move(trophyId)), levelMoves(levelMoves), timeUsed(timeUsed), pipesFilled(pipesFilled)
{
}

std::shared_ptr<runtime::Event> GameEvent::clone() const
{
    return std::make_shared<GameEvent>(type(), scoreResult, trophyId, levelMoves, timeUsed, pipesFilled, bubbles(),
                                       cancelable());
}

QString GameEvent::toString() const
{
    // Each arg() call fills the lowest markers still left, so the calls must follow the order of
    // the text; a missing score result prints as null.
    return QStringLiteral("[GameEvent type=\"%1\" scoreResult=%2 trophyId=\"%3\" levelMoves=%4 timeUsed=%5 "
                          "pipesFilled=%6 bubbles=%7 cancelable=%8 eventPhase=%9]")
        .arg(type(), scoreResult ? scoreResult->toString() : QStringLiteral("null"), trophyId)
        .arg(levelMoves)
        .arg(timeUsed)
        .arg(pipesFilled)
        .arg(bubbles() ? QStringLiteral("true") : QStringLiteral("false"),
             cancelable() ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(int(eventPhase()));
}

} // namespace flumora
