#pragma once
// Shortest solutions: the fewest turns and swaps after which the flow reaches
// the drain.
//
// Turns and swaps act on different tiles (a movable tile that can turn is
// turned, never swapped), so the search splits in two: a breadth-first search
// over the arrangements of the swappable tiles, and for each arrangement a
// depth-first search along the flow that picks the cheapest turn of every
// rotatable tile the liquid meets. Both prune with relaxed lower bounds (any
// orientation of a rotatable or magic tile, the nearest fitting tile for a
// swappable cell), so what they return is a proven minimum unless a limit
// stopped them.

#include "Board.h"
#include "Flow.h"
#include "Move.h"

#include <cstddef>
#include <string>
#include <vector>

namespace levelsmith {

struct SolveOptions {
    int maxLength = 40;                     // longest solution looked for
    std::size_t maxStates = 1'500'000;      // arrangements kept by the swap search
    long long maxTurnNodes = 40'000'000;    // flow steps tried by all turn searches together
};

struct SolveResult {
    enum class Status { Solved, AlreadySolved, NotFound, Invalid };
    Status status = Status::NotFound;
    bool proven = false;     // no shorter solution exists
    std::vector<Move> moves; // swaps first, then turns in flow order
    FlowResult flow;         // the winning flow after the moves
    std::size_t states = 0;  // arrangements examined
    long long turnNodes = 0;
    std::string note;

    int length() const { return static_cast<int>(moves.size()); }
};

SolveResult solve(const Board& board, const SolveOptions& options = {});

// The cheapest turns alone (no swaps) that make the flow win, or -1; exposed
// for tests and the generator.
int cheapestTurns(const Board& board, int budget, std::vector<Move>* turns = nullptr);

} // namespace levelsmith
