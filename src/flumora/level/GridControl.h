#pragma once
#include "runtime/EventDispatcher.h"
#include "runtime/Subscription.h"
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace flumora {

class LevelModel;
class PlayClock;
class Tile;
class TileEvent;
using TilePtr = std::shared_ptr<Tile>;

// What the level and the match controllers do alike with the grid they play: listen to each tile
// once, however often the view registers it; pause and resume the level (the model's flag, the
// play clock, every tile, then "gamePause" or "gameUnpause" from the controller); count a move
// that has ended; and at the end stop listening, shut every tile down and empty its cell.
class GridControl {
public:
    // The tile events the controller hears, by type.
    using TileListeners = std::vector<std::pair<QString, std::function<void(TileEvent&)>>>;

    GridControl(std::shared_ptr<LevelModel> model, PlayClock& clock, runtime::EventDispatcher& controller,
                TileListeners listeners);
    GridControl(const GridControl&) = delete;
    GridControl& operator=(const GridControl&) = delete;

    // A tile that has gone may be followed by another at the same address: that one is new.
    void registerTile(const TilePtr& tile);

    // Both do nothing and return false when the level already is paused, or is not. `alsoHold`
    // and `alsoRelease` run between the clock and the tiles, for what else the owner holds.
    bool pause(const std::function<void()>& alsoHold = {});
    bool unpause(const std::function<void()>& alsoRelease = {});

    // A move has ended: one more on the model's count, then "makeMove" and "uiSwapComplete" from
    // the controller.
    void countMove();

    // Stops listening to every tile, shuts down and empties the cells of the grid.
    void shutdown();

private:
    struct Registration {
        std::weak_ptr<Tile> tile;
        runtime::Subscriptions listening;
    };
    void send(const QString& type);

    std::shared_ptr<LevelModel> m_model;
    PlayClock& m_clock;
    runtime::EventDispatcher& m_controller;
    TileListeners m_listeners;
    std::map<const Tile*, Registration> m_registered;
};

} // namespace flumora
