/*
 * Lays a level model's tiles out as a centred grid of square cells, animates them in and out, and
 * routes pointer events on them to overridable handlers. A change in the model reaches update(),
 * which takes the old grid down together with its pointer listeners and builds a new one from the
 * model's tiles. The pop-in and the fall each end in a dispatched event; for the fall it follows a
 * pause and the clearing of the grid. Callbacks that reach the view hold it weakly, so that a
 * tile, stage or controller that lives longer does not call into a dead view. The pressed,
 * released and clicked tiles are shared state that a press begins, a release moves on and a redraw
 * wipes.
 */
#include "flumora/display/AbstractLevelView.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/entities/Tile.h"
#include "flumora/events/GameEvent.h"
#include "flumora/events/UIEvent.h"
#include "flumora/level/LevelControl.h"
#include "flumora/level/LevelModel.h"
#include "flumora/ui/UIManager.h"
#include "runtime/MouseEvent.h"
#include "runtime/Stage.h"
#include "runtime/Timer.h"
#include "runtime/Tween.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include <algorithm>
#include <cmath>

namespace flumora {

// The model is not subscribed to here, because sharedFromThis() needs an owning shared_ptr and
// none exists until the constructor has returned; attachToModel() does it afterwards.
AbstractLevelView::AbstractLevelView(std::shared_ptr<LevelModel> model_, std::shared_ptr<LevelControl> controller_,
                                     const runtime::Rect& rect_)
    : model(std::move(model_)), controller(std::move(controller_)), rect(rect_)
{
    gridSprite = std::make_shared<runtime::Sprite>();
    addChild(gridSprite);
}

AbstractLevelView::~AbstractLevelView()
{
    if (m_hidePause)
        runtime::Timer::clearTimeout(m_hidePause);
    runtime::Tween::killDelayedCallsTo(this);
    stopListening();
}

void AbstractLevelView::attachToModel()
{
    if (model)
        model->registerView(std::dynamic_pointer_cast<vozevozeruvu::Subject>(sharedFromThis()));
}

void AbstractLevelView::update()
{
    drawGrid();
}

void AbstractLevelView::setColorBlindMode(bool on)
{
    if (!model)
        return;
    for (const TilePtr& tile : model->allTiles())
        tile->setColorBlindMode(on);
}

// Takes the tightest of cell width, cell height and the 128 pixel limit, rounded down to a whole
// pixel. A 600 x 400 rectangle with 6 rows and 8 columns gives min(75, 66.67, 128), so 66. A grid
// without rows or columns gets the limit itself, which avoids a division by zero.
double AbstractLevelView::tileSide(const runtime::Rect& rect, unsigned rows, unsigned cols)
{
    if (rows == 0 || cols == 0)
        return MAX_TILE_RECT.width();
    return std::floor(std::min({rect.width() / cols, rect.height() / rows, MAX_TILE_RECT.width()}));
}

void AbstractLevelView::clearGrid()
{
    // Takes the first child until none is left, since each removal shifts the others down. Tiles
    // also go through the unregister hook, so a subclass that attaches more in registerTileUI()
    // can undo it there.
    while (gridSprite->numChildren() > 0) {
        auto child = gridSprite->removeChildAt(0);
        if (auto tile = std::dynamic_pointer_cast<Tile>(child))
            unregisterTileUI(tile);
    }
    gridSprite->setFilters({});
}

void AbstractLevelView::drawGrid()
{
    // The pressed tiles are dropped before the grid is taken down, so no press begun on the old
    // grid can be finished on the new one.
    forgetTiles();
    clearGrid();
    if (!model)
        return;
    const unsigned rows = model->rows;
    const unsigned cols = model->cols;
    const double side = tileSide(rect, rows, cols);
    for (const auto& row : model->tiles) {
        for (const TilePtr& tile : row) {
            if (!tile)
                continue;
            tile->setRect(runtime::Rect(0, 0, side, side));
            tile->setMinLabelScale(MIN_LABEL_SCALE);
            gridSprite->addChild(tile);
            tile->setPosition(side * tile->gridPosition.x(), side * tile->gridPosition.y());
            registerTileUI(tile);
            if (controller)
                controller->registerTile(tile);
        }
    }
    // Whatever the rounding of the side leaves over is split evenly. In the 600 x 400 example the
    // 8 x 6 grid of 66 pixel tiles measures 528 x 396, so it starts 36 pixels in and 2 down from
    // the rectangle's corner.
    gridSprite->setPosition((rect.width() - side * cols) / 2 + rect.x(), (rect.height() - side * rows) / 2 + rect.y());
    // Must follow the loop and the placing of the grid, when each tile has its final size and
    // position.
    Tile::keepSignsClearOf(model->allTiles(), {}, *this);
}

// --- pop-in and fall ---------------------------------------------------------------------------

std::vector<TilePtr> AbstractLevelView::popInOrder() const
{
    std::vector<TilePtr> order;
    if (!model)
        return order;
    for (std::size_t r = 0; r < model->tiles.size(); ++r) {
        std::vector<TilePtr> row;
        for (const TilePtr& tile : model->tiles[r])
            if (tile)
                row.push_back(tile);
        // Empty cells were left out before the turn, so they cost no time in the sequence. Rows A
        // B C and D, gap, F come out as A B C F D.
        if (r % 2 == 1)
            std::reverse(row.begin(), row.end());
        order.insert(order.end(), row.begin(), row.end());
    }
    return order;
}

void AbstractLevelView::popTilesIn(double delay, PopSound sound)
{
    const std::vector<TilePtr> order = popInOrder();
    std::weak_ptr<AbstractLevelView> self = std::static_pointer_cast<AbstractLevelView>(sharedFromThis());
    // With no tile to carry the completion callback, a delayed call stands in for it and takes as
    // long as a single tile would, so "showComplete" still comes.
    if (order.empty()) {
        runtime::Tween::delayedCall(delay + POP_SECONDS, [self] {
            if (auto v = self.lock())
                v->onShowComplete();
        }, this);
        return;
    }
    auto& sounds = vozevozeruvu::SoundManager::getInstance();
    double start = delay;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const TilePtr& tile = order[i];
        runtime::TweenVars grow;
        grow.alpha = 0;
        grow.scaleX = 0.1;
        grow.scaleY = 0.1;
        // Tween::from runs from these values to the tile's present ones, so the tile must already
        // stand at its final place. Starting at the centre makes it grow outwards: a 66 pixel tile
        // at x 66 starts from x 99.
        grow.x = std::floor(tile->x() + tile->width() / 2);
        grow.y = std::floor(tile->y() + tile->height() / 2);
        grow.delay = start;
        grow.ease = runtime::Ease::bounceOut();
        if (sound == PopSound::AsTileStarts)
            grow.onStart = [] { vozevozeruvu::SoundManager::getInstance().playSound(AssetLibrary::PopTwoSound); };
        else
            sounds.playRandomSoundDelay({&AssetLibrary::PopTwoSound}, start);
        // The last tile starts last and all take equally long, so its end is the end of the
        // pop-in: 48 tiles finish 4.7 + 0.6 = 5.3 seconds after the delay. The tween belongs to
        // the tile, not the view, hence the weak pointer.
        if (i + 1 == order.size())
            grow.onComplete = [self] {
                if (auto v = self.lock())
                    v->onShowComplete();
            };
        runtime::Tween::from(tile, POP_SECONDS, grow);
        start += POP_STEP;
    }
}

