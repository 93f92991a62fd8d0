#pragma once
#include "flumora/display/entities/Side.h"
#include "runtime/Event.h"

namespace flumora {

// Sent by a tile to the controller that registered it. Unlike the other event classes the side
// comes before the type.
class TileEvent : public runtime::Event {
public:
    static inline const QString EXIT = QStringLiteral("exit");
    static inline const QString ROTATE_COMPLETE = QStringLiteral("rotatecomplete");
    // Listened for, never sent.
    static inline const QString DRAIN_REACHED = QStringLiteral("drainReached");

    TileEvent(Side::Value exitSide, QString type, bool bubbles = false, bool cancelable = false);

    // Tile events are never re-sent; the copy still keeps the side so that a re-dispatch cannot lose it.
    std::shared_ptr<runtime::Event> clone() const override;
    QString toString() const override;

    // The side the liquid leaves by; no meaning on "rotatecomplete".
    Side::Value exitSide;
};

} // namespace flumora
