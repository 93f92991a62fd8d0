/*
 * Ties a controller to the tiles of its grid. Registration subscribes the handlers to a tile and
 * files the subscriptions under its address; pausing and resuming flip the model's flag, which
 * also turns away a repeated call; shutdown undoes the registrations. The clock and the controller
 * are held by reference, so both must outlive this object.
 */
#include "flumora/level/GridControl.h"
#include "flumora/display/entities/Tile.h"
#include "flumora/events/GameEvent.h"
#include "flumora/events/ScoreEvent.h"
#include "flumora/events/TileEvent.h"
#include "flumora/events/UIEvent.h"
#include "flumora/level/LevelModel.h"
#include "flumora/level/PlayClock.h"

namespace flumora {

GridControl::GridControl(std::shared_ptr<LevelModel> model, PlayClock& clock, runtime::EventDispatcher& controller,
                         TileListeners listeners)
    : m_model(std::move(model)), m_clock(clock), m_controller(controller), m_listeners(std::move(listeners))
{
}

void GridControl::registerTile(const TilePtr& tile)
{
    if (!tile)
        return;
    if (auto found = m_registered.find(tile.get()); found != m_registered.end()) {
        // The map holds tiles weakly, so an entry can outlast its tile and must not pass for a
        // live registration.
        if (!found->second.tile.expired())
            return;
        m_registered.erase(found);
    }
    Registration& reg = m_registered[tile.get()];
    reg.tile = tile;
    for (const auto& [type, handler] : m_listeners)
        reg.listening += tile->listen<TileEvent>(type, handler);
}

void GridControl::send(const QString& type)
{
    GameEvent event(type);
    m_controller.dispatchEvent(event);
}

bool GridControl::pause(const std::function<void()>& alsoHold)
{
    if (m_model->isPaused)
        return false;
    // Set before the tiles are told, so that LevelController queues a tile event arriving
    // meanwhile.
    m_model->isPaused = true;
    m_clock.pauseClock();
    if (alsoHold)
        alsoHold();
    for (const auto& tile : m_model->allTiles())
        tile->pause();
    send(GameEvent::GAME_PAUSE);
    return true;
}

bool GridControl::unpause(const std::function<void()>& alsoRelease)
{
    if (!m_model->isPaused)
        return false;
    m_clock.resumeClock();
    m_model->isPaused = false;
    if (alsoRelease)
        alsoRelease();
    for (const auto& tile : m_model->allTiles())
        tile->unpause();
    send(GameEvent::GAME_UNPAUSE);
    return true;
}

void GridControl::countMove()
{
    // Raised before the events, so listeners read the new total.
    m_model->movesExecuted += 1;
    ScoreEvent move(ScoreEvent::MAKE_MOVE);
    m_controller.dispatchEvent(move);
    UIEvent swapped(UIEvent::SWAP_COMPLETE);
    m_controller.dispatchEvent(swapped);
}

void GridControl::shutdown()
{
    for (auto& row : m_model->tiles) {
        for (auto& cell : row) {
            if (!cell)
                continue;
            // Listening ends before the tile shuts down, and the address is needed before reset()
            // clears the cell.
            m_registered.erase(cell.get());
            cell->shutdown();
            cell.reset();
        }
    }
    // Tiles taken out of the grid before (a replaced one) are let go of too.
    m_registered.clear();
}

} // namespace flumora
