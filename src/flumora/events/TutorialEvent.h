#pragma once
#include "flumora/level/TutorialMsgDef.h"
#include "runtime/Event.h"
#include <QVariantList>
#include <optional>

namespace flumora {

// The steps of a level's tutorial, sent by the level controller.
class TutorialEvent : public runtime::Event {
public:
    static inline const QString TUTORIAL_START = QStringLiteral("tutorialStart");
    static inline const QString TUTORIAL_MESSAGE = QStringLiteral("tutorialMessage");
    static inline const QString TUTORIAL_END = QStringLiteral("tutorialEnd");
    // Declared for completeness; nothing sends it.
    static inline const QString SWAP_COMPLETE = QStringLiteral("swapComplete");

    explicit TutorialEvent(QString type, bool bubbles = false, bool cancelable = false);

    // Copies the type, the flags and the message.
    std::shared_ptr<runtime::Event> clone() const override;
    QString toString() const override;

    // The step to show, set after construction on "tutorialMessage".
    std::optional<TutorialMsgDef> tutorialMessage;
    // Declared with SWAP_COMPLETE; nothing sets it.
    QVariantList swappingTiles;
};

} // namespace flumora
