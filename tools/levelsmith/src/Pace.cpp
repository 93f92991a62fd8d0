/*
 * Models a race between a player working through a move list and liquid running along a flow.
 * arrivalTimes turns the flow into entry times, orderForRace sorts the moves by where the liquid
 * meets them, and raceMargin compares the two clocks move by move. tuneRace repeats that
 * comparison over a grid of speeds and delays and keeps the best-scoring pair. The flow must
 * belong to the same board as the moves, because its cells index the board's tiles directly.
 */
#include "Pace.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace levelsmith {

namespace {
constexpr double kFps = 30.0;
constexpr double kPortalCountdown = 5.0;
constexpr double kSwallowFrames = 26.0; // the drain-like clip of an entry portal
constexpr double kOrdinaryPace = 1.6;   // an ordinary player, against the good pace
} // namespace

int parTimeMs(const Board& board, const std::vector<Move>& moves, const PaceModel& pace)
{
    double t = pace.scan(board) + pace.fastForward;
    for (const Move& m : moves)
        t += pace.moveTime(board, m);
    // Rounds up in tenths of a second, then scales to milliseconds: 12.34 s becomes 124 tenths, so
    // 12400.
    return static_cast<int>(std::ceil(t * 10.0)) * 100;
}

std::vector<double> arrivalTimes(const Board& board, const FlowResult& flow, double liquidSpeed)
{
    // At speed 10 this is 0.005, so a normal piece's 0.9 takes 180 frames, or 6 s.
    const double perFrame = liquidSpeed * 0.5 / 1000.0; // fill gained per frame by a normal piece
    std::vector<double> at;
    double t = 0;
    for (std::size_t i = 0; i < flow.steps.size(); ++i) {
        // Stored before this step's own time is added, so each entry is the moment of entering,
        // and the last step's duration appears nowhere.
        at.push_back(t);
        const FlowStep& s = flow.steps[i];
        const Tile& tile = board.tiles[static_cast<std::size_t>(s.cell)];
        double frames = 0;
        if (tile.kind == Kind::Portal && s.entry == Center) {
            // A portal entered at its centre waits out the countdown before it fills: at speed 10,
            // 150 + 100 frames.
            frames = kPortalCountdown * kFps + 0.5 / perFrame;
        } else if (tile.kind == Kind::Portal || tile.kind == Kind::Drain) {
            frames = 0.6 / perFrame + kSwallowFrames;
        } else if (s.entry == Center) {
            frames = 0.4 / perFrame; // the source, from its centre
        } else if (tile.kind == Kind::FrozenPipe) {
            // A frozen pipe fills at an eighth of the rate, so it takes eight times as long as a
            // normal piece: 48 s at speed 10.
            frames = 0.9 / (perFrame / 8.0);
        } else {
            frames = 0.9 / perFrame;
        }
        t += frames / kFps;
    }
    return at;
}

