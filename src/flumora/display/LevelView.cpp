#include "flumora/display/LevelView.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/entities/Tile.h"
#include "flumora/events/GameEvent.h"
#include "flumora/events/TutorialEvent.h"
#include "flumora/events/UIEvent.h"
#include "flumora/level/LevelController.h"
#include "flumora/level/LevelModel.h"
#include "flumora/ui/UIManager.h"
#include "runtime/MouseEvent.h"
#include "runtime/Timer.h"
#include "runtime/Tween.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include <algorithm>
#include <cmath>

namespace flumora {

namespace {

const QString ARROW_CURSOR = QStringLiteral("ArrowCursor");
const QString ROTATE_CURSOR = QStringLiteral("RotateCursor");
const QString STOP_CURSOR = QStringLiteral("StopCursor");

void setCursor(const QString& id)
{
    UIManager::getInstance().setCursor(id);
}

void setCursorWaiting(bool waiting)
{
    UIManager::getInstance().setCursorWaiting(waiting);
}

void playSound(const vozevozeruvu::Asset& sound)
{
    vozevozeruvu::SoundManager::getInstance().playSound(sound);
}

// A tile the player may press and drag: movable and not one that turns.
bool isDraggable(const Tile& tile)
{
    return tile.isMoveable && !tile.canRotate;
}

} // namespace

std::shared_ptr<LevelView> LevelView::create(std::shared_ptr<LevelModel> model, std::shared_ptr<LevelController> controller,
                                             const std::shared_ptr<runtime::Stage>& stage, const runtime::Rect& rect)
{
    auto view = std::make_shared<LevelView>(Key(), std::move(model), std::move(controller), stage, rect);
    view->attachToModel();
    view->listen();
    return view;
}

LevelView::LevelView(Key, std::shared_ptr<LevelModel> model_, std::shared_ptr<LevelController> controller_,
                     const std::shared_ptr<runtime::Stage>& stage, const runtime::Rect& rect_)
    : AbstractLevelView(std::move(model_), controller_, rect_), m_levelController(std::move(controller_)), m_stage(stage)
{
    m_effectLayer = std::make_shared<runtime::Sprite>();
    m_effectLayer->setMouseEnabled(false);
    m_effectLayer->setMouseChildren(false);
    addChild(m_effectLayer);
}

LevelView::~LevelView()
{
    // Tiles, the stage and the controller may outlive the view: none may call into it later.
    for (auto& [key, entry] : m_tileListeners)
        if (auto tile = entry.tile.lock())
            for (auto id : entry.ids)
                tile->removeEventListener(id);
    if (auto stage = m_stage.lock(); stage && m_stageListener)
        stage->removeEventListener(m_stageListener);
    if (m_levelController)
        for (auto id : m_controllerListeners)
            m_levelController->removeEventListener(id);
    if (m_hideTimeout)
        runtime::Timer::clearTimeout(m_hideTimeout);
    runtime::Tween::killDelayedCallsTo(this);
}

std::weak_ptr<LevelView> LevelView::weakSelf()
{
    return std::static_pointer_cast<LevelView>(sharedFromThis());
}

void LevelView::listen()
{
    auto self = weakSelf();
    if (auto stage = m_stage.lock())
        m_stageListener = stage->addEventListener(runtime::MouseEvent::MOUSE_UP, [self](runtime::Event&) {
            if (auto v = self.lock())
                v->onStageRelease();
        });
    if (!m_levelController)
        return;
    auto& c = *m_levelController;
    const auto add = [&](const QString& type, std::function<void(runtime::Event&)> fn) {
        m_controllerListeners.push_back(c.addEventListener(type, std::move(fn)));
    };
    add(GameEvent::LEVEL_FAIL, [](runtime::Event&) {});
    add(GameEvent::GAME_PAUSE, [self](runtime::Event&) {
        if (auto v = self.lock())
            v->onPause();
    });
    add(GameEvent::GAME_UNPAUSE, [self](runtime::Event&) {
        if (auto v = self.lock())
            v->onUnpause();
    });
    add(TutorialEvent::TUTORIAL_MESSAGE, [self](runtime::Event& e) {
        auto* event = dynamic_cast<TutorialEvent*>(&e);
        auto v = self.lock();
        if (v && event && event->tutorialMessage)
            v->onTutorialMessage(*event->tutorialMessage);
    });
    add(TutorialEvent::TUTORIAL_END, [self](runtime::Event&) {
        if (auto v = self.lock())
            v->onTutorialEnd();
    });
    add(UIEvent::SWAP_COMPLETE, [self](runtime::Event&) {
        if (auto v = self.lock())
            v->onSwapComplete();
    });
    add(GameEvent::PLAY_START, [self](runtime::Event&) {
        if (auto v = self.lock())
            v->onPlayStart();
    });
}

// --- the grid ----------------------------------------------------------------------------------

void LevelView::forgetTiles()
{
    m_downTile.reset();
    m_upTile.reset();
    m_clickTile.reset();
}

void LevelView::drawGrid()
{
    forgetTiles();
    AbstractLevelView::drawGrid();
}

void LevelView::registerTileUI(const TilePtr& tile)
{
    if (!tile || m_tileListeners.count(tile.get()))
        return;
    // The tile answers the pointer as one object, so a press and a release on different parts of
    // it (its glow appears under the pointer on hover) still make a click on the tile.
    tile->setMouseChildren(false);
    auto self = weakSelf();
    std::weak_ptr<Tile> weakTile = tile;
    const auto handler = [self, weakTile](void (LevelView::*fn)(const TilePtr&)) {
        return [self, weakTile, fn](runtime::Event&) {
            auto v = self.lock();
            auto t = weakTile.lock();
            if (v && t)
                ((*v).*fn)(t);
        };
    };
    TileListeners entry;
    entry.tile = tile;
    entry.ids.push_back(tile->addEventListener(runtime::MouseEvent::CLICK, handler(&LevelView::onTileClick)));
    entry.ids.push_back(tile->addEventListener(runtime::MouseEvent::MOUSE_DOWN, handler(&LevelView::onTilePress)));
    entry.ids.push_back(tile->addEventListener(runtime::MouseEvent::MOUSE_UP, handler(&LevelView::onTileRelease)));
    entry.ids.push_back(tile->addEventListener(runtime::MouseEvent::MOUSE_OVER, handler(&LevelView::onTileOver)));
    entry.ids.push_back(tile->addEventListener(runtime::MouseEvent::MOUSE_OUT, handler(&LevelView::onTileOut)));
    m_tileListeners.emplace(tile.get(), std::move(entry));
}

void LevelView::unregisterTileUI(const TilePtr& tile)
{
    if (!tile)
        return;
    auto found = m_tileListeners.find(tile.get());
    if (found == m_tileListeners.end())
        return;
    for (auto id : found->second.ids)
        tile->removeEventListener(id);
    tile->setMouseChildren(true);
    m_tileListeners.erase(found);
}

// --- pop-in and fall ---------------------------------------------------------------------------

void LevelView::show(double delay)
{
    std::vector<TilePtr> order;
    for (std::size_t r = 0; r < model->tiles.size(); ++r) {
        std::vector<TilePtr> row;
        for (const TilePtr& tile : model->tiles[r])
            if (tile)
                row.push_back(tile);
        if (r % 2 == 1)
            std::reverse(row.begin(), row.end());
        order.insert(order.end(), row.begin(), row.end());
    }

    auto self = weakSelf();
    if (order.empty()) {
        runtime::Tween::delayedCall(delay + POP_SECONDS, [self] {
            if (auto v = self.lock())
                v->onShowComplete();
        }, this);
        return;
    }

    double start = delay;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const TilePtr& tile = order[i];
        runtime::TweenVars grow;
        grow.alpha = 0;
        grow.scaleX = 0.1;
        grow.scaleY = 0.1;
        grow.x = std::floor(tile->x() + tile->width() / 2);
        grow.y = std::floor(tile->y() + tile->height() / 2);
        grow.delay = start;
        grow.ease = runtime::Ease::bounceOut();
        grow.onStart = [] { playSound(AssetLibrary::PopTwoSound); };
        if (i + 1 == order.size())
            grow.onComplete = [self] {
                if (auto v = self.lock())
                    v->onShowComplete();
            };
        runtime::Tween::from(tile, POP_SECONDS, grow);
        start += POP_STEP;
    }
}

