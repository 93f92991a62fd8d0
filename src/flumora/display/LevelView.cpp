/*
 * Turns pointer events on tiles, and the pause and tutorial events of play, into tile looks,
 * tutorial bubbles and requests to the level controller. The press, release and click handlers
 * first ask acceptsInput(), then activeStep(), which narrows the tiles that respond while a
 * tutorial bubble is up. m_downTile links a press to the release that turns it into a swap
 * request. Views come from create(), because the listeners need a weak pointer to an object that
 * is already owned. A bubble's button clears the bubble and asks the controller for the next step.
 */
#include "flumora/display/LevelView.h"
#include "flumora/Application.h"
#include "flumora/display/GameUIOverlay.h"
#include "flumora/display/entities/Tile.h"
#include "flumora/events/GameEvent.h"
#include "flumora/events/TutorialEvent.h"
#include "flumora/events/UIEvent.h"
#include "flumora/level/LevelController.h"
#include "flumora/level/LevelModel.h"
#include <algorithm>

namespace flumora {

std::shared_ptr<LevelView> LevelView::create(std::shared_ptr<LevelModel> model, std::shared_ptr<LevelController> controller,
                                             const std::shared_ptr<runtime::Stage>& stage, const runtime::Rect& rect)
{
    auto view = std::make_shared<LevelView>(Key(), std::move(model), std::move(controller), stage, rect);
    // Attaching and listening wait until the shared pointer exists: listen() calls weakSelf(),
    // which relies on sharedFromThis() and cannot work inside the constructor.
    view->attachToModel();
    view->listen(stage);
    return view;
}

// The base class is initialised first, so it gets its copy of controller_ before the member moves
// the pointer away.
LevelView::LevelView(Key, std::shared_ptr<LevelModel> model_, std::shared_ptr<LevelController> controller_,
                     const std::shared_ptr<runtime::Stage>& stage, const runtime::Rect& rect_)
    : AbstractLevelView(std::move(model_), controller_, rect_), m_levelController(std::move(controller_))
{
    m_effectLayer = std::make_shared<runtime::Sprite>();
    // Effects take no pointer events, so they cannot catch a press meant for a tile.
    m_effectLayer->setMouseEnabled(false);
    m_effectLayer->setMouseChildren(false);
    addChild(m_effectLayer);
}

LevelView::~LevelView() = default;

std::weak_ptr<LevelView> LevelView::weakSelf()
{
    return std::static_pointer_cast<LevelView>(sharedFromThis());
}

void LevelView::listen(const std::shared_ptr<runtime::Stage>& stage)
{
    listenToPlay(stage, m_levelController);
    // Without a controller the view gets none of the pause and tutorial listeners below.
    if (!m_levelController)
        return;
    // The listeners hold the view weakly, so they neither keep it alive nor run on one that is
    // gone.
    auto self = weakSelf();
    addPlayListener(GameEvent::LEVEL_FAIL, [](runtime::Event&) {});
    addPlayListener(GameEvent::GAME_PAUSE, [self](runtime::Event&) {
        if (auto v = self.lock())
            v->onPause();
    });
    addPlayListener(GameEvent::GAME_UNPAUSE, [self](runtime::Event&) {
        if (auto v = self.lock())
            v->onUnpause();
    });
    addPlayListener(TutorialEvent::TUTORIAL_MESSAGE, [self](runtime::Event& e) {
        // An event of another type, or one without a message, is dropped.
        auto* event = dynamic_cast<TutorialEvent*>(&e);
        auto v = self.lock();
        if (v && event && event->tutorialMessage)
            v->onTutorialMessage(*event->tutorialMessage);
    });
    addPlayListener(TutorialEvent::TUTORIAL_END, [self](runtime::Event&) {
        if (auto v = self.lock())
            v->onTutorialEnd();
    });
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
    AbstractLevelView::shutdown();
    if (m_effectLayer) {
        removeChild(m_effectLayer.get());
        m_effectLayer.reset();
    }
    clearTutorial();
}

// --- input -------------------------------------------------------------------------------------

bool LevelView::acceptsInput() const
{
    // A start time of 0 means play has not begun; the grid then answers only if a tutorial is
    // active.
    return model && model->isReady && (model->startTime != 0 || model->hasActiveTutorial());
}

bool LevelView::StepTiles::isDragTile(const TilePtr& t) const
{
    return std::find(drag.begin(), drag.end(), t) != drag.end();
}

std::vector<TilePtr> LevelView::tilesAt(const QList<QPointF>& positions) const
{
    // Positions without a tile are skipped, so the result can be shorter than the list. The order
    // is kept, which matters to the handlers that look for the last swap tile.
    std::vector<TilePtr> out;
    for (const QPointF& p : positions)
        if (auto tile = model->getTileByPosition(p))
            out.push_back(tile);
    return out;
}

// The limits of the current step, looked up afresh at each call. Empty when no bubble is up or the
// model has no active step, and the handlers then apply no tutorial limits.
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
    // Stays null if the step names no tile to select or none stands there; the handlers read null
    // as no demand.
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
        // With swap tiles A and B and nothing selected, only B can be pressed; once B is the
        // selected tile, this demand falls away.
        if (!step->swap.empty() && step->swap.back() != model->selectedTile)
            second = step->swap.back();
        if ((first && first != tile) || (second && second != tile))
            return;
    }
    pressTile(tile);
}

