/*
 * Holds a level's settings and grid, builds tiles from their definitions, answers lookups over the
 * grid, steps through the tutorial and applies the editor's changes. Loading copies the settings
 * first, because building a tile reads the colours, speed and difficulty kept here. Lookups by
 * tile kind run over a fresh list of the filled cells, while position lookups index the grid
 * directly. Edits change the grid or settings first and notify the views last, so that a redraw
 * meets the finished state. Tiles that an edit takes out go through one shared teardown.
 */
#include "flumora/level/LevelModel.h"
#include "flumora/DifficultyLevel.h"
#include "flumora/display/Color.h"
#include "flumora/display/entities/PieceShape.h"
#include "flumora/display/entities/PieceType.h"
#include "flumora/display/entities/Tile.h"
#include <QLoggingCategory>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace flumora {

namespace {
Q_LOGGING_CATEGORY(lcLevelModel, "flumora.level.model")
}

LevelModel::LevelModel()
{
    init();
}

LevelModel::~LevelModel() = default;

// Call this before loading a level, not after: it empties the tutorial list that loading fills.
// The grid, the copied settings and the move and pipe counters stay as they are.
void LevelModel::init()
{
    swappingTiles.clear();
    selectedTile.reset();
    isAccelerated = false;
    isPaused = false;
    isStarted = false;
    isReady = false;
    startTime = 0;
    tutorialMessages.clear();
    tutorialMsgIndex = 0;
}

void LevelModel::registerView(const std::shared_ptr<vozevozeruvu::Subject>& view)
{
    addSubscriber(view);
}

// When two definitions name the same cell, the later one wins. Of the play state only the tutorial
// cursor and the ready flag are reset here, through the settings; selection, pause and start flags
// are left to init().
void LevelModel::loadLevelDef(const LevelDef& level)
{
    takeSettings(level);
    tiles.assign(rows, std::vector<TilePtr>(cols));
    for (const TileDef& def : level.tileGrid.tileDefs) {
        // Valid cells run from 0 to rows - 1 and cols - 1, so in a grid of 3 rows a definition
        // with y = 3 is skipped. Without this test the write below would run past the vectors.
        if (def.y >= rows || def.x >= cols) {
            qCWarning(lcLevelModel) << "level" << index << "lists a cell outside its" << rows << "x" << cols
                                    << "grid at column" << def.x << "row" << def.y << "; left out";
            continue;
        }
        tiles[def.y][def.x] = makeTile(def);
    }
    // Holes are only logged, not filled: they stay null, and code that walks the grid has to test
    // for that.
    unsigned empty = 0;
    for (const auto& row : tiles)
        for (const auto& cell : row)
            if (!cell)
                ++empty;
    if (empty > 0)
        qCWarning(lcLevelModel) << "level" << index << "leaves" << empty << "cells of its grid empty";

    notifyChanges();
}

// A scratch model takes the settings so that the colour and rotation rules of makeTile apply here
// too. It has no grid and notifies no view.
TilePtr LevelModel::makeTileOf(const LevelDef& level, const TileDef& def)
{
    LevelModel settings;
    settings.takeSettings(level);
    return settings.makeTile(def);
}

void LevelModel::takeSettings(const LevelDef& level)
{
    index = level.index;
    title = level.title;
    description = level.description;
    backgroundId = level.backgroundId;
    startDelay = level.startDelay;
    liquidSpeed = level.liquidSpeed;
    liquidColor = level.liquidColor;
    rotaterColor = level.rotaterColor;
    moverColor = level.moverColor;
    stationaryColor = level.stationaryColor;
    gateColor = level.gateColor;
    freezeColor = level.freezeColor;
    magicColor = level.magicColor;
    rows = level.tileGrid.rows;
    cols = level.tileGrid.cols;
    tutorialMessages = level.tutorialmessages;
    parTime = level.parTime;
    parPipes = level.parPipes;
    parMoves = level.parMoves;
    tutorialMsgIndex = 0;
    isReady = false;
}

// The chosen colour is returned even when it is null: a rotatable tile in a level without a
// rotater colour gets null and does not fall through to the mover or stationary colour.
const Color* LevelModel::pipeColorFor(bool canRotate, bool isMoveable, bool isGate, bool isFreeze,
                                      bool isMagic) const
{
    // The first flag set picks the colour, so a rotatable gate shows the rotater colour.
    if (canRotate)
        return rotaterColor;
    if (isMoveable)
        return moverColor;
    if (isGate)
        return gateColor;
    if (isFreeze)
        return freezeColor;
    if (isMagic)
        return magicColor;
    return stationaryColor;
}

