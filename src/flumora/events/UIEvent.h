#pragma once
#include "runtime/Event.h"
#include <QString>
#include <QVariantMap>
#include <optional>

namespace flumora {

// How screens, dialogs, views and controllers report a finished animation or the player's choice.
class UIEvent : public runtime::Event {
public:
    static inline const QString HIDE_COMPLETE = QStringLiteral("hideComplete");
    static inline const QString SHOW_COMPLETE = QStringLiteral("showComplete");
    static inline const QString BUTTON_SELECT = QStringLiteral("buttonSelect");
    static inline const QString SWAP_COMPLETE = QStringLiteral("uiSwapComplete");

    explicit UIEvent(QString type, bool bubbles = false, bool cancelable = false, QString action = {});

    // The id of the choice ("buttonSelect"); empty for the other types.
    QString action;
    // Extra values the sender sets after construction; none by default.
    std::optional<QVariantMap> params;

    // The copy carries the type, the flags and the action, but not the params.
    std::shared_ptr<runtime::Event> clone() const override;
    QString toString() const override;
};

} // namespace flumora