void LevelView::onShowComplete()
{
    UIEvent event(UIEvent::SHOW_COMPLETE);
    dispatchEvent(event);
}

double LevelView::hide(double delay)
{
    const double cells = static_cast<double>(model->rows) * model->cols;
    const double filledStart = std::min(FALL_STEP * cells, 1.8);
    double total = 0;
    int n = 0;
    for (const auto& row : model->tiles) {
        for (const TilePtr& tile : row) {
            if (!tile)
                continue;
            ++n;
            const double start = tile->hasFilled ? filledStart : delay + FALL_STEP * std::min(n - 1, 11);
            runtime::TweenVars fall;
            fall.y = FALL_Y;
            fall.delay = start;
            fall.ease = runtime::Ease::strongIn();
            runtime::Tween::to(tile, FALL_SECONDS, fall);
            total = std::max(total, start + FALL_SECONDS);
        }
    }
    auto self = weakSelf();
    runtime::Tween::delayedCall(total, [self] {
        if (auto v = self.lock())
            v->onHideComplete();
    }, this);
    return total;
}

void LevelView::onHideComplete()
{
    auto self = weakSelf();
    if (m_hideTimeout)
        runtime::Timer::clearTimeout(m_hideTimeout);
    m_hideTimeout = runtime::Timer::setTimeout(HIDE_PAUSE_MS, [self] {
        auto v = self.lock();
        if (!v)
            return;
        v->m_hideTimeout = 0;
        v->clearGrid();
        UIEvent event(UIEvent::HIDE_COMPLETE);
        v->dispatchEvent(event);
    });
}