// A level speed of 0.1 gives tiles 0.1 on HARD and 0.05 on any other difficulty. The difficulty is
// read when a tile is built or the speed is set, so set it before loading; changing it later does
// not reach existing tiles.
double LevelModel::tileSpeed() const
{
    return m_difficulty == DifficultyLevel::HARD ? liquidSpeed : liquidSpeed * 0.5;
}

TilePtr LevelModel::makeTile(const TileDef& def) const
{
    const Color* pipeColor = pipeColorFor(def.canRotate, def.isMoveable, def.isGate, def.isFreeze, def.isMagic);
    // Tile takes the movable flag before the rotatable one, while TileDef takes them the other way
    // round. Both are bools, so a swapped pair would compile.
    auto tile = std::make_shared<Tile>(def.type, def.shape, def.isMoveable, def.canRotate, def.isGate, def.isFreeze,
                                       def.isMagic, pipeColor, liquidColor, def.secondaryColor, tileSpeed());
    // The remainder keeps the turn within 0 to 3 quarter turns: a direction of 6 turns the tile
    // twice.
    tile->rotate(static_cast<int>(def.direction % 4), 0);
    // The tile's own position must match its cell, since the neighbour test compares positions and
    // does not search the grid.
    tile->setGridPosition(static_cast<int>(def.x), static_cast<int>(def.y));
    return tile;
}

TilePtr LevelModel::makeFillerTile(unsigned column, unsigned row) const
{
    // A grown grid stays full, as the views and controllers need, with cells that change nothing
    // in the level: a fixed cement block opens no path and never fills, and reads at a glance as a
    // cell still to be designed.
    TileDef def(PieceType::BLOCKER, PieceShape::BLOCK, 0, false, false);
    def.x = column;
    def.y = row;
    return makeTile(def);
}

// The list is a copy that shares ownership, so a caller can change the grid while walking it.
std::vector<TilePtr> LevelModel::allTiles() const
{
    std::vector<TilePtr> out;
    for (const auto& row : tiles)
        for (const auto& cell : row)
            if (cell)
                out.push_back(cell);
    return out;
}

TilePtr LevelModel::getSourceTile() const
{
    for (const auto& tile : allTiles())
        if (tile->type == PieceType::SOURCE)
            return tile;
    return nullptr;
}

TilePtr LevelModel::getDrainTile() const
{
    for (const auto& tile : allTiles())
        if (tile->type == PieceType::DRAIN)
            return tile;
    return nullptr;
}

// With three portals A, B and C of one colour in row order, A finds B, while B and C both find A.
// The result is null when no partner exists.
TilePtr LevelModel::getMatchingPortal(const Tile* portal) const
{
    if (!portal)
        return nullptr;
    for (const auto& tile : allTiles())
        if (tile.get() != portal && tile->type == PieceType::PORTAL && tile->secondaryColor == portal->secondaryColor)
            return tile;
    return nullptr;
}

std::vector<TilePtr> LevelModel::getEmptyMagicTiles() const
{
    std::vector<TilePtr> out;
    for (const auto& tile : allTiles())
        if (tile->type == PieceType::PIPE && tile->isMagic && !tile->hasFilled)
            out.push_back(tile);
    return out;
}

// Tiles are neighbours when they differ by one step on one axis: (2,3) and (3,3) are, (2,3) and
// (3,4) are not. A tile is not its own neighbour, as the distance is 0.
bool LevelModel::areTilesNeighbors(const Tile& a, const Tile& b) const
{
    const QPoint pa = a.gridPosition;
    const QPoint pb = b.gridPosition;
    if (pa.y() == pb.y())
        return std::abs(pa.x() - pb.x()) == 1;
    if (pa.x() == pb.x())
        return std::abs(pa.y() - pb.y()) == 1;
    return false;
}

TilePtr LevelModel::getTileByPosition(const QPoint& position) const
{
    if (position.x() < 0 || position.y() < 0)
        return nullptr;
    const auto row = static_cast<std::size_t>(position.y());
    const auto col = static_cast<std::size_t>(position.x());
    // Tests the real vector sizes, not rows and cols, and the row first, because the column test
    // already reads that row.
    if (row >= tiles.size() || col >= tiles[row].size())
        return nullptr;
    return tiles[row][col];
}

TilePtr LevelModel::getTileByPosition(const QPointF& position) const
{
    // Grid points from files are whole numbers; anything else names no cell.
    if (!std::isfinite(position.x()) || !std::isfinite(position.y()) || position.x() != std::floor(position.x()) ||
        position.y() != std::floor(position.y()))
        return nullptr;
    // The upper bound keeps the casts to int below within range; converting a double too large for
    // int is undefined.
    if (position.x() < 0 || position.y() < 0 || position.x() > 1e6 || position.y() > 1e6)
        return nullptr;
    return getTileByPosition(QPoint(static_cast<int>(position.x()), static_cast<int>(position.y())));
}

