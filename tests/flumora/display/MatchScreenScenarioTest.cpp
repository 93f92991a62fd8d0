#include "support/MatchViewFixture.h"
#include "flumora/display/backgrounds/BackgroundLayer.h"
#include "flumora/events/GameEvent.h"
#include "runtime/Random.h"
#include "support/Screenshot.h"
#include <QFileInfo>

using namespace matchview_test;
using namespace playview_test;
using flumora::GameEvent;
using flumora::MatchLevelGenerator;
using flumora::TilePtr;

// Match levels on the screen as the match series shows them: the background of the level, the
// view on the match rectangle, the pop-in, then the controller's start.
class MatchScreenScenario : public MatchViewFixture {
protected:
    void SetUp() override
    {
        MatchViewFixture::SetUp();
        runtime::Random::seed(11);
        stage().setVisibleRect(flumora::AppContext::screenRect());
        background = std::make_shared<flumora::BackgroundLayer>();
        stage().addChildAt(background, 0);
    }
    void wire()
    {
        controller->addEventListener(GameEvent::LEVEL_WIN, [this](runtime::Event&) { ++wins; });
        view->addEventListener(flumora::UIEvent::SHOW_COMPLETE, [this](runtime::Event&) { controller->startLevel(); });
    }
    void dragTile(const TilePtr& from, const TilePtr& to)
    {
        const auto a = centre(from), b = centre(to);
        drag(a.x(), a.y(), b.x(), b.y());
        ASSERT_TRUE(runUntil([this] { return model->swappingTiles.empty(); }));
    }

    std::shared_ptr<flumora::BackgroundLayer> background;
    int wins = 0;
};

TEST_F(MatchScreenScenario, DraggingTheTilesIntoTheGoalsOrderWinsTheLevel)
{
    // The source and three movers of different shapes: the goal is the movers in another order.
    // Around the corner (1,0) - (1,1) - (0,1) any order is reached by neighbour swaps.
    const Grid grid{{source(1), mover("Straight", 1)}, {mover("Elbow", 1), mover("Cross", 0)}};
    build(grid);
    wire();
    view->show(1.5);
    ASSERT_TRUE(runUntil([this] { return model->isStarted; }));

    const QPoint path[] = {{1, 0}, {1, 1}, {0, 1}};
    const auto goalShape = [&](int i) { return goalAt(path[i].x(), path[i].y())->shape; };
    // Bring each goal shape to its place along the corner, one neighbour swap at a time.
    for (int i = 0; i < 3; ++i) {
        int j = i;
        while (j < 3 && at(path[j].x(), path[j].y())->shape != goalShape(i))
            ++j;
        ASSERT_LT(j, 3);
        for (; j > i; --j)
            dragTile(at(path[j].x(), path[j].y()), at(path[j - 1].x(), path[j - 1].y()));
    }
    ASSERT_TRUE(controller->checkWin());
    EXPECT_EQ(wins, 1);
    EXPECT_GE(model->movesExecuted, 1u);

    // The win: the preview fades, the tiles fall and the view reports it is empty.
    view->hide();
    ASSERT_TRUE(runUntil([this] { return hideCompletes > 0; }));
    EXPECT_EQ(view->preview()->alpha(), 0);
    EXPECT_EQ(view->grid()->numChildren(), 0);
}

TEST_F(MatchScreenScenario, MatchAndMirrorScreensAsThePlayerSeesThem)
{
    struct Case {
        int level;
        bool mirror;
        const char* shot;
    };
    const Case cases[] = {{0, false, "match_screen_3x3"}, {20, true, "match_screen_mirror_5x5"},
                          {55, true, "match_screen_mirror_7x7"}};
    for (const Case& c : cases) {
        const flumora::LevelDef level = MatchLevelGenerator::generateLevel(c.level);
        background->load(level.backgroundId);
        move(-100, 580);
        build(level);
        wire();
        view->show(1.5, c.mirror);
        view->setColorBlindMode(c.level == 20);
        ASSERT_TRUE(runUntil([this] { return model->isStarted; }));
        advance(1200);
        moveTo(1, 1);
        const QImage image = stage().renderToImage();
        EXPECT_TRUE(QFileInfo::exists(testsupport::Screenshot::save(image, c.shot)));

        // The preview's title is drawn in light letters above the goal grid.
        int light = 0;
        for (int y = 60; y < 85; ++y)
            for (int x = 45; x < 200; ++x)
                light += QColor(image.pixel(x + 115, y)).lightness() > 200 ? 1 : 0;
        EXPECT_GT(light, 100) << c.shot;
    }
}
