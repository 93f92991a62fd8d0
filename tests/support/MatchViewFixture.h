#pragma once
#include "support/PlayViewFixture.h"
#include "flumora/display/MatchLevelView.h"
#include "flumora/level/MatchController.h"
#include "flumora/utils/MatchLevelGenerator.h"

namespace matchview_test {

// A match level built the way the application builds one: model, match controller, view on the
// match rectangle, the level loaded into the model, then the goal.
class MatchViewFixture : public playview_test::GameLayerFixture {
protected:
    void TearDown() override
    {
        teardownLevel();
        GameLayerFixture::TearDown();
    }

    void build(const flumora::LevelDef& level)
    {
        teardownLevel();
        model = std::make_shared<flumora::LevelModel>();
        controller = std::make_shared<flumora::MatchController>(model);
        view = flumora::MatchLevelView::create(model, controller, stagePtr(), flumora::MatchLevelView::MATCH_RECT);
        model->loadLevelDef(level);
        controller->storeGoalModel(level);
        gameLayer->addChild(view);
        countShowAndHide(*view);
    }
    void build(const playview_test::Grid& grid) { build(playview_test::levelOf(grid)); }

    void teardownLevel()
    {
        if (view) {
            view->shutdown();
            gameLayer->removeChild(view.get());
        }
        if (controller)
            controller->shutdown();
        view.reset();
        controller.reset();
        model.reset();
        showCompletes = 0;
        hideCompletes = 0;
    }

    // The pop-in, then the controller's start, as the application runs them.
    void startLevel(bool mirror = false)
    {
        view->show(1.5, mirror);
        ASSERT_TRUE(runUntil([this] { return showCompletes > 0; }));
        controller->startLevel();
    }

    flumora::TilePtr goalAt(int x, int y) const { return controller->getGoalModel()->getTileByPosition(QPoint(x, y)); }
    void runTo(double ms) { ASSERT_TRUE(runUntil([&] { return stage().now() >= ms; })); }

    std::shared_ptr<flumora::MatchController> controller;
    std::shared_ptr<flumora::MatchLevelView> view;
};

} // namespace matchview_test
