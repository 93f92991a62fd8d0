#pragma once
#include "runtime/LifeToken.h"
#include <functional>
#include <memory>
#include <vector>

namespace flumora {

class LevelModel;
class Tile;
using TilePtr = std::shared_ptr<Tile>;

// The player's hands on a grid, shared by the level and the match controllers: clicks and drags
// become selections, quarter turns and swaps on the model's tiles. The owner is told when a swap's
// movement has ended and ends the move itself (endMove), since what a finished move means
// differs between the two controllers.
class PlayerMoves {
public:
    static constexpr double MOVE_SECONDS = 0.4;

    explicit PlayerMoves(std::shared_ptr<LevelModel> model);

    // A click: turns a rotatable tile, or selects, swaps with the selection, deselects or moves the
    // selection. Ignored while paused, while a swap or turn runs, and for a fixed tile.
    void onTileSelected(const TilePtr& tile);
    // A drag between two movable, non-rotatable tiles: clears the selection and swaps neighbours.
    void onTileSwapRequest(const TilePtr& from, const TilePtr& to);
    // Marks both tiles swapping, moves each to the other's place on screen and exchanges their grid
    // positions and cells at once; the end of the second movement calls onSwapMovementEnd.
    void swapTiles(const TilePtr& a, const TilePtr& b);
    // Deselects the selected tile and takes the accent off its movable neighbours.
    void clearSelection();
    // Clears the swapping marks and empties the model's swapping list.
    void endMove();
    // From now on a movement still under way ends nothing (the level is being torn down).
    void detach() { m_life.end(); }

    // The movable tiles up, down, left and right of the tile, in that order.
    std::vector<TilePtr> getSwapEligibleTiles(const TilePtr& tile) const;
    static std::vector<TilePtr> getSwapEligibleTiles(const LevelModel& grid, const TilePtr& tile);
    bool isSwapping(const Tile* tile) const;

    static void setCursorWaiting(bool waiting);

    // After a tile has been selected while none was.
    std::function<void()> onFirstSelection;
    // The end of a swap's movement.
    std::function<void()> onSwapMovementEnd;
    // The running move is a player's quarter turn (not a swap); endMove clears it.
    bool moveIsTurn = false;

private:
    void select(const TilePtr& tile, bool accentNeighbours);

    std::shared_ptr<LevelModel> m_model;
    // A swap's end is not reported once the moves are gone.
    runtime::LifeToken m_life;
};

} // namespace flumora
