#pragma once
#include "flumora/utils/MetricCalculatorResult.h"
#include "runtime/Event.h"
#include <optional>

namespace flumora {

// Play events of a level, sent by the level and match controllers.
class GameEvent : public runtime::Event {
public:
    static inline const QString LEVEL_FAIL = QStringLiteral("levelFail");
    static inline const QString LEVEL_WIN = QStringLiteral("levelWin");
    static inline const QString GAME_PAUSE = QStringLiteral("gamePause");
    static inline const QString GAME_UNPAUSE = QStringLiteral("gameUnpause");
    static inline const QString SECOND_TICK = QStringLiteral("secondTick");
    static inline const QString PATH_COMPLETE = QStringLiteral("pathComplete");
    static inline const QString PATH_INCOMPLETE = QStringLiteral("pathIncomplete");
    static inline const QString PLAY_START = QStringLiteral("playStart");

    explicit GameEvent(QString type, std::optional<MetricCalculatorResult> scoreResult = std::nullopt,
                       QString trophyId = QStringLiteral("NoTrophy"), int levelMoves = 0, int timeUsed = 0,
                       int pipesFilled = 0, bool bubbles = false, bool cancelable = false);

    // Copies everything but timeElapsed, which the sender sets on each tick.
    std::shared_ptr<runtime::Event> clone() const override;
    QString toString() const override;

    // The scored result of a won campaign level; none otherwise.
    std::optional<MetricCalculatorResult> scoreResult;
    QString trophyId;
    int levelMoves;
    int timeUsed;
    int pipesFilled;
    // Milliseconds of play so far, set on "secondTick" after construction.
    int timeElapsed = 0;
};

} // namespace flumora
