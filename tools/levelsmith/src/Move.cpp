/*
 * Plays moves on a board in place: a turn calls the tile's own turn, while a swap exchanges two
 * whole tiles.
 */
#include "Move.h"

#include <utility>

namespace levelsmith {

bool applyMove(Board& board, const Move& move)
{
    const int n = static_cast<int>(board.tiles.size());
    if (move.a < 0 || move.a >= n)
        return false;
    Tile& a = board.tiles[static_cast<std::size_t>(move.a)];
    if (move.type == Move::Type::Turn) {
        if (!a.canRotate)
            return false;
        a.turn(1);
        return true;
    }
    if (move.b < 0 || move.b >= n || !board.areNeighbours(move.a, move.b))
        return false;
    Tile& b = board.tiles[static_cast<std::size_t>(move.b)];
    if (!a.swappable() || !b.swappable())
        return false;
    std::swap(a, b);
    return true;
}

// Stops at the first refused move; the moves before it stay applied, so pass a copy if the
// starting board is still needed.
bool applyMoves(Board& board, const std::vector<Move>& moves)
{
    for (const Move& m : moves)
        if (!applyMove(board, m))
            return false;
    return true;
}

} // namespace levelsmith
