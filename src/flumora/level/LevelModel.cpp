#include "flumora/level/LevelModel.h"
#include "flumora/DifficultyLevel.h"
#include "flumora/display/Color.h"
#include "flumora/display/entities/PieceType.h"
#include "flumora/display/entities/Tile.h"
#include <QLoggingCategory>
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

void LevelModel::loadLevelDef(const LevelDef& level)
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

    tiles.assign(rows, std::vector<TilePtr>(cols));
    for (const TileDef& def : level.tileGrid.tileDefs) {
        if (def.y >= rows || def.x >= cols) {
            qCWarning(lcLevelModel) << "level" << index << "lists a cell outside its" << rows << "x" << cols
                                    << "grid at column" << def.x << "row" << def.y << "; left out";
            continue;
        }
        tiles[def.y][def.x] = makeTile(def);
    }
    unsigned empty = 0;
    for (const auto& row : tiles)
        for (const auto& cell : row)
            if (!cell)
                ++empty;
    if (empty > 0)
        qCWarning(lcLevelModel) << "level" << index << "leaves" << empty << "cells of its grid empty";

    notifyChanges();
}

TilePtr LevelModel::makeTile(const TileDef& def) const
{
    const Color* pipeColor = stationaryColor;
    if (def.canRotate)
        pipeColor = rotaterColor;
    else if (def.isMoveable)
        pipeColor = moverColor;
    else if (def.isGate)
        pipeColor = gateColor;
    else if (def.isFreeze)
        pipeColor = freezeColor;
    else if (def.isMagic)
        pipeColor = magicColor;

    const double speed = m_difficulty == DifficultyLevel::HARD ? liquidSpeed : liquidSpeed * 0.5;
    auto tile = std::make_shared<Tile>(def.type, def.shape, def.isMoveable, def.canRotate, def.isGate, def.isFreeze,
                                       def.isMagic, pipeColor, liquidColor, def.secondaryColor, speed);
    tile->rotate(static_cast<int>(def.direction % 4), 0);
    tile->setGridPosition(static_cast<int>(def.x), static_cast<int>(def.y));
    return tile;
}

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
    if (position.x() < 0 || position.y() < 0 || position.x() > 1e6 || position.y() > 1e6)
        return nullptr;
    return getTileByPosition(QPoint(static_cast<int>(position.x()), static_cast<int>(position.y())));
}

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

bool LevelModel::hasActiveTutorial() const
{
    return tutorialMsgIndex < static_cast<unsigned>(tutorialMessages.size());
}

std::optional<TutorialMsgDef> LevelModel::messageBack(unsigned back) const
{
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

std::optional<TutorialMsgDef> LevelModel::getLastTutorial() const
{
    if (tutorialMsgIndex <= 2)
        return std::nullopt;
    return messageBack(2);
}

void LevelModel::clearAllTutorial()
{
    tutorialMsgIndex = static_cast<unsigned>(tutorialMessages.size());
}

} // namespace flumora
