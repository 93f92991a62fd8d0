/*
 * Checks how a finished level is scored and how two results are ranked. calculateScore turns
 * moves, pipes and time into three part scores, their sum and a trophy; getBestMetric then picks
 * between two stored results by trophy first and score second, using the order that getTrophyIndex
 * gives. The tests are tables of worked values, so a changed weight or rounding shows up as a
 * named row.
 */
#include "flumora/utils/MetricCalculator.h"
#include <gtest/gtest.h>

using namespace flumora;

namespace {

QVariantMap metric(const QString& trophy, int score)
{
    // Begins with the calculator's own empty metric, so the map keeps its other entries and
    // differs only in the two values that decide the ranking.
    QVariantMap m = MetricCalculator::getEmptyMetric();
    m["trophy"] = trophy;
    m["score"] = score;
    return m;
}

} // namespace

// The medium rows fit straight lines, rounded down: moves score 200 x (4 x par - moves) / (3 x
// par), time score 400 x (15 x par - time) / (14 x par), neither below 0, and 100 per pipe. With 4
// moves on par 2 that is 200 x 4 / 6 = 133. Hard multiplies by 1.5 after the first rounding, so
// 133 becomes 199 and not 200.
TEST(MetricCalculator, CalculateScore)
{
    struct Case {
        const char* name;
        int moves, pipes, time, parMoves, parTime;
        bool hard;
        int movesScore, timeScore, fillScore;
        const char* trophy;
    };
    const Case cases[] = {
        // The worked values: par 2 moves, par 1817 ms, 5 pipes.
        {"perfect, medium", 2, 5, 1817, 2, 1817, false, 200, 400, 500, "GoldTrophy"},
        {"perfect, hard", 2, 5, 1817, 2, 1817, true, 300, 600, 750, "PlatinumTrophy"},
        {"4 moves in 10 s, medium", 4, 5, 10000, 2, 1817, false, 133, 271, 500, "SilverTrophy"},
        {"4 moves in 10 s, hard", 4, 5, 10000, 2, 1817, true, 199, 406, 750, "SilverTrophy"},
        {"8 moves in 40 s", 8, 5, 40000, 2, 1817, false, 0, 0, 500, "NoTrophy"},
        // Below par: ratios above 1, the rating stops at 1.
        {"one move on par 2", 1, 5, 1817, 2, 1817, false, 233, 400, 500, "GoldTrophy"},
        {"quicker than par", 2, 0, 0, 2, 1000, true, 300, 642, 0, "PlatinumTrophy"},
        // Above par: the ratios reach 0 at four times the moves and fifteen times the time.
        {"moves ratio 0 at 4 x par", 12, 1, 3000, 3, 3000, false, 0, 400, 100, "SilverTrophy"},
        {"time ratio 0 at 15 x par", 3, 1, 45000, 3, 3000, false, 200, 0, 100, "NoTrophy"},
        {"far above par is never negative", 1000, 2, 9000000, 3, 3000, false, 0, 0, 200, "NoTrophy"},
        // parMoves 0 counts as par 1.
        {"par moves 0, one move", 1, 1, 1000, 0, 1000, false, 200, 400, 100, "GoldTrophy"},
        {"par moves 0, four moves", 4, 1, 1000, 0, 1000, false, 0, 400, 100, "SilverTrophy"},
        // Par time 0: any positive time scores no time; a time of 0 has no position at all.
        {"par time 0, time 5", 2, 1, 5, 2, 0, false, 200, 0, 100, "NoTrophy"},
        {"par time 0, time 0", 2, 1, 0, 2, 0, true, 300, 0, 150, "NoTrophy"},
        {"par time 0, time 0, moves below par", 1, 1, 0, 5, 0, false, 253, 0, 100, "NoTrophy"},
    };
    for (const Case& c : cases) {
        const MetricCalculatorResult r =
            MetricCalculator::calculateScore(c.moves, c.pipes, c.time, c.parMoves, 99, c.parTime, c.hard);
        // Mind the order: the result takes moves, fill, time, while the table lists moves, time,
        // fill.
        EXPECT_EQ(r, MetricCalculatorResult(c.trophy, c.movesScore + c.timeScore + c.fillScore, c.movesScore,
                                            c.fillScore, c.timeScore))
            << c.name << ": " << r.toString().toStdString();
    }
}

TEST(MetricCalculator, PlatinumIsTheDefault)
{
    // Leaves out the last argument. These are the values of the perfect rows, where medium gives
    // gold and hard gives platinum, so the default must be hard.
    EXPECT_EQ(MetricCalculator::calculateScore(2, 5, 1817, 2, 0, 1817).trophyId, "PlatinumTrophy");
}

TEST(MetricCalculator, ResultTextForm)
{
    EXPECT_EQ(MetricCalculatorResult("GoldTrophy", 1100, 200, 500, 400).toString(),
              "MetricCalculatorResult(trophyId=GoldTrophy, score=1100, movesScore=200, fillScore=500, timeScore=400)");
}

// An unknown trophy has index -1, one below NoTrophy at 0, so its 9000 points lose to a score of
// 0.
TEST(MetricCalculator, GetBestMetric)
{
    struct Case {
        const char* name;
        QVariantMap first, second;
        bool secondWins;
    };
    const Case cases[] = {
        {"higher trophy wins over a higher score", metric("SilverTrophy", 100), metric("BronzeTrophy", 5000), false},
        {"higher trophy second", metric("BronzeTrophy", 5000), metric("GoldTrophy", 10), true},
        {"same trophy, second strictly higher", metric("GoldTrophy", 900), metric("GoldTrophy", 901), true},
        {"same trophy and score: the first", metric("GoldTrophy", 900), metric("GoldTrophy", 900), false},
        {"same trophy, first higher", metric("NoTrophy", 300), metric("NoTrophy", 200), false},
        {"an unknown trophy ranks below NoTrophy", metric("Teacup", 9000), metric("NoTrophy", 0), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MetricCalculator::getBestMetric(c.first, c.second), c.secondWins ? c.second : c.first) << c.name;
}

// Ids must match in full and in case: a lower-case first letter or a longer name gives -1.
TEST(MetricCalculator, GetTrophyIndex)
{
    const std::pair<const char*, int> cases[] = {{"NoTrophy", 0},     {"BronzeTrophy", 1},   {"SilverTrophy", 2},
                                                 {"GoldTrophy", 3},   {"PlatinumTrophy", 4}, {"goldTrophy", -1},
                                                 {"", -1},            {"GoldTrophyBitmap", -1}};
    for (const auto& [id, index] : cases)
        EXPECT_EQ(MetricCalculator::getTrophyIndex(id), index) << id;
}
