/*
 * Checks the editing side of a level model: growing and shrinking its grid, replacing a tile,
 * changing colours, speed and start delay, and writing the result back as a level record. Helpers
 * build small level records, the fixture loads one into a model, and each test edits that model
 * and then looks at its tiles. A counting view registered with the model shows how many change
 * notices an edit sent, so the tests pin down both the new state and the rule of one notice per
 * effective change. Counts are compared as running totals within a test, so adding or moving an
 * edit shifts the later expectations.
 */
#include "flumora/DifficultyLevel.h"
#include "flumora/display/Color.h"
#include "flumora/display/entities/Side.h"
#include "flumora/display/entities/Tile.h"
#include "flumora/level/LevelModel.h"
#include "runtime/Sprite.h"
#include "support/StageFixture.h"
#include "vozevozeruvu/mvc/Subject.h"
#include <array>
#include <limits>

using flumora::Color;
using flumora::DifficultyLevel;
using flumora::LevelDef;
using flumora::LevelModel;
using flumora::Side;
using flumora::TileDef;
using flumora::TileGridDef;
using flumora::TilePtr;
using flumora::TutorialMsgDef;

namespace {

// Takes the definition by value, so placing it returns a changed copy and leaves the caller's
// definition alone. x is the column and y the row.
TileDef at(unsigned x, unsigned y, TileDef def)
{
    def.x = x;
    def.y = y;
    return def;
}

// TileDef(type, shape, direction, canRotate, isMoveable, isGate, isFreeze, isMagic, secondaryColor)
TileDef fixed(const char* type, const char* shape, unsigned direction = 0, const Color* secondary = nullptr)
{
    // With no flag set, the tile counts as stationary and takes the level's stationary colour,
    // ORANGE in the levels built here.
    return TileDef(type, shape, direction, false, false, false, false, false, secondary);
}

// Colours: liquid BLUE, rotater RED, mover GREEN, stationary ORANGE, gate VIOLET, freeze WHITE, magic YELLOW.
LevelDef levelOf(unsigned rows, unsigned cols, QList<TileDef> cells, QList<TutorialMsgDef> tutorial = {})
{
    // The cell list may hold fewer entries than rows × cols, and the cells left out stay empty.
    // Speed 0.4 is the full speed that later expectations are worked out from.
    return LevelDef(3, "t", "d", "bg", 2, 0.4, &Color::BLUE, &Color::RED, &Color::GREEN, &Color::ORANGE,
                    &Color::VIOLET, &Color::WHITE, &Color::YELLOW, TileGridDef(rows, cols, cells), tutorial, 60000,
                    7, 5);
}

// 2 rows × 2 columns: source, movable elbow / rotatable straight, drain.
LevelDef smallLevel()
{
    return levelOf(2, 2, {at(0, 0, fixed("Source", "Spigot", 3)), at(1, 0, TileDef("Pipe", "Elbow", 1, false, true)),
                          at(0, 1, TileDef("Pipe", "Straight", 0, true, false)), at(1, 1, fixed("Drain", "Spigot", 2))});
}

// Stands in for a real view and only counts the notices that reach it.
class CountingView : public vozevozeruvu::Subject {
public:
    void update() override { ++updates; }
    int updates = 0;
};

} // namespace

class LevelModelEditorTest : public testsupport::StageFixture {
protected:
    // The view is registered before loading, so its count is set back to zero afterwards.
    // Expectations then start from the first edit, whatever number of notices loading sent.
    void load(const LevelDef& level)
    {
        model.registerView(view);
        model.loadLevelDef(level);
        view->updates = 0;
    }
    // Gives the tile now in the grid at column x, row y. Fetch it before an edit to compare the
    // same tile object afterwards.
    TilePtr cell(int x, int y) const { return model.getTileByPosition(QPoint(x, y)); }

    LevelModel model;
    std::shared_ptr<CountingView> view = std::make_shared<CountingView>();
};

