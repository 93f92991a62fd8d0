/*
 * Checks a level model without a controller: a level is put together in memory from a few tile
 * definitions, loaded, and its fields, grid and queries are read back. The builders fix the
 * level's constants (index 3, delay 2, speed 0.4, seven colours), and the expectations repeat
 * them, so a change there has to be made in both places. A cell's place comes from the x and y
 * stamped on its definition, not from its position in the list. No test here runs the clock, so
 * what is checked holds as soon as the call returns.
 */
#include "flumora/level/LevelModel.h"
#include "flumora/DifficultyLevel.h"
#include "flumora/display/Color.h"
#include "flumora/display/entities/Side.h"
#include "flumora/display/entities/Tile.h"
#include "support/StageFixture.h"
#include "vozevozeruvu/mvc/Subject.h"

using flumora::Color;
using flumora::DifficultyLevel;
using flumora::LevelDef;
using flumora::LevelModel;
using flumora::TileDef;
using flumora::TileGridDef;
using flumora::TutorialMsgDef;

namespace {

// The definition is taken by value and handed back, so a cell can be placed inline in a list; x is
// the column and y the row.
TileDef at(unsigned x, unsigned y, TileDef def)
{
    def.x = x;
    def.y = y;
    return def;
}

// TileDef(type, shape, direction, canRotate, isMoveable, isGate, isFreeze, isMagic, secondaryColor)
TileDef fixed(const char* type, const char* shape, unsigned direction = 0, const Color* secondary = nullptr)
{
    // With all five flags false the tile counts as stationary. The secondary colour is a pointer,
    // and null stands for no colour, which the portal test uses as a group of its own.
    return TileDef(type, shape, direction, false, false, false, false, false, secondary);
}

// The colours go in the order liquid, rotatable, movable, stationary, gate, freeze, magic. All
// seven differ, so two exchanged by mistake show up in the pipe colour test. After the tutorial
// come par time, par pipes and par moves.
LevelDef levelOf(unsigned rows, unsigned cols, QList<TileDef> cells, QList<TutorialMsgDef> tutorial = {})
{
    return LevelDef(3, "t", "d", "bg", 2, 0.4, &Color::BLUE, &Color::RED, &Color::GREEN, &Color::ORANGE,
                    &Color::VIOLET, &Color::WHITE, &Color::YELLOW, TileGridDef(rows, cols, cells), tutorial, 60000,
                    7, 5);
}

class CountingView : public vozevozeruvu::Subject {
public:
    void update() override { ++updates; }
    int updates = 0;
};

} // namespace

class LevelModelTest : public testsupport::StageFixture {};

TEST_F(LevelModelTest, LoadCopiesTheLevelAndBuildsTheGrid)
{
    LevelModel model;
    auto view = std::make_shared<CountingView>();
    // The view has to be registered before the load, or the one notification would pass unseen.
    model.registerView(view);
    model.loadLevelDef(levelOf(2, 2, {at(0, 0, fixed("Source", "Spigot", 3)), at(1, 0, fixed("Pipe", "Elbow", 2)),
                                      at(0, 1, fixed("Pipe", "Straight")), at(1, 1, fixed("Drain", "Spigot", 2)),
                                      // a later definition of a cell replaces the earlier one
                                      at(0, 1, fixed("Pipe", "Cross"))}));
    // One update for the whole load, not one for each field or tile.
    EXPECT_EQ(view->updates, 1);
    EXPECT_EQ(model.index, 3u);
    EXPECT_EQ(model.startDelay, 2u);
    EXPECT_DOUBLE_EQ(model.liquidSpeed, 0.4);
    EXPECT_EQ(model.parTime, 60000);
    EXPECT_EQ(model.parPipes, 7);
    EXPECT_EQ(model.parMoves, 5);
    EXPECT_EQ(model.rows, 2u);
    EXPECT_EQ(model.cols, 2u);
    // Five definitions give four tiles, because cell (0, 1) is named twice.
    EXPECT_EQ(model.getTileCount(), 4u);
    EXPECT_TRUE(model.tutorialMessages.isEmpty());
    EXPECT_FALSE(model.hasActiveTutorial());

    auto elbow = model.getTileByPosition(QPoint(1, 0));
    ASSERT_NE(elbow, nullptr);
    EXPECT_EQ(elbow->direction, 2u);
    EXPECT_EQ(elbow->gridPosition, QPoint(1, 0));
    EXPECT_DOUBLE_EQ(elbow->turnAngle(), 180); // turned at once
    EXPECT_EQ(model.getTileByPosition(QPoint(0, 1))->shape, "Cross");
    EXPECT_EQ(model.getSourceTile()->gridPosition, QPoint(0, 0));
    EXPECT_EQ(model.getDrainTile()->gridPosition, QPoint(1, 1));
    // Column 2 lies just outside a grid two wide. Negative and fractional positions give null as
    // well: 0.5 is not rounded to either neighbour.
    EXPECT_EQ(model.getTileByPosition(QPoint(2, 0)), nullptr);
    EXPECT_EQ(model.getTileByPosition(QPoint(-1, 0)), nullptr);
    EXPECT_EQ(model.getTileByPosition(QPointF(0.5, 0)), nullptr);
}