void AbstractLevelView::onShowComplete()
{
    UIEvent event(UIEvent::SHOW_COMPLETE);
    dispatchEvent(event);
}

double AbstractLevelView::fallTiles(double delay)
{
    double total = 0;
    if (model) {
        const double cells = static_cast<double>(model->rows) * model->cols;
        // Filled tiles fall together, at 0.15 s per cell of the grid but at most 1.8 s: 10 cells
        // give 1.5, 48 cells give 1.8. The delay is not part of this time.
        const double filledStart = std::min(FALL_STEP * cells, 1.8);
        int n = 0;
        for (const auto& row : model->tiles) {
            for (const TilePtr& tile : row) {
                if (!tile)
                    continue;
                ++n;
                // The step stops growing at the twelfth tile, so that one and the later ones start
                // together, 1.65 s after the delay. Filled tiles are counted in n as well and so
                // use up a step.
                const double start = tile->hasFilled ? filledStart : delay + FALL_STEP * std::min(n - 1, 11);
                runtime::TweenVars fall;
                fall.y = FALL_Y;
                fall.delay = start;
                fall.ease = runtime::Ease::strongIn();
                runtime::Tween::to(tile, FALL_SECONDS, fall);
                // The last tile in the grid need not be the last to land, so the longest end time
                // is kept. It stays 0 without a model or tiles, and the end of the fall is then
                // reported after no wait.
                total = std::max(total, start + FALL_SECONDS);
            }
        }
    }
    std::weak_ptr<AbstractLevelView> self = std::static_pointer_cast<AbstractLevelView>(sharedFromThis());
    runtime::Tween::delayedCall(total, [self] {
        if (auto v = self.lock())
            v->onHideComplete();
    }, this);
    return total;
}