TEST_F(LevelModelEditorTest, ToLevelDefGivesBackTheLoadedLevel)
{
    const TutorialMsgDef message("Turn the <b>pipe</b>", {QPointF(0, 1)}, {}, std::nullopt, {}, true);
    const LevelDef level =
        levelOf(2, 3,
                {at(0, 0, fixed("Source", "Spigot", 1)), at(1, 0, TileDef("Pipe", "Cross", 0, true, true, true)),
                 at(2, 0, fixed("Portal", "Spigot", 2, &Color::GREY)),
                 at(0, 1, TileDef("FrozenPipe", "Straight", 1, false, false, false, true)),
                 at(1, 1, TileDef("Pipe", "Elbow", 3, false, false, false, false, true)),
                 at(2, 1, fixed("Drain", "Spigot", 2))},
                {message});
    load(level);
    EXPECT_EQ(model.toLevelDef(), level);

    // The grid as it now stands: a turned tile writes its new direction.
    cell(1, 1)->rotate(2);
    // Definitions come out row by row, so column 1 of row 1 in a grid 3 wide is at index 1 × 3 + 1
    // = 4. Directions wrap after four: 3 + 2 = 5 becomes 1.
    EXPECT_EQ(model.toLevelDef().tileGrid.tileDefs.at(4).direction, 1u);
}

TEST_F(LevelModelEditorTest, ToLevelDefLeavesOutEmptyCells)
{
    load(levelOf(1, 2, {at(1, 0, fixed("Source", "Spigot"))}));
    const LevelDef out = model.toLevelDef();
    EXPECT_EQ(out.tileGrid.rows, 1u);
    EXPECT_EQ(out.tileGrid.cols, 2u);
    ASSERT_EQ(out.tileGrid.tileDefs.size(), 1);
    // The one definition is first in the list yet keeps x = 1, so a tile's place comes from its
    // coordinates and not from its index.
    EXPECT_EQ(out.tileGrid.tileDefs.at(0).x, 1u);
}

TEST_F(LevelModelEditorTest, AddingRowsAndColumnsKeepsTheTilesAndFillsNewCellsWithBlockers)
{
    load(smallLevel());
    const TilePtr source = cell(0, 0);
    const TilePtr drain = cell(1, 1);

    model.addRows(2);
    // Two rows were added by one call, and that makes one notice, not one per row.
    EXPECT_EQ(view->updates, 1);
    model.addCols(1);
    EXPECT_EQ(view->updates, 2);

    EXPECT_EQ(model.rows, 4u);
    EXPECT_EQ(model.cols, 3u);
    // (2 + 2) rows × (2 + 1) columns = 12.
    EXPECT_EQ(model.getTileCount(), 12u);
    // Compares handles, not contents: growing must keep the existing tile objects, since others
    // may hold on to them.
    EXPECT_EQ(cell(0, 0), source);
    EXPECT_EQ(cell(1, 1), drain);
    EXPECT_EQ(drain->gridPosition, QPoint(1, 1));
    // The first two points lie in the new rows, (2, 0) is the new column beside an old row, and
    // (2, 3) is the corner where the new column has to extend a row that was itself just added.
    for (QPoint p : {QPoint(0, 2), QPoint(1, 3), QPoint(2, 0), QPoint(2, 3)}) {
        const TilePtr filler = model.getTileByPosition(p);
        ASSERT_NE(filler, nullptr) << p.x() << "," << p.y();
        EXPECT_EQ(filler->type, "Blocker");
        EXPECT_EQ(filler->shape, "Block");
        EXPECT_FALSE(filler->isMoveable);
        EXPECT_EQ(filler->pipeColor, &Color::ORANGE);
        EXPECT_EQ(filler->gridPosition, p);
    }
    // Every row has the new width, so the grid stays full.
    EXPECT_EQ(model.allTiles().size(), 12u);

    // Nothing to add is no change.
    model.addRows(0);
    EXPECT_EQ(view->updates, 2);
}

TEST_F(LevelModelEditorTest, RemovingRowsAndColumnsShutsDownTheTilesThatLeave)
{
    load(smallLevel());
    const TilePtr source = cell(0, 0);
    const TilePtr elbow = cell(1, 0);
    const TilePtr drain = cell(1, 1);
    auto board = std::make_shared<runtime::Sprite>();
    // A parent is needed here so that the later check on parent() can show the removed tile being
    // detached.
    board->addChild(drain);
    model.selectedTile = drain;
    // One of the two tiles sits in the row about to go and the other does not, which shows that
    // only the leaving tile is dropped from the list.
    model.swappingTiles = {elbow, drain};

    // Rows leave from the bottom, so row 1 goes with the drain while the source and elbow in row 0
    // stay.
    model.removeRows(1);
    EXPECT_EQ(view->updates, 1);
    EXPECT_EQ(model.rows, 1u);
    EXPECT_EQ(model.getTileCount(), 2u);
    EXPECT_EQ(drain->piece(), nullptr);
    EXPECT_EQ(drain->parent(), nullptr);
    EXPECT_EQ(model.selectedTile, nullptr);
    EXPECT_EQ(model.swappingTiles, std::vector<TilePtr>{elbow});

    // Columns leave from the right, which takes the elbow at column 1.
    model.removeCols(1);
    EXPECT_EQ(model.cols, 1u);
    EXPECT_EQ(model.getTileCount(), 1u);
    EXPECT_EQ(elbow->piece(), nullptr);
    EXPECT_TRUE(model.swappingTiles.empty());
    EXPECT_EQ(cell(0, 0), source);
    EXPECT_NE(source->piece(), nullptr);

    // Removing more than there are empties the grid; adding rows back uses the width kept.
    model.removeRows(5);
    EXPECT_EQ(model.rows, 0u);
    EXPECT_EQ(model.getTileCount(), 0u);
    EXPECT_EQ(source->piece(), nullptr);
    model.addRows(1);
    EXPECT_EQ(model.getTileCount(), 1u);
    // Four effective edits: two removals of rows, one of columns, one addition.
    EXPECT_EQ(view->updates, 4);
}

