#pragma once
#include "flumora/display/entities/Side.h"
#include "runtime/Event.h"

namespace flumora {

// Sent by a piece to its tile when its liquid has reached the end of its run.
class FillEvent : public runtime::Event {
public:
    static inline const QString FILL_COMPLETE = QStringLiteral("fillComplete");

    explicit FillEvent(QString type, Side::Value nextSide = Side::CENTER, bool bubbles = false, bool cancelable = false);

    std::shared_ptr<runtime::Event> clone() const override;
    QString toString() const override;

    // CENTER unless the sender says otherwise.
    Side::Value nextSide;
};

} // namespace flumora
