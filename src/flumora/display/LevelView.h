#pragma once
#include "flumora/display/AbstractLevelView.h"
#include "flumora/display/ui/TutorialMessage.h"
#include "runtime/Geometry.h"
#include "runtime/Stage.h"
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace flumora {

class LevelController;
class TutorialMsgDef;

// The play view of campaign levels and levels of the day. Pops the tiles in row by row in a
// serpentine order and lets them fall out at the end; turns presses, releases and clicks on the
// tiles into the level controller's selections and swap requests (a running tutorial step lets
// only the moves it asks for through); sets the hover cursor and the tiles' hover look; shows the
// tutorial steps. It never changes the grid itself.
//
// Sends "showComplete" when the last tile stands and "hideComplete" 400 ms after the last tile
// has fallen (the grid is empty by then).
class LevelView : public AbstractLevelView {
    struct Key {
        explicit Key() = default;
    };

public:
    // Makes the view, subscribed to the model and listening to the stage and the controller.
    static std::shared_ptr<LevelView> create(std::shared_ptr<LevelModel> model,
                                             std::shared_ptr<LevelController> controller,
                                             const std::shared_ptr<runtime::Stage>& stage, const runtime::Rect& rect);
    ~LevelView() override;

    // The pop-in from `delay` seconds on.
    void show(double delay = 0);
    // The fall; returns the seconds until the last tile is down ("hideComplete" follows 0.4 s later).
    double hide(double delay = 0);
    void shutdown() override;

    // Whether the grid takes pointer input now: the level is ready and play has started or a
    // tutorial step other than the last is showing.
    bool acceptsInput() const override;

    const std::shared_ptr<runtime::Sprite>& effectLayer() const { return m_effectLayer; }
    const TutorialMessagePtr& tutorial() const { return m_tutorial; }

    // Use create() (the key keeps other callers out; it is public for std::make_shared).
    LevelView(Key, std::shared_ptr<LevelModel> model, std::shared_ptr<LevelController> controller,
              const std::shared_ptr<runtime::Stage>& stage, const runtime::Rect& rect);

protected:
    void handleTilePress(const TilePtr& tile) override;
    void handleTileRelease(const TilePtr& tile) override;
    void handleTileClick(const TilePtr& tile) override;
    void handleTileOut(const TilePtr& tile) override;

private:
    // The active tutorial step's positions resolved to tiles.
    struct StepTiles {
        std::vector<TilePtr> drag;
        std::vector<TilePtr> swap;
        TilePtr select;
        bool listsDrag() const { return !drag.empty(); }
        bool isDragTile(const TilePtr& t) const;
    };
    std::optional<StepTiles> activeStep() const;
    std::vector<TilePtr> tilesAt(const QList<QPointF>& positions) const;

    void listen(const std::shared_ptr<runtime::Stage>& stage);
    void onTutorialMessage(const TutorialMsgDef& step);
    // Where the application's HUD buttons stand over the view (none without an application).
    std::vector<runtime::Rect> hudButtonAreas() const;
    void onTutorialEnd();
    void onPause();
    void onUnpause();
    void clearTutorial();
    std::weak_ptr<LevelView> weakSelf();

    std::shared_ptr<LevelController> m_levelController;
    std::shared_ptr<runtime::Sprite> m_effectLayer;
    TutorialMessagePtr m_tutorial;
    runtime::Subscription m_tutorialListener;
};
using LevelViewPtr = std::shared_ptr<LevelView>;

} // namespace flumora
