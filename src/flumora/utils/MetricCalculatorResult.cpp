/*
 * Fills the score record, moving the trophy string in, and writes its fields out as one line.
 */
#include "flumora/utils/MetricCalculatorResult.h"
#include <utility>

namespace flumora {

MetricCalculatorResult::MetricCalculatorResult(QString trophyId, int score, int movesScore, int fillScore, int timeScore)
    : trophyId(std::move(trophyId)), score(score), movesScore(movesScore), fillScore(fillScore), timeScore(timeScore)
{
}

QString MetricCalculatorResult::toString() const
{
    // Each arg call fills the lowest marker left, so the calls must follow the numbering.
    return QStringLiteral("MetricCalculatorResult(trophyId=%1, score=%2, movesScore=%3, fillScore=%4, timeScore=%5)")
        .arg(trophyId)
        .arg(score)
        .arg(movesScore)
        .arg(fillScore)
        .arg(timeScore);
}

} // namespace flumora