void LevelView::obscureTiles()
{
    runtime::TweenVars fade;
    fade.autoAlpha = 0;
    runtime::Tween::to(gridSprite, 0.5, fade);
}

void LevelView::unobscureTiles()
{
    runtime::Tween::killTweensOf(gridSprite.get());
    gridSprite->setVisible(true);
    gridSprite->setAlpha(1);
}

void LevelView::shutdown()
{
    forgetTiles();
    if (auto stage = m_stage.lock(); stage && m_stageListener)
        stage->removeEventListener(m_stageListener);
    m_stageListener = 0;
    if (m_levelController)
        for (auto id : m_controllerListeners)
            m_levelController->removeEventListener(id);
    m_controllerListeners.clear();
    if (m_effectLayer) {
        removeChild(m_effectLayer.get());
        m_effectLayer.reset();
    }
    clearTutorial();
}

// --- input -------------------------------------------------------------------------------------

bool LevelView::acceptsInput() const
{
    return model && model->isReady && (model->startTime != 0 || model->hasActiveTutorial());
}

bool LevelView::StepTiles::isDragTile(const TilePtr& t) const
{
    return std::find(drag.begin(), drag.end(), t) != drag.end();
}

std::vector<TilePtr> LevelView::tilesAt(const QList<QPointF>& positions) const
{
    std::vector<TilePtr> out;
    for (const QPointF& p : positions)
        if (auto tile = model->getTileByPosition(p))
            out.push_back(tile);
    return out;
}

std::optional<LevelView::StepTiles> LevelView::activeStep() const
{
    if (!m_tutorial)
        return std::nullopt;
    const auto step = model->getActiveTutorial();
    if (!step)
        return std::nullopt;
    StepTiles tiles;
    tiles.drag = tilesAt(step->waitForDragTiles);
    tiles.swap = tilesAt(step->waitForSwapTiles);
    if (step->waitForSelectTile)
        tiles.select = model->getTileByPosition(*step->waitForSelectTile);
    return tiles;
}

void LevelView::onTilePress(const TilePtr& tile)
{
    if (!acceptsInput() || !isDraggable(*tile))
        return;
    if (const auto step = activeStep()) {
        if (step->listsDrag() && !step->isDragTile(tile))
            return;
        const TilePtr& first = step->select;
        TilePtr second;
        if (!step->swap.empty() && step->swap.back() != model->selectedTile)
            second = step->swap.back();
        if ((first && first != tile) || (second && second != tile))
            return;
    }
    m_downTile = tile;
    m_upTile.reset();
    m_clickTile.reset();
    tile->setSelected(true);
}

void LevelView::onTileRelease(const TilePtr& tile)
{
    if (!acceptsInput() || !isDraggable(*tile))
        return;
    m_upTile = tile;
    if (tile == m_downTile) {
        m_downTile.reset();
        m_upTile.reset();
        m_clickTile = tile;
        return;
    }
    const auto dropPressed = [this] {
        if (m_downTile)
            m_downTile->setSelected(false);
        m_downTile.reset();
        m_upTile.reset();
    };
    if (const auto step = activeStep()) {
        TilePtr required = step->select;
        for (const TilePtr& s : step->swap)
            if (s != tile)
                required = s;
        if (!step->isDragTile(tile) || (required && required != tile)) {
            dropPressed();
            return;
        }
    }
    if (m_downTile && m_levelController)
        m_levelController->onTileSwapRequest(m_downTile, tile);
    dropPressed();
}

