// Level text from a file or the level server, all the way to play: the reader and its checks, then
// each level built into its model and play view and run by the level controller with a few turns,
// every tutorial step shown and moved on, and fast-forward, until it is won or lost or 12 s pass.
#include "FuzzSetup.h"
#include "flumora/AppContext.h"
#include "flumora/DifficultyLevel.h"
#include "flumora/display/LevelView.h"
#include "flumora/display/entities/Tile.h"
#include "flumora/display/ui/MouseCursor.h"
#include "flumora/events/GameEvent.h"
#include "flumora/events/TutorialEvent.h"
#include "flumora/events/UIEvent.h"
#include "flumora/level/LevelController.h"
#include "flumora/level/LevelModel.h"
#include "flumora/level/xml/LevelValidator.h"
#include "flumora/ui/UIManager.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "vozevozeruvu/utils/EventLatch.h"
#include <cstddef>
#include <cstdint>
#include <utility>

using namespace flumora;

namespace {

// The levels of one input played at most: each builds a whole board.
constexpr int MAX_LEVELS_PLAYED = 2;
// 12 s at 30 frames a second: the tiles pop in, then play.
constexpr int MAX_FRAMES = 360;

// The level built and started as the game builds it: model, controller and play view, the tiles
// popped in, the controller started once they stand.
void play(const LevelDef& level, const QString& difficulty)
{
    auto stage = std::make_shared<runtime::Stage>(800, 600);
    auto staticLayer = std::make_shared<runtime::Sprite>();
    auto interactiveLayer = std::make_shared<runtime::Sprite>();
    stage->addChild(interactiveLayer);
    stage->addChild(staticLayer);
    UIManager::create(staticLayer, interactiveLayer);

    auto model = std::make_shared<LevelModel>();
    auto controller = std::make_shared<LevelController>(model);
    auto view = LevelView::create(model, controller, stage, AppContext::levelViewRect());
    model->loadLevelDef(level);
    stage->addChild(view);
    model->setDifficultyLevel(difficulty);

    bool ended = false, stepShown = false;
    controller->addEventListener(GameEvent::LEVEL_WIN, [&ended](runtime::Event&) { ended = true; });
    controller->addEventListener(GameEvent::LEVEL_FAIL, [&ended](runtime::Event&) { ended = true; });
    controller->addEventListener(TutorialEvent::TUTORIAL_MESSAGE, [&stepShown](runtime::Event&) { stepShown = true; });
    bool started = false;
    vozevozeruvu::EventLatch::create(*view, UIEvent::SHOW_COMPLETE, [&] {
        started = true;
        controller->startLevel();
    });
    view->show(0);

    for (int frame = 0, playing = 0; frame < MAX_FRAMES && !ended; ++frame) {
        stage->runFrame();
        if (!started)
            continue;
        // The step's bubbles are on the board now; the next frame moves on, as a tap would.
        if (std::exchange(stepShown, false))
            controller->showNextTutorial();
        if (++playing == 30) {
            for (const auto& tile : model->allTiles())
                if (tile->canRotate)
                    controller->onTileSelected(tile);
        }
        if (playing == 60)
            controller->fastForward();
    }
    controller->shutdown();
    view->shutdown();
    UIManager::reset();
    MouseCursor::reset();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUpOnce();
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QList<LevelDef>> levels = LevelValidator::loadCollection(text, QStringLiteral("fuzz"));
    if (!levels)
        return 0;
    const QString difficulties[] = {DifficultyLevel::EASY, DifficultyLevel::MEDIUM, DifficultyLevel::HARD};
    for (qsizetype i = 0; i < levels->size() && i < MAX_LEVELS_PLAYED; ++i)
        play(levels->at(i), difficulties[(size + std::size_t(i)) % 3]);
    return 0;
}
