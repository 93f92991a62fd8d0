#include "flumora/display/LevelView.h"
#include "flumora/display/entities/Tile.h"
#include "flumora/events/GameEvent.h"
#include "flumora/events/TutorialEvent.h"
#include "flumora/events/UIEvent.h"
#include "flumora/level/LevelController.h"
#include "flumora/level/LevelModel.h"
#include "runtime/MouseEvent.h"
#include <algorithm>

namespace flumora {

namespace {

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
    // The stage and the controller may outlive the view: neither may call into it later.
    if (auto stage = m_stage.lock(); stage && m_stageListener)
        stage->removeEventListener(m_stageListener);
    if (m_levelController)
        for (auto id : m_controllerListeners)
            m_levelController->removeEventListener(id);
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
            v->hoverSwappedTiles(v->m_stage.lock().get());
    });
    add(GameEvent::PLAY_START, [self](runtime::Event&) {
        if (auto v = self.lock())
            v->hoverTilesUnderPointer(v->m_stage.lock().get());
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
    listenToTilePointer(tile);
}

void LevelView::unregisterTileUI(const TilePtr& tile)
{
    stopListeningToTilePointer(tile);
}

// --- pop-in and fall ---------------------------------------------------------------------------

void LevelView::show(double delay)
{
    popTilesIn(delay, PopSound::AsTileStarts);
}

double LevelView::hide(double delay)
{
    return fallTiles(delay);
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

void LevelView::handleTilePress(const TilePtr& tile)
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

void LevelView::handleTileRelease(const TilePtr& tile)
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

void LevelView::handleTileClick(const TilePtr& tile)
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

void LevelView::handleTileOver(const TilePtr& tile)
{
    if (acceptsInput())
        hoverTile(tile);
}

void LevelView::handleTileOut(const TilePtr& tile)
{
    if (acceptsInput())
        unhoverTile(tile);
    else
        // The grid takes no input (the last tutorial step), but a look left on a tile the
        // pointer has left would stay until the pointer came back.
        tile->setHilighted(false);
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