// Empty cells count too. The early return is needed because front() on an empty vector is
// undefined.
unsigned LevelModel::getTileCount() const
{
    if (tiles.empty())
        return 0;
    return static_cast<unsigned>(tiles.size() * tiles.front().size());
}

std::optional<TutorialMsgDef> LevelModel::getNextTutorialMessage()
{
    std::optional<TutorialMsgDef> message;
    if (tutorialMsgIndex < static_cast<unsigned>(tutorialMessages.size()))
        message = tutorialMessages.at(static_cast<qsizetype>(tutorialMsgIndex));
    // The cursor stops at its top rather than wrapping back to the first message.
    if (tutorialMsgIndex < std::numeric_limits<unsigned>::max())
        ++tutorialMsgIndex;
    return message;
}

// False as soon as the last message has been handed out: with two messages, the second call of
// getNextTutorialMessage() moves the cursor to 2 and ends the active state.
bool LevelModel::hasActiveTutorial() const
{
    return tutorialMsgIndex < static_cast<unsigned>(tutorialMessages.size());
}

std::optional<TutorialMsgDef> LevelModel::messageBack(unsigned back) const
{
    // Guards the unsigned subtraction, which would wrap to a huge index. A cursor equal to `back`
    // passes and gives the first message.
    if (tutorialMsgIndex < back)
        return std::nullopt;
    const unsigned at = tutorialMsgIndex - back;
    if (at >= static_cast<unsigned>(tutorialMessages.size()))
        return std::nullopt;
    return tutorialMessages.at(static_cast<qsizetype>(at));
}

std::optional<TutorialMsgDef> LevelModel::getActiveTutorial() const
{
    if (!hasActiveTutorial())
        return std::nullopt;
    return messageBack(1);
}

// With the cursor at 3 this gives the message at index 1. It does not ask whether the tutorial is
// still active, so it can answer after the last message was handed out.
std::optional<TutorialMsgDef> LevelModel::getLastTutorial() const
{
    if (tutorialMsgIndex <= 2)
        return std::nullopt;
    return messageBack(2);
}

// Moves the cursor to the end but keeps the messages, so toLevelDef() still writes them out.
void LevelModel::clearAllTutorial()
{
    tutorialMsgIndex = static_cast<unsigned>(tutorialMessages.size());
}

// --- editing --------------------------------------------------------------------------------------

LevelDef LevelModel::toLevelDef() const
{
    QList<TileDef> cells;
    for (std::size_t row = 0; row < tiles.size(); ++row)
        for (std::size_t col = 0; col < tiles[row].size(); ++col) {
            const TilePtr& tile = tiles[row][col];
            if (!tile)
                continue;
            TileDef def(tile->type, tile->shape, tile->direction, tile->canRotate, tile->isMoveable, tile->isGate,
                        tile->isFreeze, tile->isMagic, tile->secondaryColor);
            // The position comes from the cell being walked, not from the tile's own gridPosition.
            def.x = static_cast<unsigned>(col);
            def.y = static_cast<unsigned>(row);
            cells.append(def);
        }
    // Writes the level's speed, not the possibly halved speed of the tiles, so saving and
    // reloading does not slow the level down. The seven colours are passed by position and share
    // one type, so their order must follow the constructor.
    return LevelDef(index, title, description, backgroundId, startDelay, liquidSpeed, liquidColor, rotaterColor,
                    moverColor, stationaryColor, gateColor, freezeColor, magicColor,
                    TileGridDef(rows, cols, cells), tutorialMessages, parTime, parPipes, parMoves);
}

// Accepts null, so callers can pass empty cells. The argument must not be a reference to
// selectedTile itself, because the reset would null it before the teardown below.
void LevelModel::dropTile(const TilePtr& tile)
{
    if (!tile)
        return;
    if (selectedTile == tile)
        selectedTile.reset();
    std::erase(swappingTiles, tile);
    // Out of the grid, neither the views nor the controller's shutdown would reach it again.
    tile->removeFromParent();
    tile->shutdown();
}

TilePtr LevelModel::replaceTile(const TileDef& def)
{
    if (def.y >= rows || def.x >= cols || def.y >= tiles.size() || def.x >= tiles[def.y].size()) {
        qCWarning(lcLevelModel) << "no cell at column" << def.x << "row" << def.y << "in the" << rows << "x" << cols
                                << "grid to replace";
        return nullptr;
    }
    TilePtr tile = makeTile(def);
    // The new tile takes the cell before the old one is torn down, so the grid has no hole
    // meanwhile, and the returned pointer keeps the old tile alive for dropTile().
    TilePtr old = std::exchange(tiles[def.y][def.x], tile);
    dropTile(old);
    notifyChanges();
    return tile;
}

