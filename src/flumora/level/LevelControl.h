#pragma once
#include <memory>

namespace flumora {

class Tile;

// How a play view sees the controller of its level.
class LevelControl {
public:
    virtual ~LevelControl() = default;
    // Called for every tile each time the view draws the grid; the controller starts listening to
    // the tile's events (once, however often the tile is registered).
    virtual void registerTile(const std::shared_ptr<Tile>& tile) = 0;
    // Stops listening to the tiles, shuts each tile down and empties its cell, and stops the
    // controller's one-second timer.
    virtual void shutdown() = 0;
};

} // namespace flumora
