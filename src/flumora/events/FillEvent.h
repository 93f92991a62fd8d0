#pragma once
#include "runtime/Event.h"

namespace flumora {

// Sent by a piece to its tile when its liquid has reached the end of its run.
class FillEvent : public runtime::Event {
public:
    static inline const QString FILL_COMPLETE = QStringLiteral("fillComplete");

    explicit FillEvent(QString type, unsigned nextSide = 4, bool bubbles = false, bool cancelable = false);

    std::shared_ptr<runtime::Event> clone() const override;
    QString toString() const override;

    // A Side value; CENTER unless the sender says otherwise.
    unsigned nextSide;
};

} // namespace flumora