std::vector<Move> orderForRace(const Board& board, const std::vector<Move>& moves, const FlowResult& flow)
{
    // INT_MAX marks a cell the liquid never enters. The min below keeps the first visit when the
    // flow crosses a cell twice, since that is when the tile must be right.
    std::vector<int> firstStep(board.tiles.size(), INT_MAX);
    for (std::size_t i = 0; i < flow.steps.size(); ++i) {
        int& f = firstStep[static_cast<std::size_t>(flow.steps[i].cell)];
        f = std::min(f, static_cast<int>(i));
    }
    auto own = [&](const Move& m) {
        int k = firstStep[static_cast<std::size_t>(m.a)];
        if (m.type == Move::Type::Swap)
            k = std::min(k, firstStep[static_cast<std::size_t>(m.b)]);
        return k;
    };
    std::vector<Move> swaps;
    std::vector<std::pair<int, Move>> turns;
    for (const Move& m : moves) {
        if (m.type == Move::Type::Swap)
            swaps.push_back(m);
        else
            turns.push_back({own(m), m});
    }
    // A swap off the path prepares a later one: it is due when that one is.
    std::vector<int> swapKey(swaps.size(), INT_MAX);
    // Walking backwards gives each swap the smallest key of itself and the swaps after it. Own
    // keys of INT_MAX, 4 and 2 all become 2, so keys never fall along the list and the merge below
    // can keep the swaps in their given order.
    for (std::size_t i = swaps.size(); i-- > 0;) {
        swapKey[i] = own(swaps[i]);
        if (i + 1 < swaps.size())
            swapKey[i] = std::min(swapKey[i], swapKey[i + 1]);
    }
    std::stable_sort(turns.begin(), turns.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<Move> out;
    std::size_t si = 0, ti = 0;
    while (si < swaps.size() || ti < turns.size()) {
        // On a tie the swap goes first.
        if (ti >= turns.size() || (si < swaps.size() && swapKey[si] <= turns[ti].first))
            out.push_back(swaps[si++]);
        else
            out.push_back(turns[ti++].second);
    }
    return out;
}

double raceMargin(const Board& board, const std::vector<Move>& moves, const FlowResult& flow, double liquidSpeed,
                  double countdown, double paceFactor, const PaceModel& pace)
{
    std::vector<double> at = arrivalTimes(board, flow, liquidSpeed);
    std::vector<int> firstStep(board.tiles.size(), INT_MAX);
    for (std::size_t i = 0; i < flow.steps.size(); ++i) {
        int& f = firstStep[static_cast<std::size_t>(flow.steps[i].cell)];
        f = std::min(f, static_cast<int>(i));
    }
    std::vector<Move> order = orderForRace(board, moves, flow);
    // Deadlines: the liquid entering the tile a move fixes; a swap's when the
    // first of its cells (or of the later swaps it prepares) is entered.
    std::vector<double> deadline(order.size(), 1e9);
    // Carries the earliest swap deadline backwards, so a preparing swap inherits the deadline of a
    // later one; turns neither use nor change it.
    double due = 1e9;
    for (std::size_t i = order.size(); i-- > 0;) {
        const Move& m = order[i];
        int k = firstStep[static_cast<std::size_t>(m.a)];
        if (m.type == Move::Type::Swap)
            k = std::min(k, firstStep[static_cast<std::size_t>(m.b)]);
        double d = k == INT_MAX ? 1e9 : countdown + at[static_cast<std::size_t>(k)];
        if (m.type == Move::Type::Swap)
            due = std::min(due, d);
        deadline[i] = m.type == Move::Type::Swap ? due : d;
    }
    double t = pace.scan(board) * paceFactor;
    double margin = 1e9;
    for (std::size_t i = 0; i < order.size(); ++i) {
        t += pace.moveTime(board, order[i]) * paceFactor;
        // Time accumulates over the whole list, so a slow early move eats into each later margin.
        // Finishing moves at 3 s and 5 s against deadlines of 6 s and 7 s gives margins of 3 and
        // 2, and 2 is returned.
        margin = std::min(margin, deadline[i] - t);
    }
    return margin;
}

RaceTuning tuneRace(const Board& board, const std::vector<Move>& moves, const FlowResult& flow, double hardTarget,
                    double preferredSpeed, int minDelay, const PaceModel& pace)
{
    static const double speeds[] = {6, 8, 10, 12, 14, 16, 18, 20, 22, 25, 28, 32, 36, 40, 45, 50};
    RaceTuning best;
    double bestScore = 1e18;
    for (double speed : speeds) {
        for (int delay = minDelay; delay <= 30; ++delay) {
            // A delay of 4 gives the ordinary player 12 s of countdown at 1.6 times the solving
            // time, and the good player 4 s at the plain pace.
            double medium = raceMargin(board, moves, flow, speed, 3.0 * delay, kOrdinaryPace, pace);
            double hard = raceMargin(board, moves, flow, speed, delay, 1.0, pace);
            if (medium < 1.0 || hard < 0.5)
                continue;
            // Missing the target by 1 s costs as much as being about 6.7 speed units off the
            // preference. The strict comparison below lets the earlier candidate win a tie: the
            // slower speed, then the shorter delay.
            double score = std::fabs(hard - hardTarget) + 0.15 * std::fabs(speed - preferredSpeed);
            if (score < bestScore) {
                bestScore = score;
                best = {delay, speed, medium, hard};
            }
        }
    }
    // The untouched starting score means no pair passed both limits. The margins filled in here
    // can be below those limits or negative, so callers should look at them before relying on the
    // tuning.
    if (bestScore == 1e18) {
        // Nothing fits (a long solution on a short path): the slowest, longest start.
        best.liquidSpeed = speeds[0];
        best.startDelay = 30;
        best.mediumMargin = raceMargin(board, moves, flow, best.liquidSpeed, 90.0, kOrdinaryPace, pace);
        best.hardMargin = raceMargin(board, moves, flow, best.liquidSpeed, 30.0, 1.0, pace);
    }
    return best;
}

} // namespace levelsmith