TEST_F(LevelModelTest, MissingPiecesGiveNone)
{
    LevelModel model;
    // A model that was never loaded answers like an empty one, with a count of zero and null
    // tiles.
    EXPECT_EQ(model.getTileCount(), 0u);
    EXPECT_EQ(model.getSourceTile(), nullptr);
    model.loadLevelDef(levelOf(0, 0, {}));
    EXPECT_EQ(model.getTileCount(), 0u);
    EXPECT_EQ(model.getDrainTile(), nullptr);
    // A cell outside the grid is left out; the rest still loads.
    model.loadLevelDef(levelOf(1, 1, {at(0, 0, fixed("Source", "Spigot")), at(4, 0, fixed("Drain", "Spigot"))}));
    // Column 4 does not exist in a grid one cell wide, so the drain is dropped and looking it up
    // gives null.
    EXPECT_EQ(model.getTileCount(), 1u);
    EXPECT_EQ(model.getDrainTile(), nullptr);
}

TEST_F(LevelModelTest, PipeColourComesFromTheFirstFlagSet)
{
    // TileDef(type, shape, direction, canRotate, isMoveable, isGate, isFreeze, isMagic)
    struct Case {
        TileDef def;
        const Color* expected;
    };
    // The order of the checks shows only where two flags are set: a tile that can rotate is red
    // even when it is also movable or a gate. The other rows set one flag or none.
    const Case cases[] = {
        {TileDef("Pipe", "Straight", 0, true, true), &Color::RED},                  // rotater beats mover
        {TileDef("Pipe", "Straight", 0, false, true), &Color::GREEN},               // mover
        {TileDef("Pipe", "Straight", 0, true, false, true), &Color::RED},           // rotatable gate
        {TileDef("Pipe", "Straight", 0, false, false, true), &Color::VIOLET},       // gate
        {TileDef("Pipe", "Straight", 0, false, false, false, true), &Color::WHITE}, // freeze
        {TileDef("Pipe", "Straight", 0, false, false, false, false, true), &Color::YELLOW}, // magic
        {TileDef("Pipe", "Straight", 0, false, false), &Color::ORANGE},             // stationary
    };
    for (const Case& c : cases) {
        LevelModel model;
        model.loadLevelDef(levelOf(1, 1, {at(0, 0, c.def)}));
        auto tile = model.getTileByPosition(QPoint(0, 0));
        // Colours are compared by address, so the tile must point at the very constant the level
        // was given, not at an equal copy.
        EXPECT_EQ(tile->pipeColor, c.expected) << qPrintable(c.expected->name());
        EXPECT_EQ(tile->liquidColor, &Color::BLUE);
    }
}

TEST_F(LevelModelTest, TilesRunAtFullSpeedOnlyWhenHardIsSetBeforeLoading)
{
    const LevelDef level = levelOf(1, 1, {at(0, 0, fixed("Pipe", "Straight"))});
    struct Case {
        QString before, after;
        double speed;
    };
    // The level's speed is 0.4 and tiles get half of it, 0.2, unless the difficulty is hard at the
    // moment of loading. Setting hard afterwards leaves the tiles already built at 0.2. An empty
    // string means the setter is not called at that point.
    for (const Case& c : {Case{DifficultyLevel::HARD, {}, 0.4}, Case{{}, DifficultyLevel::HARD, 0.2},
                          Case{{}, {}, 0.2}, Case{DifficultyLevel::MEDIUM, {}, 0.2}}) {
        LevelModel model;
        if (!c.before.isEmpty())
            model.setDifficultyLevel(c.before);
        model.loadLevelDef(level);
        if (!c.after.isEmpty())
            model.setDifficultyLevel(c.after);
        EXPECT_DOUBLE_EQ(model.getTileByPosition(QPoint(0, 0))->liquidSpeed, c.speed) << qPrintable(c.before) << "/" << qPrintable(c.after);
    }
}

