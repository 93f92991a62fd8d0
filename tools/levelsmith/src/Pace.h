#pragma once
// Time on a board: how long a good player takes to solve it (the par time),
// how long the liquid takes to reach each tile, and the start delay and
// liquid speed that make the race fair on medium and tense on hard.
//
// The game's clock runs from the start of play to the drain or to the
// fast-forward, and a good player fast-forwards as soon as the path is
// complete, so the par time is the player's solving time; the liquid decides
// whether the player can keep ahead of it.

#include "Board.h"
#include "Flow.h"
#include "Move.h"

#include <vector>

namespace levelsmith {

struct PaceModel {
    double scanBase = 1.0;       // seconds to take in the board before the first move
    double scanPerCell = 0.06;
    double thinkBase = 0.6;      // seconds of thought before each move
    double thinkPerCell = 0.035; // bigger boards take longer to read
    double turnTime = 0.5;       // a touch and the 0.4 s turn
    double swapTime = 0.9;       // a drag or two touches and the 0.4 s swap
    double fastForward = 0.8;    // seeing the path complete and pressing the button

    double scan(const Board& b) const { return scanBase + scanPerCell * b.rows * b.cols; }
    double think(const Board& b) const { return thinkBase + thinkPerCell * b.rows * b.cols; }
    double moveTime(const Board& b, const Move& m) const
    {
        return think(b) + (m.type == Move::Type::Turn ? turnTime : swapTime);
    }
};

// Par time in milliseconds, to the next 100 ms.
int parTimeMs(const Board& board, const std::vector<Move>& moves, const PaceModel& pace = {});

// Seconds from the start of the liquid's fill at the source until the liquid
// enters each step of the flow (the first entry is 0), at the tiles' speed
// (half the level's speed, as the game runs every difficulty), portal
// countdowns included.
std::vector<double> arrivalTimes(const Board& board, const FlowResult& flow, double liquidSpeed);

// The solution's moves put in the order a player fixes the path: by where
// the liquid meets them, swaps keeping their own order.
std::vector<Move> orderForRace(const Board& board, const std::vector<Move>& moves, const FlowResult& flow);

// How much time is to spare at the tightest move, for a player at `paceFactor`
// times the good pace, with `countdown` seconds before the liquid starts.
// Negative: the liquid gets there first.
double raceMargin(const Board& board, const std::vector<Move>& moves, const FlowResult& flow, double liquidSpeed,
                  double countdown, double paceFactor, const PaceModel& pace = {});

struct RaceTuning {
    int startDelay = 0;
    double liquidSpeed = 10;
    double mediumMargin = 0; // an ordinary player (1.6 times the good pace), countdown 3 x delay
    double hardMargin = 0;   // a good player, countdown 1 x delay
};

// Picks the start delay and speed: on medium an ordinary player keeps at
// least 1 s ahead; on hard a good player gets through with a margin near
// `hardTarget` seconds (small for a tense race) and at least 0.5 s.
RaceTuning tuneRace(const Board& board, const std::vector<Move>& moves, const FlowResult& flow, double hardTarget,
                    double preferredSpeed, int minDelay = 0, const PaceModel& pace = {});

} // namespace levelsmith
