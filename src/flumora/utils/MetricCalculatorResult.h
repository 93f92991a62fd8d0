#pragma once
#include <QString>

namespace flumora {

// One scored level result, from the level controller to the shell and the summary screen.
class MetricCalculatorResult {
public:
    MetricCalculatorResult(QString trophyId = QStringLiteral("NoTrophy"), int score = 0, int movesScore = 0,
                           int fillScore = 0, int timeScore = 0);

    // "MetricCalculatorResult(trophyId=GoldTrophy, score=1100, movesScore=200, fillScore=500, timeScore=400)"
    QString toString() const;
    bool operator==(const MetricCalculatorResult&) const = default;

    QString trophyId;
    int score;
    int movesScore;
    int fillScore;
    int timeScore;
};

} // namespace flumora
