/*
 * Builds, copies and prints the tile event, with the exit side held beside the base's type and
 * flags.
 */
#include "flumora/events/TileEvent.h"
#include <utility>

namespace flumora {

TileEvent::TileEvent(Side::Value exitSide, QString type, bool bubbles, bool cancelable)
    : runtime::Event(std::move(type), bubbles, cancelable), exitSide(exitSide)
{
}

std::shared_ptr<runtime::Event> TileEvent::clone() const
{
    // The side goes first here, as in the constructor, while the other event classes begin with
    // the type.
    return std::make_shared<TileEvent>(exitSide, type(), bubbles(), cancelable());
}

QString TileEvent::toString() const
{
    return QStringLiteral("[TileEvent type=\"%1\" exitSide=%2 bubbles=%3 cancelable=%4 eventPhase=%5]")
        .arg(type())
        .arg(exitSide)
        .arg(bubbles() ? QStringLiteral("true") : QStringLiteral("false"),
             cancelable() ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(int(eventPhase()));
}

} // namespace flumora
