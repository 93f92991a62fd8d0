#pragma once
#include "flumora/AppContext.h"
#include "flumora/Application.h"
#include "flumora/DifficultyLevel.h"
#include "flumora/display/Color.h"
#include "flumora/display/LevelView.h"
#include "flumora/display/entities/Tile.h"
#include "flumora/events/UIEvent.h"
#include "flumora/level/LevelController.h"
#include "flumora/level/LevelModel.h"
#include "support/UiStageFixture.h"
#include <QList>
#include <functional>

namespace playview_test {

using Grid = QList<QList<flumora::TileDef>>; // rows from the top, each from the left

// A cell: type, shape, direction and flags ("m" movable, "r" turns).
inline flumora::TileDef cell(const char* type, const char* shape, unsigned direction = 0, const char* flags = "")
{
    const QString f = QString::fromLatin1(flags);
    return flumora::TileDef(type, shape, direction, f.contains('r'), f.contains('m'));
}
inline flumora::TileDef source(unsigned direction = 1) { return cell("Source", "Spigot", direction); }
inline flumora::TileDef drain(unsigned direction = 3) { return cell("Drain", "Spigot", direction); }
inline flumora::TileDef mover(const char* shape = "Straight", unsigned direction = 1) { return cell("Pipe", shape, direction, "m"); }
inline flumora::TileDef turner(const char* shape = "Elbow", unsigned direction = 0) { return cell("Pipe", shape, direction, "r"); }
inline flumora::TileDef fixed(const char* shape = "Straight", unsigned direction = 1) { return cell("Pipe", shape, direction); }

// A filler grid of `rows` × `cols` fixed pipes with the source at the top left and the drain at
// the bottom right.
inline Grid plainGrid(int rows, int cols)
{
    Grid grid;
    for (int y = 0; y < rows; ++y) {
        QList<flumora::TileDef> row;
        for (int x = 0; x < cols; ++x)
            row.append(fixed());
        grid.append(row);
    }
    grid[0][0] = source();
    grid[rows - 1][cols - 1] = drain();
    return grid;
}

inline flumora::LevelDef levelOf(const Grid& grid, QList<flumora::TutorialMsgDef> tutorial = {}, unsigned startDelay = 0,
                                 double speed = 30)
{
    QList<flumora::TileDef> defs;
    for (int y = 0; y < grid.size(); ++y)
        for (int x = 0; x < grid[y].size(); ++x) {
            flumora::TileDef d = grid[y][x];
            d.x = static_cast<unsigned>(x);
            d.y = static_cast<unsigned>(y);
            defs.append(d);
        }
    const auto rows = static_cast<unsigned>(grid.size());
    const auto cols = static_cast<unsigned>(grid.isEmpty() ? 0 : grid[0].size());
    using flumora::Color;
    return flumora::LevelDef(0, "test", "", "", startDelay, speed, &Color::BLUE, &Color::RED, &Color::GREEN, &Color::ORANGE,
                             &Color::VIOLET, &Color::WHITE, &Color::YELLOW, flumora::TileGridDef(rows, cols, defs),
                             tutorial, 30000, 4, 2);
}

// A stage with the two UI layers and the UI manager, and under them the game layer the play views
// go on, with no application left over by another test (the HUD would read its progress model).
class GameLayerFixture : public testsupport::UiStageFixture {
protected:
    void SetUp() override
    {
        flumora::Application::resetForTests();
        UiStageFixture::SetUp();
        stage().addChildAt(gameLayer, 0);
    }

    // Counts the view's pop-ins and pop-outs as they complete.
    void countShowAndHide(runtime::EventDispatcher& view)
    {
        view.addEventListener(flumora::UIEvent::SHOW_COMPLETE, [this](runtime::Event&) { ++showCompletes; });
        view.addEventListener(flumora::UIEvent::HIDE_COMPLETE, [this](runtime::Event&) { ++hideCompletes; });
    }

    flumora::TilePtr at(int x, int y) const { return model->getTileByPosition(QPoint(x, y)); }
    // The stage point at the centre of a tile.
    runtime::Point centre(const flumora::TilePtr& tile) const
    {
        return tile->localToGlobal(runtime::Point(tile->rect->width() / 2, tile->rect->height() / 2));
    }
    runtime::Point centre(int x, int y) const { return centre(at(x, y)); }
    void clickTile(int x, int y) { const auto p = centre(x, y); click(p.x(), p.y()); }
    void pressTile(int x, int y) { const auto p = centre(x, y); press(p.x(), p.y()); }
    void releaseTile(int x, int y) { const auto p = centre(x, y); release(p.x(), p.y()); }
    void moveTo(int x, int y) { const auto p = centre(x, y); move(p.x(), p.y()); }

    std::shared_ptr<runtime::Sprite> gameLayer = std::make_shared<runtime::Sprite>();
    std::shared_ptr<flumora::LevelModel> model;
    int showCompletes = 0;
    int hideCompletes = 0;
};

// A level built the way the application builds one: model, controller, view on the level view
// rectangle, then the level.
class PlayViewFixture : public GameLayerFixture {
protected:
    void TearDown() override
    {
        if (view)
            view->shutdown();
        if (controller)
            controller->shutdown();
        view.reset();
        controller.reset();
        model.reset();
        GameLayerFixture::TearDown();
    }

    void build(const flumora::LevelDef& level, const QString& difficulty = flumora::DifficultyLevel::EASY,
               const runtime::Rect& rect = flumora::AppContext::levelViewRect())
    {
        model = std::make_shared<flumora::LevelModel>();
        controller = std::make_shared<flumora::LevelController>(model);
        view = flumora::LevelView::create(model, controller, stagePtr(), rect);
        model->loadLevelDef(level);
        gameLayer->addChild(view);
        model->setDifficultyLevel(difficulty);
        countShowAndHide(*view);
    }
    void build(const Grid& grid, QList<flumora::TutorialMsgDef> tutorial = {},
               const QString& difficulty = flumora::DifficultyLevel::EASY)
    {
        build(levelOf(grid, tutorial), difficulty);
    }

    // The pop-in, then the controller's start, as the application runs them.
    void startLevel()
    {
        view->show(0);
        ASSERT_TRUE(runUntil([this] { return showCompletes > 0; }));
        controller->startLevel();
    }

    bool swapping() const { return !model->swappingTiles.empty(); }

    std::shared_ptr<flumora::LevelController> controller;
    std::shared_ptr<flumora::LevelView> view;
};

} // namespace playview_test
