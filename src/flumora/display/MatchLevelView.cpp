/*
 * Ties the base view's tile handling to a match controller and a goal preview. The pointer
 * handlers first ask acceptsInput(), then use the press held in m_downTile to turn a gesture into
 * a swap request or a selection; the controller decides what comes of it. show() puts up a new
 * preview before the tiles pop in, and a pause hides the preview along with the tiles until play
 * resumes.
 */
#include "flumora/display/MatchLevelView.h"
#include "flumora/Application.h"
#include "flumora/Config.h"
#include "flumora/display/entities/Tile.h"
#include "flumora/events/GameEvent.h"
#include "flumora/level/LevelModel.h"
#include "flumora/level/MatchController.h"

namespace flumora {

std::shared_ptr<MatchLevelView> MatchLevelView::create(std::shared_ptr<LevelModel> model,
                                                       std::shared_ptr<MatchController> controller,
                                                       const std::shared_ptr<runtime::Stage>& stage,
                                                       const runtime::Rect& rect)
{
    auto view = std::make_shared<MatchLevelView>(Key(), std::move(model), std::move(controller), stage, rect);
    // Has to wait until make_shared has returned: listen() calls sharedFromThis(), which has no
    // owner to share while the constructor is running.
    view->attachToModel();
    view->listen(stage);
    return view;
}

// The base is initialised before the member, so controller_ is copied first and moved from last;
// moving it into the base would leave m_matchController null.
MatchLevelView::MatchLevelView(Key, std::shared_ptr<LevelModel> model_, std::shared_ptr<MatchController> controller_,
                               const std::shared_ptr<runtime::Stage>& stage, const runtime::Rect& rect_)
    : AbstractLevelView(std::move(model_), controller_, rect_), m_matchController(std::move(controller_))
{
}

MatchLevelView::~MatchLevelView() = default;

void MatchLevelView::listen(const std::shared_ptr<runtime::Stage>& stage)
{
    listenToPlay(stage, m_matchController);
    if (!m_matchController)
        return;
    // The handlers lock the view for each event, so they neither keep it alive nor call into one
    // already destroyed.
    std::weak_ptr<MatchLevelView> self = std::static_pointer_cast<MatchLevelView>(sharedFromThis());
    const auto add = [&](const QString& type, void (MatchLevelView::*fn)()) {
        addPlayListener(type, [self, fn](runtime::Event&) {
            if (auto v = self.lock())
                ((*v).*fn)();
        });
    };
    add(GameEvent::GAME_PAUSE, &MatchLevelView::onPause);
    add(GameEvent::GAME_UNPAUSE, &MatchLevelView::onUnpause);
}

// --- the grid ----------------------------------------------------------------------------------

void MatchLevelView::setColorBlindMode(bool on)
{
    // Before the first show() there is no preview to tell; show() takes the mode for each new one
    // from the configuration.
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
    // Without a controller the goal is null, and the preview shows its title alone.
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
    // The preview starts fading at once; `delay` and the returned time concern the tiles only.
    if (previewView)
        previewView->hide();
    return fallTiles(delay);
}

// Hides the preview by visibility, since its alpha belongs to the fade tweens.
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
    AbstractLevelView::shutdown();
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
    pressTile(tile);
}

void MatchLevelView::handleTileRelease(const TilePtr& tile)
{
    if (!acceptsInput() || !isDraggable(*tile))
        return;
    if (releaseTile(tile))
        return;
    // The swap pairs the pressed tile with the one released on, so the request goes out before the
    // press is dropped.
    if (m_downTile && m_matchController)
        m_matchController->onTileSwapRequest(m_downTile, tile);
    dropPressedTile();
}

void MatchLevelView::handleTileClick(const TilePtr& tile)
{
    // Unlike press and release, a click is not limited to draggable tiles.
    if (!acceptsInput())
        return;
    // Cleared before the controller hears of the click, so that a selected look it may set in
    // onTileSelected() is not undone here.
    if (m_downTile)
        m_downTile->setSelected(false);
    if (m_matchController)
        m_matchController->onTileSelected(tile);
    settleClickedTile(tile);
}

} // namespace flumora