TEST_F(LevelModelTest, PortalsPairByColourInRowOrder)
{
    LevelModel model;
    // In row order the red portals are (0, 0), (2, 0) and (0, 1), the A, B and C below. The
    // expected partner is the first other portal of the same colour in that order, so the relation
    // need not be mutual: C gets A, but A gets B.
    model.loadLevelDef(levelOf(2, 3, {at(0, 0, fixed("Portal", "Spigot", 0, &Color::RED)),
                                      at(1, 0, fixed("Portal", "Spigot")), at(2, 0, fixed("Portal", "Spigot", 0, &Color::RED)),
                                      at(0, 1, fixed("Portal", "Spigot", 0, &Color::RED)), at(1, 1, fixed("Portal", "Spigot")),
                                      at(2, 1, fixed("Portal", "Spigot", 0, &Color::GREEN))}));
    const auto cell = [&](int x, int y) { return model.getTileByPosition(QPoint(x, y)); };
    // Three of one colour, A B C: A pairs with B, and both B and C with A.
    EXPECT_EQ(model.getMatchingPortal(cell(0, 0).get()), cell(2, 0));
    EXPECT_EQ(model.getMatchingPortal(cell(2, 0).get()), cell(0, 0));
    EXPECT_EQ(model.getMatchingPortal(cell(0, 1).get()), cell(0, 0));
    // Two without colour pair with each other; a lone colour has no partner.
    EXPECT_EQ(model.getMatchingPortal(cell(1, 0).get()), cell(1, 1));
    EXPECT_EQ(model.getMatchingPortal(cell(1, 1).get()), cell(1, 0));
    EXPECT_EQ(model.getMatchingPortal(cell(2, 1).get()), nullptr);
}

TEST_F(LevelModelTest, EmptyMagicTilesAreUnfilledMagicPipesOnly)
{
    LevelModel model;
    // Each of the last three cells fails one condition: the second is magic but frozen, the third
    // is a pipe without magic, and the fourth is a magic pipe that starts to fill before the
    // query.
    model.loadLevelDef(levelOf(1, 4, {at(0, 0, TileDef("Pipe", "Straight", 0, false, false, false, false, true)),
                                      at(1, 0, TileDef("FrozenPipe", "Straight", 0, false, false, false, false, true)),
                                      at(2, 0, TileDef("Pipe", "Elbow", 0, false, false, false, false, false)),
                                      at(3, 0, TileDef("Pipe", "Straight", 0, false, false, false, false, true))}));
    // Starting the fill is enough to rule the tile out; no frame runs, so the liquid has not gone
    // through it.
    model.getTileByPosition(QPoint(3, 0))->startFilling(flumora::Side::UP);
    const auto magic = model.getEmptyMagicTiles();
    ASSERT_EQ(magic.size(), 1u);
    EXPECT_EQ(magic.front()->gridPosition, QPoint(0, 0));
}

TEST_F(LevelModelTest, NeighboursShareARowOrAColumnOneApart)
{
    LevelModel model;
    QList<TileDef> cells;
    for (unsigned y = 0; y < 3; ++y)
        for (unsigned x = 0; x < 3; ++x)
            cells.append(at(x, y, fixed("Pipe", "Cross")));
    // A grid of three by three gives the centre a neighbour on all four sides, plus a diagonal
    // cell to refuse.
    model.loadLevelDef(levelOf(3, 3, cells));
    const auto cell = [&](int x, int y) { return model.getTileByPosition(QPoint(x, y)); };
    struct Case {
        QPoint a, b;
        bool neighbours;
    };
    // Neighbours are exactly one step apart along one axis. (2, 2) is one off in both, a tile is
    // zero steps from itself, and (0, 0) to (2, 0) is two steps, so these three are refused.
    for (const Case& c : {Case{{1, 1}, {1, 0}, true}, Case{{1, 1}, {2, 1}, true}, Case{{1, 1}, {1, 2}, true},
                          Case{{1, 1}, {0, 1}, true}, Case{{1, 1}, {2, 2}, false}, Case{{1, 1}, {1, 1}, false},
                          Case{{0, 0}, {2, 0}, false}}) {
        EXPECT_EQ(model.areTilesNeighbors(*cell(c.a.x(), c.a.y()), *cell(c.b.x(), c.b.y())), c.neighbours)
            << c.a.x() << "," << c.a.y() << " / " << c.b.x() << "," << c.b.y();
    }
}