void AbstractLevelView::onHideComplete()
{
    std::weak_ptr<AbstractLevelView> self = std::static_pointer_cast<AbstractLevelView>(sharedFromThis());
    // A second fall that ends during the pause restarts it, so one "hideComplete" comes instead of
    // two.
    if (m_hidePause)
        runtime::Timer::clearTimeout(m_hidePause);
    m_hidePause = runtime::Timer::setTimeout(HIDE_PAUSE_MS, [self] {
        auto v = self.lock();
        if (!v)
            return;
        // The handle is cleared first because the timer has fired, and the grid before the event,
        // so listeners find it empty and may draw the next one. The locked pointer keeps the view
        // alive while they run.
        v->m_hidePause = 0;
        v->clearGrid();
        UIEvent event(UIEvent::HIDE_COMPLETE);
        v->dispatchEvent(event);
    });
}

void AbstractLevelView::obscureTiles()
{
    runtime::TweenVars fade;
    fade.autoAlpha = 0;
    runtime::Tween::to(gridSprite, 0.5, fade);
}

void AbstractLevelView::unobscureTiles()
{
    // The fade has to be stopped first, or a fade still running would go on lowering the alpha set
    // below. Visibility is restored as well because a finished fade switches it off.
    runtime::Tween::killTweensOf(gridSprite.get());
    gridSprite->setVisible(true);
    gridSprite->setAlpha(1);
}

// --- pointer -----------------------------------------------------------------------------------

void AbstractLevelView::listenToTilePointer(const TilePtr& tile)
{
    // An entry in the map means the tile is already listened to; a second set of listeners would
    // run each handler twice.
    if (!tile || m_pointerListeners.count(tile.get()))
        return;
    // The tile answers the pointer as one object, so a press and a release on different parts of
    // it (its glow appears under the pointer on hover) still make a click on the tile.
    tile->setMouseChildren(false);
    std::weak_ptr<AbstractLevelView> self = std::static_pointer_cast<AbstractLevelView>(sharedFromThis());
    std::weak_ptr<Tile> weakTile = tile;
    // Binds one handler to the tile. The call goes through a pointer to a virtual member, so a
    // subclass's override is the one that runs. The tile is held weakly because the tile itself
    // carries the listener and would otherwise keep itself alive.
    const auto handler = [self, weakTile](void (AbstractLevelView::*fn)(const TilePtr&)) {
        return [self, weakTile, fn](runtime::Event&) {
            auto v = self.lock();
            auto t = weakTile.lock();
            if (v && t)
                ((*v).*fn)(t);
        };
    };
    runtime::Subscriptions& listening = m_pointerListeners[tile.get()];
    listening += tile->listen(runtime::MouseEvent::CLICK, handler(&AbstractLevelView::handleTileClick));
    listening += tile->listen(runtime::MouseEvent::MOUSE_DOWN, handler(&AbstractLevelView::handleTilePress));
    listening += tile->listen(runtime::MouseEvent::MOUSE_UP, handler(&AbstractLevelView::handleTileRelease));
    listening += tile->listen(runtime::MouseEvent::MOUSE_OVER, handler(&AbstractLevelView::handleTileOver));
    listening += tile->listen(runtime::MouseEvent::MOUSE_OUT, handler(&AbstractLevelView::handleTileOut));
}

