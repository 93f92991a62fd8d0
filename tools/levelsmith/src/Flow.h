#pragma once
// The liquid's walk over a board: from the source's centre, tile by tile,
// through portals, with every gate turning the empty magic pipes as the liquid
// enters it, until it reaches the drain or leaks. Also the silent path walk
// the game runs after every move (no gates, nothing filled).

#include "Board.h"

#include <vector>

namespace levelsmith {

enum class FlowOutcome {
    Drain,     // the drain's fill completed: the level is won
    Leak,      // out of the grid, or into a closed port
    Loop,      // the walk came back to a tile through the same side
    NoSource,  // the board has no source
    NoPartner, // a portal without a partner
};

struct FlowStep {
    int cell = -1;
    int entry = Center;
    int exit = Up;
};

struct FlowResult {
    FlowOutcome outcome = FlowOutcome::Leak;
    std::vector<FlowStep> steps; // every accepted fill, in order (source first)
    int leakCell = -1;           // the tile the liquid left when it leaked
    int leakSide = -1;           // the side it left by
    int refusedCell = -1;        // the tile that refused it, -1 when it left the grid
    int gateTurns = 0;           // quarter turns the gates gave to magic pipes (the game counts each as a move)

    bool won() const { return outcome == FlowOutcome::Drain; }
    // Fills that complete on the way, as the game counts them (parPipes).
    int pipes() const { return static_cast<int>(steps.size()); }
};

// Runs the flow on a copy of the board; `finalBoard`, when given, receives the
// board as the liquid left it (magic pipes turned).
FlowResult simulateFlow(const Board& board, Board* finalBoard = nullptr);

// The path walk after a move: true when it reaches the drain.
struct PathWalk {
    bool complete = false;
    std::vector<FlowStep> steps;
};
PathWalk walkPath(const Board& board);

} // namespace levelsmith
