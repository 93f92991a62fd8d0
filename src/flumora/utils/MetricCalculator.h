#pragma once
#include "flumora/utils/MetricCalculatorResult.h"
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace flumora {

// Level scoring, trophy thresholds, and which of two results of one level is kept.
// A metric record is a QVariantMap {score, moves, time (ms), trophy, pipes}.
class MetricCalculator {
public:
    static inline const QString NO_TROPHY = QStringLiteral("NoTrophy");
    static inline const QString BRONZE_TROPHY = QStringLiteral("BronzeTrophy");
    static inline const QString SILVER_TROPHY = QStringLiteral("SilverTrophy");
    static inline const QString GOLD_TROPHY = QStringLiteral("GoldTrophy");
    static inline const QString PLATINUM_TROPHY = QStringLiteral("PlatinumTrophy");
    // In rank order: the index is the trophy's rank.
    static const QStringList& trophyIds();

    // Minimum overall rating of bronze, silver, gold and platinum.
    static constexpr double BRONZE_RATING = 0.4;
    static constexpr double SILVER_RATING = 0.6;
    static constexpr double GOLD_RATING = 0.85;
    static constexpr double PLATINUM_RATING = 0.95;

    // parPipes is accepted and takes no part. canEarnPlatinum is true on the hard difficulty.
    static MetricCalculatorResult calculateScore(int moves, int pipes, int timeUsed, int parMoves, int parPipes,
                                                 int parTime, bool canEarnPlatinum = true);
    // The record to keep: the higher trophy rank, or on equal ranks the second only if its score is higher.
    static QVariantMap getBestMetric(const QVariantMap& first, const QVariantMap& second);
    // Whether getBestMetric(first, second) keeps the second record.
    static bool isSecondBetter(const QVariantMap& first, const QVariantMap& second);
    // 0 to 4, or -1 for any other string.
    static int getTrophyIndex(const QString& trophyId);
    // {score 0, moves 0, time 0, trophy "NoTrophy", pipes 0}
    static QVariantMap getEmptyMetric();
};

} // namespace flumora