void AbstractLevelView::stopListeningToTilePointer(const TilePtr& tile)
{
    if (!tile)
        return;
    auto found = m_pointerListeners.find(tile.get());
    if (found == m_pointerListeners.end())
        return;
    found->second.clear();
    tile->setMouseChildren(true);
    m_pointerListeners.erase(found);
}

void AbstractLevelView::hoverTile(const TilePtr& tile)
{
    auto& ui = UIManager::getInstance();
    // A tile in motion gets the waiting cursor and no highlight.
    if (tile->isRotating || tile->isSwapping) {
        ui.setCursorWaiting(true);
        return;
    }
    ui.setCursorWaiting(false);
    // Movable is tested before rotatable, so a tile that is both takes the arrow cursor and the
    // click sound.
    if (tile->isMoveable) {
        ui.setCursor(QStringLiteral("ArrowCursor"));
        tile->setHilighted(true);
        // A tile still popping in or moving stays quiet.
        if (!runtime::Tween::isTweening(tile.get()))
            vozevozeruvu::SoundManager::getInstance().playSound(AssetLibrary::ClickOneSound);
    } else if (tile->canRotate) {
        tile->setHilighted(true);
        ui.setCursor(QStringLiteral("RotateCursor"));
        // A rotatable tile still gets its highlight while other tiles are being swapped, but the
        // cursor shows waiting.
        if (model && !model->swappingTiles.empty())
            ui.setCursorWaiting(true);
    } else {
        ui.setCursor(QStringLiteral("StopCursor"));
    }
}

void AbstractLevelView::unhoverTile(const TilePtr& tile)
{
    UIManager::getInstance().setCursor(QStringLiteral("ArrowCursor"));
    tile->setHilighted(false);
}

bool AbstractLevelView::pointerOverTile(const TilePtr& tile, const runtime::Stage* stage) const
{
    // A tile that is no longer a child of this grid does not count, even if its old bounds would
    // contain the pointer.
    if (!stage || !tile || tile->parent() != gridSprite.get())
        return false;
    // The pointer and the bounds are both taken in the view's own coordinates, so the comparison
    // holds wherever the view is placed.
    const runtime::Point local = globalToLocal(runtime::Point(stage->mouseX(), stage->mouseY()));
    return tile->getBounds(this).contains(local);
}

void AbstractLevelView::hoverTilesUnderPointer(const runtime::Stage* stage)
{
    if (!model)
        return;
    // Follows the choices of hoverTile() but without its click sound and its waiting cursor, as
    // the player has not moved onto the tile.
    auto& ui = UIManager::getInstance();
    for (const TilePtr& tile : model->allTiles()) {
        if (!pointerOverTile(tile, stage))
            continue;
        if (tile->isMoveable) {
            tile->setHilighted(true);
            ui.setCursor(QStringLiteral("ArrowCursor"));
        } else if (tile->canRotate) {
            tile->setHilighted(true);
            ui.setCursor(QStringLiteral("RotateCursor"));
        } else {
            ui.setCursor(QStringLiteral("StopCursor"));
        }
    }
}

void AbstractLevelView::hoverSwappedTiles(const runtime::Stage* stage)
{
    // The pointer stood still while the tiles moved under it: the one that arrived takes the
    // hover look, and the one that moved away gives it up (no pointer-out comes for it).
    if (model)
        for (const TilePtr& tile : model->swappingTiles)
            tile->setHilighted(pointerOverTile(tile, stage));
}

// --- pressed tiles and listeners ------------------------------------------------------------------

