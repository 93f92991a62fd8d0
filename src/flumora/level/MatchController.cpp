#include "flumora/level/MatchController.h"
#include "flumora/display/entities/PieceShape.h"
#include "flumora/display/entities/PieceType.h"
#include "flumora/display/entities/Tile.h"
#include "flumora/events/GameEvent.h"
#include "flumora/events/TileEvent.h"
#include "flumora/level/LevelDef.h"
#include "flumora/level/LevelModel.h"
#include "flumora/level/TileDef.h"
#include "runtime/Random.h"
#include <QLoggingCategory>

namespace flumora {

namespace {
Q_LOGGING_CATEGORY(lcMatchController, "flumora.level.match")

bool isEnd(const Tile& tile)
{
    return tile.type == PieceType::SOURCE || tile.type == PieceType::DRAIN;
}

// Exchanges two tiles of a grid that no view shows: their grid positions and their cells.
void swapInGrid(LevelModel& grid, const TilePtr& a, const TilePtr& b)
{
    const QPoint pa = a->gridPosition;
    const QPoint pb = b->gridPosition;
    a->setGridPosition(pb.x(), pb.y());
    b->setGridPosition(pa.x(), pa.y());
    std::swap(grid.tiles[static_cast<std::size_t>(pa.y())][static_cast<std::size_t>(pa.x())],
              grid.tiles[static_cast<std::size_t>(pb.y())][static_cast<std::size_t>(pb.x())]);
}

} // namespace

MatchController::MatchController(std::shared_ptr<LevelModel> model_)
    : PlayClock(model_, *this), model(std::move(model_)),
      m_grid(model, *this, *this, {{TileEvent::ROTATE_COMPLETE, [this](TileEvent& e) { onRotateComplete(e); }}}),
      m_moves(model)
{
    m_moves.onSwapMovementEnd = [this] {
        if (model->isPaused)
            m_moveEndedWhilePaused = true;
        else
            onSwapComplete();
    };
}

MatchController::~MatchController() = default;

void MatchController::sendGameEvent(const QString& type)
{
    GameEvent event(type);
    dispatchEvent(event);
}

// --- the goal --------------------------------------------------------------------------------------

void MatchController::storeGoalModel(const LevelDef& level)
{
    goalModel = std::make_shared<LevelModel>();
    goalModel->loadLevelDef(level);
    scramble(*goalModel);
    int scrambles = 1;
    while (!ensureNonIdentical(*model, *goalModel)) {
        // Some grids look the same however they are arranged; the generator never makes them.
        if (scrambles >= MAX_SCRAMBLES) {
            qCWarning(lcMatchController) << "match level" << level.index << "has no goal that differs from its grid";
            break;
        }
        scramble(*goalModel);
        ++scrambles;
    }
    // A tile the goal builder put into the player's grid is drawn by the view's redraw; listen to
    // it here too, so its turns count without a view.
    for (const auto& tile : model->allTiles())
        registerTile(tile);
}

bool MatchController::areModelsIdentical(const LevelModel& first, const LevelModel& second)
{
    if (first.tiles.size() != second.tiles.size())
        return false;
    for (std::size_t y = 0; y < first.tiles.size(); ++y) {
        const auto& a = first.tiles[y];
        const auto& b = second.tiles[y];
        if (a.size() != b.size())
            return false;
        for (std::size_t x = 0; x < a.size(); ++x) {
            if (!a[x] && !b[x])
                continue;
            if (!a[x] || !b[x] || !a[x]->isEqualTo(*b[x]))
                return false;
        }
    }
    return true;
}

bool MatchController::checkWin() const
{
    return goalModel && areModelsIdentical(*model, *goalModel);
}

void MatchController::scramble(LevelModel& grid)
{
    // Cells are read as they stand when reached, so a tile swapped forward is met again.
    for (std::size_t y = 0; y < grid.tiles.size(); ++y) {
        for (std::size_t x = 0; x < grid.tiles[y].size(); ++x) {
            const TilePtr tile = grid.tiles[y][x];
            if (!tile)
                continue;
            const auto neighbours = PlayerMoves::getSwapEligibleTiles(grid, tile);
            if (neighbours.empty())
                continue;
            const TilePtr picked = neighbours[static_cast<std::size_t>(runtime::Random::nextInt(static_cast<int>(neighbours.size())))];
            if (tile->canRotate)
                tile->rotate(runtime::Random::nextInt(2) + 1);
            else if (picked->canRotate)
                picked->rotate(runtime::Random::nextInt(2) + 1);
            else if (!isEnd(*tile) && !isEnd(*picked))
                swapInGrid(grid, tile, picked);
        }
    }
}

bool MatchController::ensureNonIdentical(LevelModel& player, LevelModel& goal)
{
    if (!areModelsIdentical(player, goal))
        return true;

    for (std::size_t y = 0; y < goal.tiles.size(); ++y) {
        for (std::size_t x = 0; x < goal.tiles[y].size(); ++x) {
            const TilePtr cell = goal.tiles[y][x];
            if (!cell)
                continue;
            for (const auto& neighbour : PlayerMoves::getSwapEligibleTiles(goal, cell)) {
                if (cell->isEqualTo(*neighbour))
                    continue;
                if (cell->canRotate && cell->shape != PieceShape::CROSS) {
                    cell->rotate(1);
                    return true;
                }
                if (neighbour->canRotate && neighbour->shape != PieceShape::CROSS) {
                    neighbour->rotate(1);
                    return true;
                }
                if (isEnd(*cell) || isEnd(*neighbour) || cell->shape == neighbour->shape)
                    continue;
                if (cell->isMoveable && !cell->canRotate && neighbour->isMoveable && !neighbour->canRotate) {
                    swapInGrid(goal, cell, neighbour);
                    return true;
                }
            }
        }
    }

    // Only turnable tiles no turn can change (crosses) or that have no movable neighbour are left:
    // put a fixed, turnable elbow into both grids, a quarter turn apart. Built by the models, so
    // they take their cell and the level's colours, and the player's view draws the new one.
    for (std::size_t y = 0; y < goal.tiles.size(); ++y) {
        for (std::size_t x = 0; x < goal.tiles[y].size(); ++x) {
            const TilePtr cell = goal.tiles[y][x];
            if (!cell || isEnd(*cell) || !cell->canRotate)
                continue;
            TileDef elbow(PieceType::PIPE, PieceShape::ELBOW, 0, true, false);
            elbow.x = static_cast<unsigned>(x);
            elbow.y = static_cast<unsigned>(y);
            goal.replaceTile(elbow);
            elbow.direction = 1;
            player.replaceTile(elbow);
            return true;
        }
    }
    return false;
}

// --- play ------------------------------------------------------------------------------------------

void MatchController::startLevel()
{
    model->isReady = true;
    startLevelPlay();
}

void MatchController::startLevelPlay()
{
    startClock();
    model->movesExecuted = 0;
    model->pipesFilled = 0;
    model->isStarted = true;
    sendGameEvent(GameEvent::PLAY_START);
}

void MatchController::registerTile(const TilePtr& tile)
{
    m_grid.registerTile(tile);
}

void MatchController::onTileSelected(const TilePtr& tile)
{
    m_moves.onTileSelected(tile);
}

void MatchController::onTileSwapRequest(const TilePtr& from, const TilePtr& to)
{
    m_moves.onTileSwapRequest(from, to);
}

void MatchController::onRotateComplete(TileEvent& event)
{
    auto* tile = dynamic_cast<Tile*>(event.target());
    if (!tile)
        return;
    tile->isRotating = false;
    // Tweens run on behind the pause menu; the move is counted, and may win, when play resumes.
    if (model->isPaused)
        m_moveEndedWhilePaused = true;
    else
        onSwapComplete();
}

void MatchController::onSwapComplete()
{
    finishMove();
}

void MatchController::finishMove()
{
    PlayerMoves::setCursorWaiting(false);
    m_grid.countMove();
    m_moves.endMove();
    // Moves go on after a win; each one that leaves the grids equal wins again.
    if (checkWin())
        sendGameEvent(GameEvent::LEVEL_WIN);
}

// --- pause and resume ------------------------------------------------------------------------------

void MatchController::pause()
{
    // Tweens run on: only the tiles stop.
    m_grid.pause();
}

void MatchController::unpause()
{
    if (m_grid.unpause() && m_moveEndedWhilePaused) {
        m_moveEndedWhilePaused = false;
        onSwapComplete();
    }
}

// --- teardown --------------------------------------------------------------------------------------

void MatchController::shutdown()
{
    m_grid.shutdown();
    m_moves.detach();
    m_moveEndedWhilePaused = false;
    shutdownClock();
}

} // namespace flumora
