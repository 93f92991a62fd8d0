// What both controllers do alike with their grid: listening to the tiles, pause and resume, and
// the shutdown that lets go of every tile.
#include "flumora/level/GridControl.h"
#include "flumora/display/Color.h"
#include "flumora/display/entities/PieceShape.h"
#include "flumora/display/entities/PieceType.h"
#include "flumora/display/entities/Tile.h"
#include "flumora/events/GameEvent.h"
#include "flumora/events/ScoreEvent.h"
#include "flumora/events/TileEvent.h"
#include "flumora/events/UIEvent.h"
#include "flumora/level/LevelModel.h"
#include "flumora/level/PlayClock.h"
#include "support/StageFixture.h"
#include <QStringList>
#include <optional>

using namespace flumora;

namespace {

// Sets up a board of one row and three pipes with the grid control on top. The plain dispatcher
// stands in the controller's place: what is sent through it lands in `sent` in order, while
// `heard` counts the tile exits that reach the owner's listener.
class GridControlTest : public testsupport::StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        QList<TileDef> defs;
        for (unsigned x = 0; x < 3; ++x) {
            TileDef def(PieceType::PIPE, PieceShape::ELBOW, 0, false, true);
            def.x = x;
            defs.append(def);
        }
        level = LevelDef(0, "grid", "", "NightHills", 0, 0.1, &Color::BLUE, &Color::WHITE, &Color::YELLOW,
                         &Color::ORANGE, nullptr, nullptr, nullptr, TileGridDef(1, 3, defs));
        model->loadLevelDef(level);
        for (const QString& type :
             {GameEvent::GAME_PAUSE, GameEvent::GAME_UNPAUSE, ScoreEvent::MAKE_MOVE, UIEvent::SWAP_COMPLETE})
            controller.addEventListener(type, [this](runtime::Event& e) { sent << e.type(); });
        clock.emplace(model, controller);
        grid.emplace(model, *clock, controller,
                     GridControl::TileListeners{{TileEvent::EXIT, [this](TileEvent&) { ++heard; }}});
    }
    void TearDown() override
    {
        // The grid was built on the clock, so it goes first, and both go before the stage is torn
        // down.
        grid.reset();
        clock.reset();
        StageFixture::TearDown();
    }
    void exitFrom(Tile& tile)
    {
        // The side plays no part here, since the listener only counts.
        TileEvent e(0, TileEvent::EXIT);
        tile.dispatchEvent(e);
    }
    // What pause and resume found when the owner's hook ran.
    struct AtHook {
        bool modelPaused, tilePaused;
    };

    LevelDef level;
    std::shared_ptr<LevelModel> model = std::make_shared<LevelModel>();
    runtime::EventDispatcher controller;
    std::optional<PlayClock> clock;
    std::optional<GridControl> grid;
    QStringList sent;
    int heard = 0;
};

TEST_F(GridControlTest, EachTileIsHeardOnceAndNoneAfterTheShutdown)
{
    // These pointers keep the tiles alive after the model drops them, so the test can still send
    // exits from them after the shutdown.
    const std::vector<TilePtr> tiles = model->allTiles();
    for (int round = 0; round < 2; ++round) // the view registers every tile at each redraw
        for (const auto& tile : tiles)
            grid->registerTile(tile);
    // A null tile must be accepted without effect.
    grid->registerTile(nullptr);
    exitFrom(*tiles[1]);
    // Two rounds of registration and one exit give 1; a listener added twice would give 2.
    EXPECT_EQ(heard, 1);

    // A tile taken out of the grid before the end is let go of too.
    TileDef def(PieceType::PIPE, PieceShape::CROSS, 0, false, true);
    def.x = 2;
    model->replaceTile(def);
    grid->shutdown();
    for (const auto& tile : tiles)
        exitFrom(*tile);
    // Three more exits, one of them from the replaced tile, leave the count at 1.
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(model->allTiles().empty()) << "every cell emptied";
    // allTiles() leaves out empty cells, so the cells themselves are checked as well.
    for (const auto& row : model->tiles)
        for (const auto& cell : row)
            EXPECT_EQ(cell, nullptr);
}

TEST_F(GridControlTest, ListeningEndsWithTheOwner)
{
    const TilePtr tile = model->allTiles().front();
    grid->registerTile(tile);
    // No shutdown() comes first: destroying the control must be enough to remove its listeners.
    grid.reset();
    exitFrom(*tile);
    EXPECT_EQ(heard, 0);
    // A silent callback could also mean a listener that does nothing, so its removal is checked on
    // the tile itself.
    EXPECT_FALSE(tile->hasEventListener(TileEvent::EXIT));
}

TEST_F(GridControlTest, PauseAndResumeHappenOnceEachWithTheOwnersHookBeforeTheTiles)
{
    const TilePtr tile = model->allTiles().front();
    std::vector<AtHook> hooks;
    // Takes a snapshot at the moment of the call, which is how the order of model, hook and tiles
    // can be checked afterwards.
    auto hook = [&] { hooks.push_back({model->isPaused, tile->isPaused()}); };

    EXPECT_FALSE(grid->unpause(hook)) << "not paused";
    EXPECT_TRUE(grid->pause(hook));
    EXPECT_FALSE(grid->pause(hook)) << "paused already";
    EXPECT_TRUE(model->isPaused);
    for (const auto& t : model->allTiles())
        EXPECT_TRUE(t->isPaused());
    // Two calls to pause, one event: the refused call sends nothing.
    EXPECT_EQ(sent, QStringList{GameEvent::GAME_PAUSE});

    EXPECT_TRUE(grid->unpause(hook));
    EXPECT_FALSE(grid->unpause(hook));
    EXPECT_FALSE(model->isPaused);
    for (const auto& t : model->allTiles())
        EXPECT_FALSE(t->isPaused());
    EXPECT_EQ(sent, QStringList({GameEvent::GAME_PAUSE, GameEvent::GAME_UNPAUSE}));

    // Five calls were given the hook, but only the pause and the resume that took effect ran it.
    // The assertion also guards the indexing below.
    ASSERT_EQ(hooks.size(), 2u);
    EXPECT_TRUE(hooks[0].modelPaused && !hooks[0].tilePaused) << "holding: the model is paused, the tiles not yet";
    EXPECT_TRUE(!hooks[1].modelPaused && hooks[1].tilePaused) << "releasing: the model runs, the tiles not yet";

    // Without hooks, as the match pauses.
    EXPECT_TRUE(grid->pause());
    EXPECT_TRUE(grid->unpause());
}

TEST_F(GridControlTest, AMoveIsCountedAndReportedToTheHUDAndTheView)
{
    // Starting from 4 shows that the count is raised by one, not set to 1.
    model->movesExecuted = 4;
    grid->countMove();
    EXPECT_EQ(model->movesExecuted, 5);
    // The list keeps the order of sending, so the move must be reported before the end of the
    // swap.
    EXPECT_EQ(sent, QStringList({ScoreEvent::MAKE_MOVE, UIEvent::SWAP_COMPLETE}));
}

} // namespace
