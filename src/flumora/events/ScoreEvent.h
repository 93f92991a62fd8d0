/*
 * Declares the event that carries points or reports a move.
 */
#pragma once
#include "runtime/Event.h"

namespace flumora {

// Points gained and moves made.
class ScoreEvent : public runtime::Event {
public:
    static inline const QString GAIN_SCORE = QStringLiteral("gainScore");
    static inline const QString MAKE_MOVE = QStringLiteral("makeMove");

    explicit ScoreEvent(QString type, int pointsGained = 0, bool bubbles = false, bool cancelable = false);

    std::shared_ptr<runtime::Event> clone() const override;
    QString toString() const override;

    // Left at 0 when GridControl::countMove sends "makeMove"; LevelController::enterTile sends 100
    // with "gainScore".
    int pointsGained;
};

} // namespace flumora