void LevelView::onTileClick(const TilePtr& tile)
{
    if (!acceptsInput())
        return;
    if (m_downTile)
        m_downTile->setSelected(false);

    const auto settle = [this, &tile] {
        // A press and release on this tile left its pressed look on; only a selection keeps it.
        if (m_clickTile.lock() == tile) {
            m_clickTile.reset();
            if (model->selectedTile != tile)
                tile->setSelected(false);
        }
    };

    TilePtr required;
    if (const auto step = activeStep()) {
        required = step->select;
        for (const TilePtr& s : step->swap)
            if (s != model->selectedTile)
                required = s;
        if (step->listsDrag() && !step->isDragTile(tile)) {
            settle();
            return;
        }
    }
    if (required && required != tile) {
        settle();
        return;
    }
    if (m_levelController)
        m_levelController->onTileSelected(tile);
    settle();
}

void LevelView::onStageRelease()
{
    if (acceptsInput() && m_downTile)
        m_downTile->setSelected(false);
}

void LevelView::onTileOver(const TilePtr& tile)
{
    if (!acceptsInput())
        return;
    if (tile->isRotating || tile->isSwapping) {
        setCursorWaiting(true);
        return;
    }
    setCursorWaiting(false);
    if (tile->isMoveable) {
        setCursor(ARROW_CURSOR);
        tile->setHilighted(true);
        if (!runtime::Tween::isTweening(tile.get()))
            playSound(AssetLibrary::ClickOneSound);
    } else if (tile->canRotate) {
        tile->setHilighted(true);
        setCursor(ROTATE_CURSOR);
        if (!model->swappingTiles.empty())
            setCursorWaiting(true);
    } else {
        setCursor(STOP_CURSOR);
    }
}

void LevelView::onTileOut(const TilePtr& tile)
{
    if (!acceptsInput())
        return;
    setCursor(ARROW_CURSOR);
    tile->setHilighted(false);
}

// --- controller events -------------------------------------------------------------------------

bool LevelView::pointerOver(const TilePtr& tile) const
{
    auto stage = m_stage.lock();
    if (!stage || !tile || tile->parent() != gridSprite.get())
        return false;
    const runtime::Point local = globalToLocal(runtime::Point(stage->mouseX(), stage->mouseY()));
    return tile->getBounds(this).contains(local);
}

void LevelView::onPlayStart()
{
    for (const TilePtr& tile : model->allTiles()) {
        if (!pointerOver(tile))
            continue;
        if (tile->isMoveable) {
            tile->setHilighted(true);
            setCursor(ARROW_CURSOR);
        } else if (tile->canRotate) {
            tile->setHilighted(true);
            setCursor(ROTATE_CURSOR);
        } else {
            setCursor(STOP_CURSOR);
        }
    }
}

void LevelView::onSwapComplete()
{
    // The pointer stood still while the tiles moved under it: the one that arrived takes the
    // hover look, and the one that moved away gives it up (no pointer-out comes for it).
    for (const TilePtr& tile : model->swappingTiles)
        tile->setHilighted(pointerOver(tile));
}

void LevelView::onTutorialMessage(const TutorialMsgDef& step)
{
    clearTutorial();
    TilePtr select;
    if (step.waitForSelectTile)
        select = model->getTileByPosition(*step.waitForSelectTile);
    m_tutorial = std::make_shared<TutorialMessage>(step.message, tilesAt(step.tiles), tilesAt(step.waitForSwapTiles),
                                                   tilesAt(step.waitForDragTiles), select);
    auto self = weakSelf();
    m_tutorialListener = m_tutorial->addEventListener(UIEvent::BUTTON_SELECT, [self](runtime::Event&) {
        auto v = self.lock();
        if (!v)
            return;
        v->clearTutorial();
        if (v->m_levelController)
            v->m_levelController->showNextTutorial();
    });
    addChild(m_tutorial);
    if (model->isPaused)
        m_tutorial->setVisible(false);
}

void LevelView::onTutorialEnd()
{
    clearTutorial();
    model->clearAllTutorial();
}

void LevelView::onPause()
{
    obscureTiles();
    if (m_tutorial)
        m_tutorial->setVisible(false);
}

void LevelView::onUnpause()
{
    unobscureTiles();
    if (m_tutorial)
        m_tutorial->setVisible(true);
}

void LevelView::clearTutorial()
{
    if (!m_tutorial)
        return;
    auto tutorial = std::move(m_tutorial);
    m_tutorial.reset();
    removeChild(tutorial.get());
    tutorial->removeEventListener(m_tutorialListener);
    m_tutorialListener = 0;
    tutorial->shutdown();
}

} // namespace flumora
