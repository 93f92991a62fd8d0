/*
 * Turns clicks and drags into selections, quarter turns and swaps on one grid. The model's
 * swappingTiles list doubles as a lock: a turn or swap fills it, both input handlers return while
 * it holds a tile, and endMove empties it. The owner must therefore call endMove after each move,
 * or input stays blocked. The end of a swap is reported through onSwapMovementEnd, whereas a turn
 * does not use that callback.
 */
#include "flumora/level/PlayerMoves.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/entities/Tile.h"
#include "flumora/level/LevelModel.h"
#include "flumora/ui/UIManager.h"
#include "runtime/Tween.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include <QPoint>
#include <algorithm>

namespace flumora {

namespace {
void playSound(const vozevozeruvu::Asset& sound)
{
    vozevozeruvu::SoundManager::getInstance().playSound(sound);
}
} // namespace

PlayerMoves::PlayerMoves(std::shared_ptr<LevelModel> model) : m_model(std::move(model)) {}

void PlayerMoves::setCursorWaiting(bool waiting)
{
    UIManager::getInstance().setCursorWaiting(waiting);
}

std::vector<TilePtr> PlayerMoves::getSwapEligibleTiles(const LevelModel& grid, const TilePtr& tile)
{
    std::vector<TilePtr> out;
    if (!tile)
        return out;
    const QPoint at = tile->gridPosition;
    const QPoint around[] = {{at.x(), at.y() - 1}, {at.x(), at.y() + 1}, {at.x() - 1, at.y()}, {at.x() + 1, at.y()}};
    // At the edge of the grid some of these positions lie outside it, such as (0, -1) above (0,
    // 0), so the result of the lookup is tested before it is used.
    for (const QPoint& p : around)
        if (auto t = grid.getTileByPosition(p); t && t->isMoveable)
            out.push_back(t);
    return out;
}

std::vector<TilePtr> PlayerMoves::getSwapEligibleTiles(const TilePtr& tile) const
{
    return getSwapEligibleTiles(*m_model, tile);
}

bool PlayerMoves::isSwapping(const Tile* tile) const
{
    return std::any_of(m_model->swappingTiles.begin(), m_model->swappingTiles.end(),
                       [tile](const TilePtr& t) { return t.get() == tile; });
}

void PlayerMoves::clearSelection()
{
    auto selected = m_model->selectedTile;
    if (!selected)
        return;
    // The neighbours are worked out from the tile's present grid position, so this has to happen
    // before a swap moves the tile; afterwards the accent would be taken off the wrong tiles.
    for (const auto& neighbour : getSwapEligibleTiles(selected))
        neighbour->setAccented(false);
    selected->setSelected(false);
    m_model->selectedTile.reset();
}

void PlayerMoves::select(const TilePtr& tile, bool accentNeighbours)
{
    tile->setSelected(true);
    m_model->selectedTile = tile;
    if (accentNeighbours)
        for (const auto& neighbour : getSwapEligibleTiles(tile))
            neighbour->setAccented(true);
}

void PlayerMoves::onTileSelected(const TilePtr& tile)
{
    auto& model = *m_model;
    if (!tile || model.isPaused || !model.swappingTiles.empty() || !(tile->isMoveable || tile->canRotate))
        return;

    // Held in a local because the branches below reset the model's selectedTile and still need the
    // tile, for instance to swap it.
    auto selected = model.selectedTile;
    if (selected)
        for (const auto& neighbour : getSwapEligibleTiles(selected))
            neighbour->setAccented(false);

    // A tile that can both turn and move turns.
    if (tile->canRotate) {
        setCursorWaiting(true);
        tile->isRotating = true;
        tile->rotate(1, MOVE_SECONDS);
        playSound(AssetLibrary::TwistPieceSound);
        if (selected) {
            selected->setSelected(false);
            model.selectedTile.reset();
        }
        // A turn occupies the list with a single tile, which blocks further clicks and drags just
        // as a swap's two tiles do.
        model.swappingTiles = {tile};
        tile->isSwapping = true;
        moveIsTurn = true;
        return;
    }

    if (!selected) {
        select(tile, true);
        if (onFirstSelection)
            onFirstSelection();
        playSound(AssetLibrary::ClickTwoSound);
    } else if (model.areTilesNeighbors(*selected, *tile)) {
        selected->setSelected(false);
        tile->setSelected(false);
        playSound(AssetLibrary::SwapTwoSound);
        model.selectedTile.reset();
        swapTiles(selected, tile);
    } else if (selected == tile) {
        tile->setSelected(false);
        model.selectedTile.reset();
    } else {
        selected->setSelected(false);
        select(tile, true);
    }
}

void PlayerMoves::onTileSwapRequest(const TilePtr& from, const TilePtr& to)
{
    auto& model = *m_model;
    if (!from || !to || model.isPaused || !model.swappingTiles.empty())
        return;
    if (from->canRotate || to->canRotate || !from->isMoveable || !to->isMoveable)
        return;
    // The selection goes even if the two tiles prove not to be neighbours and no swap follows.
    if (model.selectedTile)
        clearSelection();
    if (model.areTilesNeighbors(*from, *to)) {
        playSound(AssetLibrary::SwapTwoSound);
        swapTiles(from, to);
    }
}

void PlayerMoves::swapTiles(const TilePtr& a, const TilePtr& b)
{
    auto& model = *m_model;
    a->isSwapping = true;
    b->isSwapping = true;
    model.swappingTiles = {a, b};
    moveIsTurn = false;

    runtime::TweenVars toB;
    toB.x = b->x();
    toB.y = b->y();
    runtime::Tween::to(a, MOVE_SECONDS, toB);
    runtime::TweenVars toA;
    toA.x = a->x();
    toA.y = a->y();
    // Both movements last equally long, so the second one reports for the pair. The life token is
    // tested first: once it has ended, this object may be gone and its callback must not be
    // touched.
    toA.onComplete = [this, life = m_life.watch()] {
        if (life.alive() && onSwapMovementEnd)
            onSwapMovementEnd();
    };
    runtime::Tween::to(b, MOVE_SECONDS, toA);

    // Both positions are copied before either tile is changed, as each tile needs the other's old
    // place. With a at (1, 2) and b at (2, 2), tiles[2][1] and tiles[2][2] are exchanged: the row
    // is the first index. The model thus holds the result while the tiles are still moving on
    // screen.
    const QPoint pa = a->gridPosition;
    const QPoint pb = b->gridPosition;
    a->setGridPosition(pb.x(), pb.y());
    b->setGridPosition(pa.x(), pa.y());
    auto& cellA = model.tiles[static_cast<std::size_t>(pa.y())][static_cast<std::size_t>(pa.x())];
    auto& cellB = model.tiles[static_cast<std::size_t>(pb.y())][static_cast<std::size_t>(pb.x())];
    std::swap(cellA, cellB);
}

void PlayerMoves::endMove()
{
    // The marks are cleared through the list, so it can be emptied only afterwards.
    for (const auto& tile : m_model->swappingTiles)
        tile->isSwapping = false;
    m_model->swappingTiles.clear();
    moveIsTurn = false;
}

} // namespace flumora
