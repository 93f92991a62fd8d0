#pragma once
// One player move: a quarter turn of a rotatable tile, or a swap of two
// neighbouring movable tiles. Cells are board indices (row * cols + col).

#include "Board.h"

#include <vector>

namespace levelsmith {

struct Move {
    enum class Type { Turn, Swap };
    Type type = Type::Turn;
    int a = -1;
    int b = -1; // swaps only

    static Move turn(int cell) { return {Type::Turn, cell, -1}; }
    static Move swap(int x, int y) { return {Type::Swap, x, y}; }
    bool operator==(const Move&) const = default;
};

// Applies a move as the game does before the flow starts. False (board
// untouched) for a move the game would refuse.
bool applyMove(Board& board, const Move& move);
bool applyMoves(Board& board, const std::vector<Move>& moves);

} // namespace levelsmith
