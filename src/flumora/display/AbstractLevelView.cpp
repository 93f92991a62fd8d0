#include "flumora/display/AbstractLevelView.h"
#include "flumora/display/entities/Tile.h"
#include "flumora/level/LevelControl.h"
#include "flumora/level/LevelModel.h"
#include <algorithm>
#include <cmath>

namespace flumora {

AbstractLevelView::AbstractLevelView(std::shared_ptr<LevelModel> model_, std::shared_ptr<LevelControl> controller_,
                                     const runtime::Rect& rect_)
    : model(std::move(model_)), controller(std::move(controller_)), rect(rect_)
{
    gridSprite = std::make_shared<runtime::Sprite>();
    addChild(gridSprite);
}

AbstractLevelView::~AbstractLevelView() = default;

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

double AbstractLevelView::tileSide(const runtime::Rect& rect, unsigned rows, unsigned cols)
{
    if (rows == 0 || cols == 0)
        return MAX_TILE_RECT.width();
    return std::floor(std::min({rect.width() / cols, rect.height() / rows, MAX_TILE_RECT.width()}));
}

void AbstractLevelView::clearGrid()
{
    while (gridSprite->numChildren() > 0) {
        auto child = gridSprite->removeChildAt(0);
        if (auto tile = std::dynamic_pointer_cast<Tile>(child))
            unregisterTileUI(tile);
    }
    gridSprite->setFilters({});
}

void AbstractLevelView::drawGrid()
{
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
            gridSprite->addChild(tile);
            tile->setPosition(side * tile->gridPosition.x(), side * tile->gridPosition.y());
            registerTileUI(tile);
            if (controller)
                controller->registerTile(tile);
        }
    }
    gridSprite->setPosition((rect.width() - side * cols) / 2 + rect.x(), (rect.height() - side * rows) / 2 + rect.y());
}

} // namespace flumora
