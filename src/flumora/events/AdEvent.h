#pragma once
#include "runtime/Event.h"
#include <QString>

namespace flumora {

// Orders for the banner-ad driver. They bubble by default, so any screen on the stage can send
// one and the driver, listening on the stage, hears it.
class AdEvent : public runtime::Event {
public:
    static inline const QString SHOW_AD = QStringLiteral("showAd");
    static inline const QString HIDE_AD = QStringLiteral("hideAd");
    static inline const QString REFRESH_AD = QStringLiteral("refreshAd");

    explicit AdEvent(QString type, bool bubbles = true, bool cancelable = false);

    std::shared_ptr<runtime::Event> clone() const override;
    QString toString() const override;
};

} // namespace flumora
