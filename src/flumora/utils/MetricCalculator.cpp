#include "flumora/utils/MetricCalculator.h"
#include "flumora/utils/Numbers.h"
#include <algorithm>
#include <cmath>

namespace flumora {

namespace {

// Position of v in the range low..high; infinite or undefined when the range is empty.
double position(double low, double high, double v)
{
    return (v - low) / (high - low);
}

} // namespace

const QStringList& MetricCalculator::trophyIds()
{
    static const QStringList ids{NO_TROPHY, BRONZE_TROPHY, SILVER_TROPHY, GOLD_TROPHY, PLATINUM_TROPHY};
    return ids;
}

MetricCalculatorResult MetricCalculator::calculateScore(int moves, int pipes, int timeUsed, int parMoves,
                                                        int /*parPipes*/, int parTime, bool canEarnPlatinum)
{
    const double pm = parMoves == 0 ? 1.0 : double(parMoves);
    const double movesRatio = std::max(0.0, 1.0 - position(pm, 4.0 * pm, double(moves)));
    int movesScore = Numbers::floorToInt(movesRatio * 200.0);

    // With a par time of 0 the range is empty: a positive time lies infinitely far above it (ratio 0),
    // while a time of 0 (or below) has no position at all. That case scores no time and no trophy.
    const double timePos = position(double(parTime), 15.0 * double(parTime), double(timeUsed));
    const bool timeDefined = !std::isnan(timePos) && timePos != -INFINITY;
    const double timeRatio = timeDefined ? std::max(0.0, 1.0 - timePos) : 0.0;
    int timeScore = Numbers::floorToInt(timeRatio * 400.0);

    int fillScore = Numbers::floorToInt(double(pipes) * 100.0);

    if (canEarnPlatinum) {
        fillScore = Numbers::floorToInt(fillScore * 1.5);
        timeScore = Numbers::floorToInt(timeScore * 1.5);
        movesScore = Numbers::floorToInt(movesScore * 1.5);
    }

    // The weights are deliberately not 2/3 and 1/3: a perfect level rates 0.99999.
    const double rating = std::clamp(timeRatio * 0.66666 + movesRatio * 0.33333, 0.0, 1.0);
    const int score = Numbers::floorToInt(double(movesScore) + double(timeScore) + double(fillScore));

    QString trophy = NO_TROPHY;
    if (timeDefined) {
        if (rating >= PLATINUM_RATING)
            trophy = canEarnPlatinum ? PLATINUM_TROPHY : GOLD_TROPHY;
        else if (rating >= GOLD_RATING)
            trophy = GOLD_TROPHY;
        else if (rating >= SILVER_RATING)
            trophy = SILVER_TROPHY;
        else if (rating >= BRONZE_RATING)
            trophy = BRONZE_TROPHY;
    }
    return MetricCalculatorResult(trophy, score, movesScore, fillScore, timeScore);
}

bool MetricCalculator::isSecondBetter(const QVariantMap& first, const QVariantMap& second)
{
    const int firstRank = getTrophyIndex(first.value(QStringLiteral("trophy")).toString());
    const int secondRank = getTrophyIndex(second.value(QStringLiteral("trophy")).toString());
    if (firstRank != secondRank)
        return secondRank > firstRank;
    return second.value(QStringLiteral("score")).toDouble() > first.value(QStringLiteral("score")).toDouble();
}

QVariantMap MetricCalculator::getBestMetric(const QVariantMap& first, const QVariantMap& second)
{
    return isSecondBetter(first, second) ? second : first;
}

int MetricCalculator::getTrophyIndex(const QString& trophyId)
{
    return int(trophyIds().indexOf(trophyId));
}

QVariantMap MetricCalculator::getEmptyMetric()
{
    return QVariantMap{{QStringLiteral("score"), 0},
                       {QStringLiteral("moves"), 0},
                       {QStringLiteral("time"), 0},
                       {QStringLiteral("trophy"), NO_TROPHY},
                       {QStringLiteral("pipes"), 0}};
}

} // namespace flumora
