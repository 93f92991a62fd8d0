#pragma once
#include "runtime/Geometry.h"
#include "runtime/Sprite.h"
#include "vozevozeruvu/mvc/Subject.h"
#include <memory>

namespace flumora {

class LevelControl;
class LevelModel;
class Tile;
using TilePtr = std::shared_ptr<Tile>;

// What every play view shares: it fits square tiles (at most 128 pixels a side) into its
// rectangle, centres the grid there and draws the grid again whenever its level model says the
// grid changed. Subclasses attach their pointer handling to the tiles in the two hooks.
// Views are made through their class's create(), which subscribes them to the model.
class AbstractLevelView : public runtime::Sprite, public vozevozeruvu::Subject {
public:
    static inline const runtime::Rect MAX_TILE_RECT{0, 0, 128, 128};

    ~AbstractLevelView() override;

    // The model's change notice: draws the grid again.
    void update() override;
    void setColorBlindMode(bool on);
    virtual void shutdown() {}

    virtual void drawGrid();
    void clearGrid();

    // The side of one tile for a grid of that many rows and columns in the rectangle.
    static double tileSide(const runtime::Rect& rect, unsigned rows, unsigned cols);

    const std::shared_ptr<runtime::Sprite>& grid() const { return gridSprite; }
    const runtime::Rect& viewRect() const { return rect; }

    std::shared_ptr<LevelModel> model;
    // May be null: the tiles are then drawn without being registered with a controller.
    std::shared_ptr<LevelControl> controller;

protected:
    AbstractLevelView(std::shared_ptr<LevelModel> model, std::shared_ptr<LevelControl> controller,
                      const runtime::Rect& rect);
    // Subscribes the view to its model; the factories call it once the view is owned.
    void attachToModel();

    virtual void registerTileUI(const TilePtr& tile) {}
    virtual void unregisterTileUI(const TilePtr& tile) {}

    std::shared_ptr<runtime::Sprite> gridSprite;
    runtime::Rect rect;
};

} // namespace flumora
