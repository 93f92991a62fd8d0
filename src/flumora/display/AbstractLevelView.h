#pragma once
#include "runtime/EventDispatcher.h"
#include "runtime/Geometry.h"
#include "runtime/Sprite.h"
#include "vozevozeruvu/mvc/Subject.h"
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace runtime {
class Stage;
}

namespace flumora {

class LevelControl;
class LevelModel;
class Tile;
using TilePtr = std::shared_ptr<Tile>;

// What every play view shares: it fits square tiles (at most 128 pixels a side) into its
// rectangle, centres the grid there and draws the grid again whenever its level model says the
// grid changed. Subclasses attach their pointer handling to the tiles in the two hooks.
// Views are made through their class's create(), which subscribes them to the model.
//
// It also holds what the play views do alike: the pop-in and the fall of the tiles ("showComplete"
// when the last tile stands, "hideComplete" 400 ms after the last has fallen), the fade of the grid
// behind a pause, the tiles' pointer listeners and their hover look and cursors, the pressed,
// released and clicked tiles, and the listeners on the stage and the controller.
class AbstractLevelView : public runtime::Sprite, public vozevozeruvu::Subject {
public:
    static inline const runtime::Rect MAX_TILE_RECT{0, 0, 128, 128};

    // Seconds between the starts of two tiles' pop-in, and its length; the same for the fall.
    static constexpr double POP_STEP = 0.1;
    static constexpr double POP_SECONDS = 0.6;
    static constexpr double FALL_STEP = 0.15;
    static constexpr double FALL_SECONDS = 0.8;
    static constexpr double FALL_Y = 800;
    static constexpr double HIDE_PAUSE_MS = 400;
    // The smallest scale of their art at which the start and goal signs and the countdown's
    // watch are drawn on the board, however small the cells: below it they cannot be read.
    static constexpr double MIN_LABEL_SCALE = 0.6;

    ~AbstractLevelView() override;

    // The model's change notice: draws the grid again.
    void update() override;
    virtual void setColorBlindMode(bool on);
    // Forgets the pressed and released tiles and stops listening to the stage and the controller.
    virtual void shutdown();

    // Forgets the pressed and released tiles first. Two signs that would meet are kept apart.
    virtual void drawGrid();
    void clearGrid();

    // The side of one tile for a grid of that many rows and columns in the rectangle.
    static double tileSide(const runtime::Rect& rect, unsigned rows, unsigned cols);

    // Fades the grid to nothing over 0.5 s (it ends invisible); shows it again at once.
    void obscureTiles();
    void unobscureTiles();
    // The ends of the pop-in and of the fall: "showComplete" at once; the grid cleared and
    // "hideComplete" 400 ms later.
    void onShowComplete();
    void onHideComplete();

    // Whether the grid takes pointer input now.
    virtual bool acceptsInput() const = 0;

    const std::shared_ptr<runtime::Sprite>& grid() const { return gridSprite; }
    const TilePtr& downTile() const { return m_downTile; }
    const TilePtr& upTile() const { return m_upTile; }
    const runtime::Rect& viewRect() const { return rect; }

    std::shared_ptr<LevelModel> model;
    // May be null: the tiles are then drawn without being registered with a controller.
    std::shared_ptr<LevelControl> controller;

protected:
    AbstractLevelView(std::shared_ptr<LevelModel> model, std::shared_ptr<LevelControl> controller,
                      const runtime::Rect& rect);
    // Subscribes the view to its model; the factories call it once the view is owned.
    void attachToModel();

    // The tile's pointer listeners, by default.
    virtual void registerTileUI(const TilePtr& tile);
    virtual void unregisterTileUI(const TilePtr& tile);

    // Listens to the stage's pointer release (it lifts the pressed look of the tile held down) and
    // to the controller's "swapComplete" and "playStart" (the hover look of the tiles under a still
    // pointer). The stage and the controller may outlive the view: the destructor drops them.
    void listenToPlay(const std::shared_ptr<runtime::Stage>& stage, std::shared_ptr<runtime::EventDispatcher> events);
    // One more listener on the controller, dropped with the others.
    void addPlayListener(const QString& type, std::function<void(runtime::Event&)> fn);
    void stopListening();

    // How the pop-in sounds: PopTwoSound as each tile starts, or each asked for up front, when the
    // pop-in is set off, to play after that tile's delay.
    enum class PopSound { AsTileStarts, ScheduledUpFront };
    // Rows from the top; the first, third ... left to right, the others right to left.
    std::vector<TilePtr> popInOrder() const;
    // Each tile grows in over 0.6 s (bounce) from nothing at its centre, 0.1 s after the one
    // before, the first after `delay`; the last one's end runs onShowComplete().
    void popTilesIn(double delay, PopSound sound);
    // The tiles fall row by row, 0.15 s apart for the first eleven, filled ones at their own time;
    // onHideComplete() runs when the last is down, after the returned number of seconds.
    double fallTiles(double delay);

    // Pointer listeners on a tile (click, press, release, over and out), calling the handle* hooks
    // below; once per tile, however often it is asked. The tile answers the pointer as one object.
    void listenToTilePointer(const TilePtr& tile);
    void stopListeningToTilePointer(const TilePtr& tile);
    virtual void handleTilePress(const TilePtr& tile) {}
    virtual void handleTileRelease(const TilePtr& tile) {}
    virtual void handleTileClick(const TilePtr& tile) {}
    // The hover look, while the grid takes input.
    virtual void handleTileOver(const TilePtr& tile);
    virtual void handleTileOut(const TilePtr& tile);

    // A tile the player may press and drag: movable and not one that turns.
    static bool isDraggable(const Tile& tile);
    // The tile is held down and takes its pressed look.
    void pressTile(const TilePtr& tile);
    // Takes the release; true when it is on the tile held down, whose look the click that follows
    // settles.
    bool releaseTile(const TilePtr& tile);
    // Lets go of the tile held down and of the release.
    void dropPressedTile();
    // A press and release on this tile left its pressed look on; only a selection keeps it.
    void settleClickedTile(const TilePtr& tile);
    void forgetTiles();

    // The hover look and cursors (the caller has checked that the grid takes input).
    void hoverTile(const TilePtr& tile);
    void unhoverTile(const TilePtr& tile);
    // Whether the stage's pointer lies within the tile's bounds.
    bool pointerOverTile(const TilePtr& tile, const runtime::Stage* stage) const;
    // When play starts, the tiles under a pointer that has not moved take their hover look.
    void hoverTilesUnderPointer(const runtime::Stage* stage);
    // After a move: the tiles that just moved take or give up the hover look by where the still
    // pointer is.
    void hoverSwappedTiles(const runtime::Stage* stage);

    std::shared_ptr<runtime::Sprite> gridSprite;
    runtime::Rect rect;
    TilePtr m_downTile;
    TilePtr m_upTile;
    // The tile of the last press and release on one tile: its pressed look is the click's to settle.
    std::weak_ptr<Tile> m_clickTile;

private:
    void onStageRelease();

    // The pointer listeners on each tile; tiles may outlive the view, and none may call into it
    // once it has gone.
    std::map<const Tile*, runtime::Subscriptions> m_pointerListeners;
    std::uint64_t m_hidePause = 0;
    std::weak_ptr<runtime::Stage> m_stage;
    runtime::Subscription m_stageListener;
    std::shared_ptr<runtime::EventDispatcher> m_playEvents;
    runtime::Subscriptions m_playListeners;
};

} // namespace flumora