unsigned LevelModel::growable(unsigned current, unsigned count, const char* what) const
{
    // With 95 rows and 10 asked for, 5 are granted. A grid loaded with more than the maximum gets
    // 0; a plain subtraction would wrap around.
    const unsigned room = current >= MAX_GRID_SIDE ? 0 : MAX_GRID_SIDE - current;
    if (count > room)
        qCWarning(lcLevelModel) << "a grid holds at most" << MAX_GRID_SIDE << what << "- adding" << room << "of"
                                << count;
    return std::min(count, room);
}

void LevelModel::addRows(unsigned count)
{
    count = growable(rows, count, "rows");
    if (count == 0)
        return;
    for (unsigned i = 0; i < count; ++i) {
        // `rows` keeps its old value until the loop is done, so adding 2 to a grid of 3 numbers
        // the new rows 3 and 4.
        const unsigned row = rows + i;
        std::vector<TilePtr> cells;
        cells.reserve(cols);
        for (unsigned col = 0; col < cols; ++col)
            cells.push_back(makeFillerTile(col, row));
        tiles.push_back(std::move(cells));
    }
    rows += count;
    notifyChanges();
}

void LevelModel::removeRows(unsigned count)
{
    // Capping the count keeps the unsigned subtraction below from wrapping.
    count = std::min(count, rows);
    if (count == 0)
        return;
    // Lowered before the loop, which uses it as the size to shrink to.
    rows -= count;
    while (tiles.size() > rows) {
        for (const TilePtr& tile : tiles.back())
            dropTile(tile);
        tiles.pop_back();
    }
    notifyChanges();
}

void LevelModel::addCols(unsigned count)
{
    count = growable(cols, count, "columns");
    if (count == 0)
        return;
    for (unsigned row = 0; row < tiles.size(); ++row) {
        std::vector<TilePtr>& cells = tiles[row];
        // A short row from a level file is filled up to the new width as well.
        cells.resize(cols, nullptr);
        for (unsigned col = cols; col < cols + count; ++col)
            cells.push_back(makeFillerTile(col, row));
    }
    // Grows even when the grid has no rows, so rows added later take the new width.
    cols += count;
    notifyChanges();
}

void LevelModel::removeCols(unsigned count)
{
    count = std::min(count, cols);
    if (count == 0)
        return;
    // Reaching 0 leaves the rows in place as empty vectors, and `rows` unchanged.
    cols -= count;
    for (std::vector<TilePtr>& cells : tiles) {
        while (cells.size() > cols) {
            dropTile(cells.back());
            cells.pop_back();
        }
    }
    notifyChanges();
}

void LevelModel::setStartDelay(unsigned seconds)
{
    startDelay = seconds;
    notifyChanges();
}

void LevelModel::setLiquidSpeed(double speed)
{
    // Zero is accepted; negative, infinite and NaN speeds are refused without notifying the views.
    if (!std::isfinite(speed) || speed < 0) {
        qCWarning(lcLevelModel) << "liquid speed" << speed << "refused; it stays" << liquidSpeed;
        return;
    }
    // Must be stored before tileSpeed() is called, since that derives the tile speed from this
    // member.
    liquidSpeed = speed;
    const double perTile = tileSpeed();
    for (const TilePtr& tile : allTiles())
        tile->setLiquidSpeed(perTile);
    notifyChanges();
}

void LevelModel::recolorPipes()
{
    for (const TilePtr& tile : allTiles()) {
        const Color* color =
            pipeColorFor(tile->canRotate, tile->isMoveable, tile->isGate, tile->isFreeze, tile->isMagic);
        // Tiles whose colour stays the same are left alone, but the views are notified either way.
        if (color != tile->pipeColor)
            tile->setPipeColor(color);
    }
    notifyChanges();
}

void LevelModel::setLiquidColor(const Color* color)
{
    // Kept in the model as well as given to the tiles, because tiles built later read it from
    // here.
    liquidColor = color;
    for (const TilePtr& tile : allTiles())
        tile->setLiquidColor(color);
    notifyChanges();
}

// A movable tile that can also rotate keeps the rotater colour, as that flag is tested first.
void LevelModel::setMoverColor(const Color* color)
{
    moverColor = color;
    recolorPipes();
}

void LevelModel::setRotaterColor(const Color* color)
{
    rotaterColor = color;
    recolorPipes();
}

void LevelModel::setStationaryColor(const Color* color)
{
    // As in a level record, no stationary colour means orange.
    stationaryColor = color ? color : &Color::ORANGE;
    recolorPipes();
}

// Counted afresh from the grid on each call and covers any tile type; the pipesFilled counter is
// neither read nor changed.
unsigned LevelModel::getFullPiecesCount() const
{
    unsigned count = 0;
    for (const TilePtr& tile : allTiles())
        if (tile->hasFilled)
            ++count;
    return count;
}

} // namespace flumora