TEST_F(LevelModelEditorTest, GrowingStopsAtTheLargestGrid)
{
    load(levelOf(1, 1, {at(0, 0, fixed("Source", "Spigot"))}));
    model.addCols(LevelModel::MAX_GRID_SIDE + 5);
    EXPECT_EQ(model.cols, LevelModel::MAX_GRID_SIDE);
    // The row itself must be as wide as the stored column count, or lookups by position would
    // disagree with it.
    EXPECT_EQ(model.tiles.front().size(), LevelModel::MAX_GRID_SIDE);
    EXPECT_EQ(view->updates, 1);
    model.addCols(1);
    EXPECT_EQ(model.cols, LevelModel::MAX_GRID_SIDE);
    // At the limit nothing is added, so no notice is sent, while the clamped call before it did
    // count as a change.
    EXPECT_EQ(view->updates, 1);
}

TEST_F(LevelModelEditorTest, ReplaceTileBuildsTheNewTileAsLoadingDoes)
{
    load(smallLevel());
    // Set before the replacement because a new tile takes its speed when it is built: at a level
    // below hard it would get 0.2, half of 0.4. Changing the difficulty sends no notice, so the
    // count below is still 1.
    model.setDifficultyLevel(DifficultyLevel::HARD);
    const TilePtr old = cell(1, 0);
    auto board = std::make_shared<runtime::Sprite>();
    board->addChild(old);
    model.selectedTile = old;

    const TilePtr gate = model.replaceTile(at(1, 0, TileDef("Pipe", "Straight", 1, false, false, true)));
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(view->updates, 1);
    EXPECT_EQ(cell(1, 0), gate);
    EXPECT_EQ(gate->gridPosition, QPoint(1, 0));
    EXPECT_EQ(gate->direction, 1u);
    EXPECT_EQ(gate->pipeColor, &Color::VIOLET);
    EXPECT_EQ(gate->liquidColor, &Color::BLUE);
    EXPECT_DOUBLE_EQ(gate->liquidSpeed, 0.4); // hard at the time of the build: the full speed
    EXPECT_EQ(old->piece(), nullptr);
    EXPECT_EQ(old->parent(), nullptr);
    EXPECT_EQ(model.selectedTile, nullptr);

    // A cell outside the grid changes nothing.
    EXPECT_EQ(model.replaceTile(at(2, 0, fixed("Pipe", "Cross"))), nullptr);
    // Valid columns and rows are 0 and 1, so the call above is past the right edge and this one is
    // below the bottom.
    EXPECT_EQ(model.replaceTile(at(0, 2, fixed("Pipe", "Cross"))), nullptr);
    EXPECT_EQ(view->updates, 1);
    EXPECT_EQ(model.getTileCount(), 4u);
}

