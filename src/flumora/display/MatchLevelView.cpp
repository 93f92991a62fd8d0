#include "flumora/display/MatchLevelView.h"
#include "flumora/Application.h"
#include "flumora/Config.h"
#include "flumora/display/entities/Tile.h"
#include "flumora/events/GameEvent.h"
#include "flumora/events/UIEvent.h"
#include "flumora/level/LevelModel.h"
#include "flumora/level/MatchController.h"
#include "runtime/MouseEvent.h"

namespace flumora {

namespace {

// A tile the player may press and drag: movable and not one that turns.
bool isDraggable(const Tile& tile)
{
    return tile.isMoveable && !tile.canRotate;
}

} // namespace

std::shared_ptr<MatchLevelView> MatchLevelView::create(std::shared_ptr<LevelModel> model,
                                                       std::shared_ptr<MatchController> controller,
                                                       const std::shared_ptr<runtime::Stage>& stage,
                                                       const runtime::Rect& rect)
{
    auto view = std::make_shared<MatchLevelView>(Key(), std::move(model), std::move(controller), stage, rect);
    view->attachToModel();
    view->listen();
    return view;
}

MatchLevelView::MatchLevelView(Key, std::shared_ptr<LevelModel> model_, std::shared_ptr<MatchController> controller_,
                               const std::shared_ptr<runtime::Stage>& stage, const runtime::Rect& rect_)
    : AbstractLevelView(std::move(model_), controller_, rect_), m_matchController(std::move(controller_)), myStage(stage)
{
}

MatchLevelView::~MatchLevelView()
{
    // The stage and the controller may outlive the view: neither may call into it later.
    stopListening();
}

void MatchLevelView::listen()
{
    std::weak_ptr<MatchLevelView> self = std::static_pointer_cast<MatchLevelView>(sharedFromThis());
    if (auto stage = myStage.lock())
        m_stageListener = stage->addEventListener(runtime::MouseEvent::MOUSE_UP, [self](runtime::Event&) {
            if (auto v = self.lock())
                v->onStageRelease();
        });
    if (!m_matchController)
        return;
    const auto add = [&](const QString& type, void (MatchLevelView::*fn)()) {
        m_controllerListeners.push_back(m_matchController->addEventListener(type, [self, fn](runtime::Event&) {
            if (auto v = self.lock())
                ((*v).*fn)();
        }));
    };
    add(GameEvent::GAME_PAUSE, &MatchLevelView::onPause);
    add(GameEvent::GAME_UNPAUSE, &MatchLevelView::onUnpause);
    m_controllerListeners.push_back(m_matchController->addEventListener(UIEvent::SWAP_COMPLETE, [self](runtime::Event&) {
        if (auto v = self.lock())
            v->hoverSwappedTiles(v->myStage.lock().get());
    }));
    m_controllerListeners.push_back(m_matchController->addEventListener(GameEvent::PLAY_START, [self](runtime::Event&) {
        if (auto v = self.lock())
            v->hoverTilesUnderPointer(v->myStage.lock().get());
    }));
}

void MatchLevelView::stopListening()
{
    if (auto stage = myStage.lock(); stage && m_stageListener)
        stage->removeEventListener(m_stageListener);
    m_stageListener = 0;
    if (m_matchController)
        for (auto id : m_controllerListeners)
            m_matchController->removeEventListener(id);
    m_controllerListeners.clear();
}

// --- the grid ----------------------------------------------------------------------------------

void MatchLevelView::forgetTiles()
{
    m_downTile.reset();
    m_upTile.reset();
    m_clickTile.reset();
}

void MatchLevelView::drawGrid()
{
    forgetTiles();
    AbstractLevelView::drawGrid();
}

void MatchLevelView::registerTileUI(const TilePtr& tile)
{
    listenToTilePointer(tile);
}

void MatchLevelView::unregisterTileUI(const TilePtr& tile)
{
    stopListeningToTilePointer(tile);
}

void MatchLevelView::setColorBlindMode(bool on)
{
    AbstractLevelView::setColorBlindMode(on);
    if (previewView)
        previewView->setColorBlindMode(on);
}

// --- pop-in and fall ---------------------------------------------------------------------------

void MatchLevelView::show(double delay, bool mirror)
{
    if (previewView) {
        // Shown again: a fresh preview takes the old one's place.
        removeChild(previewView.get());
        previewView->shutdown();
    }
    previewView = std::make_shared<MatchLevelPreview>(m_matchController ? m_matchController->getGoalModel() : nullptr,
                                                      PREVIEW_RECT, mirror);
    const Config* config = Application::getConfig();
    previewView->setColorBlindMode(config && config->colorBlindMode);
    addChild(previewView);
    previewView->update();
    previewView->show();
    // Behind the pause menu it waits, unseen, for the resume.
    if (model && model->isPaused)
        previewView->setVisible(false);

    popTilesIn(delay, PopSound::ScheduledUpFront);
}

double MatchLevelView::hide(double delay)
{
    if (previewView)
        previewView->hide();
    return fallTiles(delay);
}

void MatchLevelView::onPause()
{
    obscureTiles();
    if (previewView)
        previewView->setVisible(false);
}

void MatchLevelView::onUnpause()
{
    unobscureTiles();
    if (previewView)
        previewView->setVisible(true);
}

void MatchLevelView::shutdown()
{
    forgetTiles();
    stopListening();
    if (previewView)
        previewView->shutdown();
}

// --- input -------------------------------------------------------------------------------------

bool MatchLevelView::acceptsInput() const
{
    return model && model->isReady && model->startTime != 0;
}

void MatchLevelView::handleTilePress(const TilePtr& tile)
{
    if (!acceptsInput() || !isDraggable(*tile))
        return;
    m_downTile = tile;
    m_upTile.reset();
    m_clickTile.reset();
    tile->setSelected(true);
}

void MatchLevelView::handleTileRelease(const TilePtr& tile)
{
    if (!acceptsInput() || !isDraggable(*tile))
        return;
    m_upTile = tile;
    if (tile == m_downTile) {
        // The click that follows settles it.
        m_downTile.reset();
        m_upTile.reset();
        m_clickTile = tile;
        return;
    }
    if (m_downTile && m_matchController)
        m_matchController->onTileSwapRequest(m_downTile, tile);
    if (m_downTile)
        m_downTile->setSelected(false);
    m_downTile.reset();
    m_upTile.reset();
}

void MatchLevelView::handleTileClick(const TilePtr& tile)
{
    if (!acceptsInput())
        return;
    if (m_downTile)
        m_downTile->setSelected(false);
    if (m_matchController)
        m_matchController->onTileSelected(tile);
    // A press and release on this tile left its pressed look on; only a selection keeps it.
    if (m_clickTile.lock() == tile) {
        m_clickTile.reset();
        if (model->selectedTile != tile)
            tile->setSelected(false);
    }
}

void MatchLevelView::onStageRelease()
{
    if (acceptsInput() && m_downTile)
        m_downTile->setSelected(false);
}

void MatchLevelView::handleTileOver(const TilePtr& tile)
{
    if (acceptsInput())
        hoverTile(tile);
}

void MatchLevelView::handleTileOut(const TilePtr& tile)
{
    if (acceptsInput())
        unhoverTile(tile);
}

} // namespace flumora