TEST_F(LevelModelTest, TutorialCursorHandsOutMessagesInTurn)
{
    LevelModel model;
    model.loadLevelDef(levelOf(1, 1, {at(0, 0, fixed("Source", "Spigot"))},
                               {TutorialMsgDef("one"), TutorialMsgDef("two"), TutorialMsgDef("three")}));
    const auto text = [](const std::optional<TutorialMsgDef>& m) { return m ? m->message : QStringLiteral("none"); };

    // Before the first, and after each call: (handed out, active, active message, last message).
    struct Step {
        QString handed;
        bool active;
        QString activeMsg;
        QString lastMsg;
    };
    EXPECT_TRUE(model.hasActiveTutorial());
    EXPECT_EQ(text(model.getActiveTutorial()), "none"); // one back from 0 is none
    EXPECT_EQ(text(model.getLastTutorial()), "none");
    // The index counts the calls. With three messages the tutorial is active while the index is
    // below 3, so handing out "three" already ends it. The active message is one back from the
    // index. The last message is two back, and appears once the tutorial is over: index 3 gives
    // "two", index 4 gives "three".
    const Step steps[] = {
        {"one", true, "one", "none"},
        {"two", true, "two", "none"},
        {"three", false, "none", "two"},
        {"none", false, "none", "three"},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(text(model.getNextTutorialMessage()), s.handed);
        EXPECT_EQ(model.hasActiveTutorial(), s.active) << qPrintable(s.handed);
        EXPECT_EQ(text(model.getActiveTutorial()), s.activeMsg) << qPrintable(s.handed);
        EXPECT_EQ(text(model.getLastTutorial()), s.lastMsg) << qPrintable(s.handed);
    }
    // The index moves on even when there is nothing left to hand out. The fifth call below takes
    // it to 5, and two back from that is 3, past the last message at 2.
    EXPECT_EQ(model.tutorialMsgIndex, 4u);
    EXPECT_EQ(text(model.getNextTutorialMessage()), "none");
    EXPECT_EQ(text(model.getLastTutorial()), "none"); // past the end, not a wrapped index

    LevelModel other;
    other.loadLevelDef(levelOf(1, 1, {at(0, 0, fixed("Source", "Spigot"))}, {TutorialMsgDef("a"), TutorialMsgDef("b")}));
    // One message is handed out first, so that "a" is active; otherwise the active message would
    // be none even without clearing.
    other.getNextTutorialMessage();
    other.clearAllTutorial();
    EXPECT_FALSE(other.hasActiveTutorial());
    EXPECT_EQ(text(other.getActiveTutorial()), "none");
}

TEST_F(LevelModelTest, InitResetsThePlayState)
{
    LevelModel model;
    // NaN marks a level that has not been completed. It is unequal to itself, so it needs isnan
    // and not a comparison.
    EXPECT_TRUE(std::isnan(model.completionTime));
    model.loadLevelDef(levelOf(1, 1, {at(0, 0, fixed("Source", "Spigot"))}, {TutorialMsgDef("a")}));
    // Every field is moved off its initial value first, since a reset would not show on a fresh
    // model.
    model.isReady = model.isStarted = model.isPaused = model.isAccelerated = true;
    model.startTime = 500;
    model.selectedTile = model.getSourceTile();
    model.swappingTiles = {model.getSourceTile()};
    // This takes the index to 1, so the 0 expected after init is a real reset. Init drops the
    // messages too, not just the position in them.
    model.getNextTutorialMessage();
    model.init();
    EXPECT_FALSE(model.isReady || model.isStarted || model.isPaused || model.isAccelerated);
    EXPECT_EQ(model.startTime, 0);
    EXPECT_EQ(model.selectedTile, nullptr);
    EXPECT_TRUE(model.swappingTiles.empty());
    EXPECT_TRUE(model.tutorialMessages.isEmpty());
    EXPECT_EQ(model.tutorialMsgIndex, 0u);
}