TEST_F(LevelModelEditorTest, RecolouringFollowsTheLoadingRule)
{
    // Columns: rotatable, movable, rotatable and movable, gate, stationary.
    const LevelDef level = levelOf(1, 5,
                                   {at(0, 0, TileDef("Pipe", "Straight", 0, true, false)),
                                    at(1, 0, TileDef("Pipe", "Straight", 0, false, true)),
                                    at(2, 0, TileDef("Pipe", "Straight", 0, true, true)),
                                    at(3, 0, TileDef("Pipe", "Straight", 0, false, false, true)),
                                    at(4, 0, fixed("Source", "Spigot"))});
    // The member pointer lets one loop run every setter; expected is indexed by column.
    struct Case {
        const char* name;
        void (LevelModel::*set)(const Color*);
        const Color* color;
        std::array<const Color*, 5> expected;
    };
    // The third column shows the order of precedence: a tile both rotatable and movable takes the
    // rotater colour, so a new mover colour leaves it RED.
    const Case cases[] = {
        {"mover", &LevelModel::setMoverColor, &Color::GREY,
         {&Color::RED, &Color::GREY, &Color::RED, &Color::VIOLET, &Color::ORANGE}},
        {"rotater", &LevelModel::setRotaterColor, &Color::GREY,
         {&Color::GREY, &Color::GREEN, &Color::GREY, &Color::VIOLET, &Color::ORANGE}},
        {"stationary", &LevelModel::setStationaryColor, &Color::GREY,
         {&Color::RED, &Color::GREEN, &Color::RED, &Color::VIOLET, &Color::GREY}},
        // No stationary colour falls back to orange, as in a level record.
        {"no stationary", &LevelModel::setStationaryColor, nullptr,
         {&Color::RED, &Color::GREEN, &Color::RED, &Color::VIOLET, &Color::ORANGE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model for each case keeps one case's colour out of the next. The view is
        // registered after loading, so its count needs no reset.
        LevelModel fresh;
        auto counting = std::make_shared<CountingView>();
        fresh.loadLevelDef(level);
        fresh.registerView(counting);
        (fresh.*c.set)(c.color);
        // Holds for the null case too, where no tile changes colour.
        EXPECT_EQ(counting->updates, 1);
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(fresh.getTileByPosition(QPoint(x, 0))->pipeColor, c.expected[static_cast<std::size_t>(x)])
                << "column " << x;
        // The level written back carries the new colour, and reloading it gives the same tiles.
        LevelModel reloaded;
        reloaded.loadLevelDef(fresh.toLevelDef());
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(reloaded.getTileByPosition(QPoint(x, 0))->pipeColor,
                      fresh.getTileByPosition(QPoint(x, 0))->pipeColor);
    }
}

TEST_F(LevelModelEditorTest, LiquidColourAndSpeedReachEveryTile)
{
    load(smallLevel());
    model.setLiquidColor(&Color::RED);
    EXPECT_EQ(model.liquidColor, &Color::RED);
    for (const TilePtr& tile : model.allTiles())
        EXPECT_EQ(tile->liquidColor, &Color::RED);

    model.setLiquidSpeed(0.8);
    // The model keeps the full speed; only the tiles get the reduced one, here 0.8 / 2 = 0.4.
    EXPECT_DOUBLE_EQ(model.liquidSpeed, 0.8);
    for (const TilePtr& tile : model.allTiles())
        EXPECT_DOUBLE_EQ(tile->liquidSpeed, 0.4); // half the level's speed below hard
    model.setDifficultyLevel(DifficultyLevel::HARD);
    model.setLiquidSpeed(0.6);
    EXPECT_DOUBLE_EQ(cell(1, 1)->liquidSpeed, 0.6);

    model.setStartDelay(9);
    EXPECT_EQ(model.startDelay, 9u);
    EXPECT_EQ(model.toLevelDef().startDelay, 9u);
    // Colour, speed twice and start delay make four; the change of difficulty adds none.
    EXPECT_EQ(view->updates, 4);

    // A speed that is no number, or negative, is refused.
    model.setLiquidSpeed(std::numeric_limits<double>::quiet_NaN());
    model.setLiquidSpeed(-1);
    // NaN compares false with every number, so a test for values below zero would not catch it by
    // itself.
    EXPECT_DOUBLE_EQ(model.liquidSpeed, 0.6);
    EXPECT_EQ(view->updates, 4);
}

TEST_F(LevelModelEditorTest, FullPiecesCountTheTilesTheLiquidEntered)
{
    load(smallLevel());
    EXPECT_EQ(model.getFullPiecesCount(), 0u);
    ASSERT_TRUE(cell(0, 0)->startFilling(Side::CENTER));
    // The straight at direction 0 is closed on the left: the refused entry leaves it empty.
    EXPECT_FALSE(cell(0, 1)->startFilling(Side::LEFT));
    ASSERT_TRUE(cell(1, 1)->startFilling(Side::UP));
    // The source and the drain count as soon as the liquid has entered, without being filled to
    // the end. Each was started directly, so no flow between neighbours is involved.
    EXPECT_EQ(model.getFullPiecesCount(), 2u);
}