void AbstractLevelView::registerTileUI(const TilePtr& tile)
{
    listenToTilePointer(tile);
}

void AbstractLevelView::unregisterTileUI(const TilePtr& tile)
{
    stopListeningToTilePointer(tile);
}

void AbstractLevelView::shutdown()
{
    forgetTiles();
    stopListening();
}

void AbstractLevelView::listenToPlay(const std::shared_ptr<runtime::Stage>& stage,
                                     std::shared_ptr<runtime::EventDispatcher> events)
{
    std::weak_ptr<AbstractLevelView> self = std::static_pointer_cast<AbstractLevelView>(sharedFromThis());
    // Held weakly so that the view does not keep the stage alive; the handlers below lock it when
    // they run, and a stage that has gone counts as no pointer over any tile.
    m_stage = stage;
    if (stage)
        m_stageListener = stage->listen(runtime::MouseEvent::MOUSE_UP, [self](runtime::Event&) {
            if (auto v = self.lock())
                v->onStageRelease();
        });
    // Must be set before the listeners are added, because addPlayListener() does nothing without
    // it. Those listeners pile up, so a view that is to listen again needs stopListening() first.
    m_playEvents = std::move(events);
    if (!m_playEvents)
        return;
    addPlayListener(UIEvent::SWAP_COMPLETE, [self](runtime::Event&) {
        if (auto v = self.lock())
            v->hoverSwappedTiles(v->m_stage.lock().get());
    });
    addPlayListener(GameEvent::PLAY_START, [self](runtime::Event&) {
        if (auto v = self.lock())
            v->hoverTilesUnderPointer(v->m_stage.lock().get());
    });
}

void AbstractLevelView::addPlayListener(const QString& type, std::function<void(runtime::Event&)> fn)
{
    if (m_playEvents)
        m_playListeners += m_playEvents->listen(type, std::move(fn));
}

void AbstractLevelView::stopListening()
{
    m_stageListener.reset();
    m_playListeners.clear();
}

void AbstractLevelView::onStageRelease()
{
    // Lifts the look but keeps m_downTile, so a tile's release handler can still compare against
    // it.
    if (acceptsInput() && m_downTile)
        m_downTile->setSelected(false);
}

void AbstractLevelView::handleTileOver(const TilePtr& tile)
{
    if (acceptsInput())
        hoverTile(tile);
}

void AbstractLevelView::handleTileOut(const TilePtr& tile)
{
    if (acceptsInput())
        unhoverTile(tile);
}

bool AbstractLevelView::isDraggable(const Tile& tile)
{
    return tile.isMoveable && !tile.canRotate;
}

void AbstractLevelView::pressTile(const TilePtr& tile)
{
    m_downTile = tile;
    m_upTile.reset();
    m_clickTile.reset();
    tile->setSelected(true);
}

// Press A and release on A: both are cleared, A becomes the clicked tile and the result is true.
// Press A and release on B: the result is false, with A left as down tile and B as up tile for the
// caller to act on, until dropPressedTile() or the next press.
bool AbstractLevelView::releaseTile(const TilePtr& tile)
{
    m_upTile = tile;
    if (tile != m_downTile)
        return false;
    m_downTile.reset();
    m_upTile.reset();
    m_clickTile = tile;
    return true;
}

void AbstractLevelView::dropPressedTile()
{
    if (m_downTile)
        m_downTile->setSelected(false);
    m_downTile.reset();
    m_upTile.reset();
}

void AbstractLevelView::settleClickedTile(const TilePtr& tile)
{
    // Acts once per press and release, since the clicked tile is cleared here. The tile that the
    // model holds as selected keeps its look.
    if (m_clickTile.lock() == tile) {
        m_clickTile.reset();
        if (model->selectedTile != tile)
            tile->setSelected(false);
    }
}

// Unlike dropPressedTile() this leaves the tiles' looks alone and forgets the clicked tile too.
void AbstractLevelView::forgetTiles()
{
    m_downTile.reset();
    m_upTile.reset();
    m_clickTile.reset();
}

} // namespace flumora
