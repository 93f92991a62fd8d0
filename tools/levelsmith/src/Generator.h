#pragma once
// Candidate levels: a random path from the source to the drain laid on a
// grid, decoys around it, then the solved board scrambled by random reverse
// moves; the solver then says what the shortest way back is.

#include "Board.h"
#include "Solver.h"

#include <optional>
#include <random>
#include <vector>

namespace levelsmith {

struct GenSpec {
    int rows = 4;
    int cols = 4;
    int minPath = 4;  // pipe cells the liquid passes (a crossing counts twice)
    int maxPath = 8;
    int crossings = 0;
    int portalPairs = 0;
    int gates = 0;       // gate pipes on the path
    int magic = 0;       // magic pipes on the path behind the first gate
    int magicDecoys = 0; // magic pipes off the path
    int frozen = 0;      // frozen pipes on the path
    int frozenDecoys = 0;
    int blockers = 0; // blocker decoys
    bool crossDecoys = true; // crosses among the decoys
    double rotate = 0.6; // chance that a path pipe turns
    double move = 0.3;   // chance that a path pipe moves (the rest are fixed)
    double decoyRotate = 0.5;
    double decoyMove = 0.3;
    int minPar = 2;
    int maxPar = 6;
    std::vector<Color> portalColors{Color::Blue, Color::Red, Color::Yellow};
    // At least this share of the shortest solution's moves are swaps.
    double minSwapShare = 0.0;
    // Keep the moves the gates add to the game's count within this share of par.
    double maxGateShare = 0.3;
};

struct Candidate {
    Board board;       // as the level starts
    Board solvedBoard; // the layout it was scrambled from
    SolveResult solution;
    int scrambleMoves = 0;
};

// Builds only the solved layout: path and decoys, nothing scrambled.
std::optional<Board> buildSolvedBoard(const GenSpec& spec, std::mt19937& rng);

// Scrambles a solved board with random reverse moves worth about `moves`
// forward moves, touching the path first.
// `swapShare` is the chance that a move is a swap when both kinds are possible.
Board scramble(const Board& solved, int moves, std::mt19937& rng, int* upperBound = nullptr, double swapShare = 0.5);

// Full candidates until one passes (shortest solution within par range,
// proven, not solved at the start), or none after `attempts`.
std::optional<Candidate> generate(const GenSpec& spec, std::mt19937& rng, int attempts = 200,
                                  const SolveOptions& options = {});

} // namespace levelsmith