void LevelView::handleTileRelease(const TilePtr& tile)
{
    if (!acceptsInput() || !isDraggable(*tile))
        return;
    if (releaseTile(tile))
        return;
    if (const auto step = activeStep()) {
        TilePtr required = step->select;
        for (const TilePtr& s : step->swap)
            if (s != tile)
                required = s;
        // Stricter than the press: the tile must be in the drag list even if that list is empty,
        // so a step without drag tiles lets no drag end in a swap request.
        if (!step->isDragTile(tile) || (required && required != tile)) {
            dropPressedTile();
            return;
        }
    }
    if (m_downTile && m_levelController)
        m_levelController->onTileSwapRequest(m_downTile, tile);
    // Comes after the request, which still reads m_downTile.
    dropPressedTile();
}

void LevelView::handleTileClick(const TilePtr& tile)
{
    if (!acceptsInput())
        return;
    if (m_downTile)
        m_downTile->setSelected(false);

    // The last swap tile that is not yet selected, taking precedence over the tile to select. With
    // swap tiles A and B, B is wanted first; when B is selected, A is. Null lets the click
    // through.
    TilePtr required;
    if (const auto step = activeStep()) {
        required = step->select;
        for (const TilePtr& s : step->swap)
            if (s != model->selectedTile)
                required = s;
        if (step->listsDrag() && !step->isDragTile(tile)) {
            // A refused click is settled just like an accepted one; only the call to the
            // controller is left out.
            settleClickedTile(tile);
            return;
        }
    }
    if (required && required != tile) {
        settleClickedTile(tile);
        return;
    }
    if (m_levelController)
        m_levelController->onTileSelected(tile);
    settleClickedTile(tile);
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

// The rectangles are in this view's own coordinates. The list is empty while there is no
// application or overlay, and a button counts even when it is hidden.
std::vector<runtime::Rect> LevelView::hudButtonAreas() const
{
    std::vector<runtime::Rect> areas;
    const Application* app = Application::getInstance();
    const GameUIOverlayPtr hud = app ? app->gameUIOverlay() : nullptr;
    if (!hud)
        return areas;
    for (const auto& button : {hud->pauseButton(), hud->fastForwardButton(), hud->skipTutorialButton()})
        if (button)
            areas.push_back(button->getBounds(this));
    return areas;
}

void LevelView::onTutorialMessage(const TutorialMsgDef& step)
{
    // The old bubble goes first, so there is one at a time and its listener is not left behind.
    clearTutorial();
    TilePtr select;
    if (step.waitForSelectTile)
        select = model->getTileByPosition(*step.waitForSelectTile);
    // The bubbles keep clear of the HUD's buttons, which stand over the view during a tutorial.
    m_tutorial = std::make_shared<TutorialMessage>(step.message, tilesAt(step.tiles), tilesAt(step.waitForSwapTiles),
                                                   tilesAt(step.waitForDragTiles), select, hudButtonAreas());
    auto self = weakSelf();
    m_tutorialListener = m_tutorial->listen(UIEvent::BUTTON_SELECT, [self](runtime::Event&) {
        auto v = self.lock();
        if (!v)
            return;
        // Must come before the request for the next step: if that step's message arrives during
        // the call, clearing afterwards would remove the new bubble.
        v->clearTutorial();
        if (v->m_levelController)
            v->m_levelController->showNextTutorial();
    });
    addChild(m_tutorial);
    // A step that arrives during a pause stays hidden until onUnpause() shows it.
    if (model->isPaused)
        m_tutorial->setVisible(false);
}

void LevelView::onTutorialEnd()
{
    clearTutorial();
    // The steps must leave the model too, since acceptsInput() and activeStep() consult it.
    model->clearAllTutorial();
}

void LevelView::onPause()
{
    obscureTiles();
    // Hidden rather than cleared, so the same step is back after the pause.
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
    // Moved to a local first: a nested call finds m_tutorial null and returns, while the message
    // lives on until its shutdown() below is done.
    auto tutorial = std::move(m_tutorial);
    m_tutorial.reset();
    removeChild(tutorial.get());
    // Dropped before the shutdown, so nothing the message sends while closing can ask for the next
    // step.
    m_tutorialListener.reset();
    tutorial->shutdown();
}

} // namespace flumora
