/*
 * Plays a match game, in which the player swaps and turns tiles until one grid equals a goal grid.
 * Grids are written as short text rows and turned into level definitions, then into models. The
 * goal is either set directly, which keeps it exactly as written, or made by the controller from a
 * definition, which scrambles it and makes it differ where it can. Tests that start a level have
 * the goal in place first, then ask the controller for moves, run the clock with advance so that
 * the movement ends, and check the recorded events and the grid.
 */
#include "flumora/level/MatchController.h"
#include "flumora/display/Color.h"
#include "flumora/display/entities/PieceShape.h"
#include "flumora/display/entities/PieceType.h"
#include "flumora/display/entities/Tile.h"
#include "flumora/events/GameEvent.h"
#include "flumora/events/ScoreEvent.h"
#include "flumora/events/UIEvent.h"
#include "flumora/level/LevelModel.h"
#include "flumora/ui/UIManager.h"
#include "flumora/utils/MatchLevelGenerator.h"
#include "runtime/Random.h"
#include "support/BoardFixture.h"
#include <QStringList>

using flumora::Color;
using flumora::GameEvent;
using flumora::LevelDef;
using flumora::LevelModel;
using flumora::MatchController;
using flumora::MatchLevelGenerator;
using flumora::PieceShape;
using flumora::PieceType;
using flumora::ScoreEvent;
using flumora::TileDef;
using flumora::TilePtr;
using flumora::UIEvent;

namespace {

// A grid written as rows of cells: a letter for the kind (S source, D drain, X cross, E elbow,
// I straight), "m" movable and/or "r" rotatable, and a digit for the direction.
using Rows = QStringList;

// The first letter picks the kind, and the flags and digit may follow in any order. "Er1" is a
// rotatable elbow at direction 1 that cannot be moved. A letter other than S, D, X or E gives a
// straight, and a code without a digit points to 0. The code must not be empty.
TileDef cellOf(const QString& code, unsigned x, unsigned y)
{
    const QChar kind = code.at(0);
    unsigned direction = 0;
    for (const QChar ch : code)
        if (ch.isDigit())
            direction = static_cast<unsigned>(ch.digitValue());
    const bool movable = code.contains('m');
    const bool rotatable = code.contains('r');
    TileDef def;
    // Sources and drains are built with both flags off, whatever letters follow, so the ends of a
    // grid are fixed. For pipes the rotatable flag comes before the movable one in the
    // constructor, the reverse of how they are read above.
    if (kind == 'S' || kind == 'D')
        def = TileDef(kind == 'S' ? PieceType::SOURCE : PieceType::DRAIN, PieceShape::SPIGOT, direction, false, false);
    else
        def = TileDef(PieceType::PIPE,
                      kind == 'X'   ? PieceShape::CROSS
                      : kind == 'E' ? PieceShape::ELBOW
                                    : PieceShape::STRAIGHT,
                      direction, rotatable, movable);
    def.x = x;
    def.y = y;
    return def;
}

LevelDef levelOf(const Rows& rows)
{
    QList<TileDef> defs;
    unsigned cols = 0;
    for (int y = 0; y < rows.size(); ++y) {
        // Skipping empty parts allows extra spaces between cells and keeps empty codes away from
        // cellOf.
        const QStringList cells = rows[y].split(' ', Qt::SkipEmptyParts);
        // The last row decides the number of columns, so all rows need the same length.
        cols = static_cast<unsigned>(cells.size());
        for (int x = 0; x < cells.size(); ++x)
            defs.append(cellOf(cells[x], static_cast<unsigned>(x), static_cast<unsigned>(y)));
    }
    // Rotatable pipes are white, movable ones yellow and stationary ones orange. The gate, freeze
    // and magic colours are null because cellOf never builds such tiles.
    return LevelDef(0, "match", "", "NightHills", 0, 0.1, &Color::BLUE, &Color::WHITE, &Color::YELLOW, &Color::ORANGE,
                    nullptr, nullptr, nullptr, flumora::TileGridDef(static_cast<unsigned>(rows.size()), cols, defs));
}

// Each call builds tiles of its own, so a player and a goal made from the same definition can be
// changed apart from each other.
std::shared_ptr<LevelModel> modelOf(const LevelDef& def)
{
    auto model = std::make_shared<LevelModel>();
    model->loadLevelDef(def);
    return model;
}

} // namespace

class MatchControllerTest : public testsupport::BoardFixture<MatchController> {
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        advance(2000); // play never starts at clock 0 in the game
    }

    // The player's grid drawn and registered as the match view does; no goal yet.
    void load(const Rows& rows)
    {
        // The board comes first, because the listeners below are added to the controller that
        // plays on it.
        buildBoard(levelOf(rows));
        // Only the types listed here reach the event list. A test that expects a count of zero, or
        // an exact sequence, says nothing about other events, so a new type to be checked has to
        // be added here.
        recordEvents({GameEvent::PLAY_START, GameEvent::SECOND_TICK, GameEvent::LEVEL_WIN, GameEvent::GAME_PAUSE,
                      GameEvent::GAME_UNPAUSE, ScoreEvent::MAKE_MOVE, ScoreEvent::GAIN_SCORE, UIEvent::SWAP_COMPLETE});
        controller->on<GameEvent>(GameEvent::LEVEL_WIN, [this](GameEvent& e) { winPayloads.append(e.scoreResult.has_value()); });
        controller->on<GameEvent>(GameEvent::SECOND_TICK, [this](GameEvent& e) { ticks.append(e.timeElapsed); });
    }
    // Player's grid and goal, started.
    void play(const Rows& player, const Rows& goal)
    {
        load(player);
        // Setting the goal directly bypasses the scramble in storeGoalModel, so a test knows
        // exactly which move wins.
        controller->goalModel = modelOf(levelOf(goal));
        controller->startLevel();
    }

    bool cursorWaiting() const { return flumora::UIManager::getInstance().isCursorWaiting(); }

    // One entry for each win, true if the event carried a score result; the recorded type names
    // alone would not show that.
    QList<bool> winPayloads;
    QList<int> ticks;
};

// --- the goal ----------------------------------------------------------------------------------------

TEST_F(MatchControllerTest, GoalOfAGeneratedLevelDiffersAndKeepsItsCellsInPlace)
{
    for (const int level : {0, 4, 6, 20, 31, 50}) {
        for (std::uint32_t seed = 1; seed <= 8; ++seed) {
            // Seeding before the level is generated makes a failing board repeatable from the
            // level and seed in the message: level 4 with seed 2 seeds 66.
            runtime::Random::seed(seed * 31 + static_cast<std::uint32_t>(level));
            const LevelDef def = MatchLevelGenerator::generateLevel(level);
            auto player = modelOf(def);
            MatchController match(player);
            // The goal is made from the definition the player's model was loaded from. Storing it
            // can also change the player's grid, where a cross has to become an elbow, so the
            // checks below compare with the player's model and not with the definition.
            match.storeGoalModel(def);
            const auto& goal = match.getGoalModel();
            ASSERT_TRUE(goal);
            EXPECT_FALSE(MatchController::areModelsIdentical(*player, *goal)) << level << " " << seed;
            // The same comparison as above, but through the controller's own two models, which is
            // the path a move takes.
            EXPECT_FALSE(match.checkWin());
            // The goal's tiles know their cells, and the fixed ends never move.
            for (unsigned y = 0; y < goal->rows; ++y)
                for (unsigned x = 0; x < goal->cols; ++x)
                    EXPECT_EQ(goal->tiles[y][x]->gridPosition, QPoint(x, y));
            EXPECT_EQ(goal->getSourceTile()->gridPosition, player->getSourceTile()->gridPosition);
            match.shutdown();
        }
    }
}

TEST_F(MatchControllerTest, ScrambleTurnsRotatableTilesAtOnceAndSwapsOnlyMovablePipes)
{
    runtime::Random::seed(3);
    auto grid = modelOf(levelOf({"S2 Er0 Im0", "Xm0 Em1 D0"}));
    // The tile pointers are kept so that the checks can tell a tile that stayed in its cell from
    // an equal one put in its place.
    const auto source = grid->getSourceTile();
    const auto turnable = grid->tiles[0][1];
    MatchController::scramble(*grid);
    EXPECT_EQ(grid->getSourceTile(), source);
    EXPECT_EQ(source->gridPosition, QPoint(0, 0));
    EXPECT_EQ(grid->getDrainTile()->gridPosition, QPoint(2, 1));
    EXPECT_EQ(grid->tiles[0][1], turnable); // not movable: it turns in place
    EXPECT_NE(turnable->direction, 0u);
    // No frame has run since the scramble, so equal angles mean that the turn was set and not
    // animated.
    EXPECT_EQ(turnable->turnAngle(), turnable->targetAngle()); // at once, no animation
    for (unsigned y = 0; y < grid->rows; ++y)
        for (unsigned x = 0; x < grid->cols; ++x)
            EXPECT_EQ(grid->tiles[y][x]->gridPosition, QPoint(x, y));
}

TEST_F(MatchControllerTest, EnsureNonIdenticalMakesOneChangeToAnEqualGoal)
{
    struct Case {
        const char* what;
        Rows grid;
        bool differs;
        std::function<void(LevelModel& player, LevelModel& goal)> check;
    };
    // The rows go from the simplest change to none. A quarter turn of a rotatable elbow is enough
    // by itself; failing that, two movable pipes of different shape are swapped. Turning a cross
    // changes nothing that is compared, so a rotatable cross is replaced in both grids. Movable
    // crosses alone leave nothing to change.
    const Case cases[] = {
        {"a rotatable elbow beside a movable pipe turns a quarter",
         {"S2 Er1 Im0"},
         true,
         [](LevelModel&, LevelModel& goal) { EXPECT_EQ(goal.tiles[0][1]->direction, 2u); }},
        {"two movable pipes of different shapes swap",
         {"S2 Xm0 Em1"},
         true,
         [](LevelModel&, LevelModel& goal) {
             EXPECT_EQ(goal.tiles[0][1]->shape, PieceShape::ELBOW);
             EXPECT_EQ(goal.tiles[0][1]->gridPosition, QPoint(1, 0));
             EXPECT_EQ(goal.tiles[0][2]->shape, PieceShape::CROSS);
         }},
        {"a rotatable cross becomes a turnable elbow in both grids, a quarter apart",
         {"S2 Xr0 D0"},
         true,
         [](LevelModel& player, LevelModel& goal) {
             for (LevelModel* m : {&player, &goal}) {
                 const auto& t = m->tiles[0][1];
                 EXPECT_EQ(t->shape, PieceShape::ELBOW);
                 EXPECT_TRUE(t->canRotate);
                 EXPECT_FALSE(t->isMoveable);
                 EXPECT_EQ(t->gridPosition, QPoint(1, 0));
                 // White is the colour levelOf gives to rotatable pipes, so the new elbow is
                 // coloured as the tile it has become.
                 EXPECT_EQ(t->pipeColor, &Color::WHITE);
             }
             // The player's elbow starts one quarter past the goal's, so that the grids differ and
             // three more quarter turns make them equal.
             EXPECT_EQ(goal.tiles[0][1]->direction, 0u);
             EXPECT_EQ(player.tiles[0][1]->direction, 1u);
         }},
        {"movable crosses only: nothing can differ", {"S2 Xm0 Xm1", "D0 Xm2 Xm0"}, false, nullptr},
    };
    for (const Case& c : cases) {
        const LevelDef def = levelOf(c.grid);
        auto player = modelOf(def);
        auto goal = modelOf(def);
        // The return value tells whether the grids differ after the call, not whether anything was
        // changed: a pair that differed beforehand also gives true.
        EXPECT_EQ(MatchController::ensureNonIdentical(*player, *goal), c.differs) << c.what;
        EXPECT_EQ(MatchController::areModelsIdentical(*player, *goal), !c.differs) << c.what;
        if (c.check)
            c.check(*player, *goal);
    }

    // A goal that already differs is left as it is.
    auto player = modelOf(levelOf({"S2 Er1 Im0"}));
    auto goal = modelOf(levelOf({"S2 Er2 Im0"}));
    EXPECT_TRUE(MatchController::ensureNonIdentical(*player, *goal));
    // A second change would have turned the elbow on to 3.
    EXPECT_EQ(goal->tiles[0][1]->direction, 2u);
}

TEST_F(MatchControllerTest, GoalThatCannotDifferIsGivenUpOnAfterBoundedScrambles)
{
    load({"S2 Xm0 Xm1", "D0 Xm2 Xm0"});
    // Whichever way these crosses are swapped, the grids still compare as equal, so scrambling
    // until they differ would never end. The call has to return and keep the equal goal, which is
    // why the win test is already true.
    controller->storeGoalModel(levelOf({"S2 Xm0 Xm1", "D0 Xm2 Xm0"}));
    ASSERT_TRUE(controller->getGoalModel());
    EXPECT_TRUE(controller->checkWin());
}

TEST_F(MatchControllerTest, TileThatReplacesAPlayersTileIsHeardWithoutAView)
{
    load({"S2 Xr0 D0"});
    controller->storeGoalModel(levelOf({"S2 Xr0 D0"}));
    controller->startLevel();
    // The elbow is fetched after the goal is stored, since that step put it in place of the cross;
    // a pointer taken earlier would be to a tile no longer in the grid.
    const auto elbow = at(1, 0);
    ASSERT_EQ(elbow->shape, PieceShape::ELBOW);
    // Three quarter turns bring the player's elbow (at 1) round to the goal's (at 0).
    for (int turn = 0; turn < 3; ++turn) {
        controller->onTileSelected(elbow);
        // Each turn has to end before the next click, because input is ignored while a tile turns.
        advance(500);
    }
    EXPECT_EQ(count(ScoreEvent::MAKE_MOVE), 3);
    // Directions 2 and 3 still differ from the goal's 0, so only the third turn wins.
    EXPECT_EQ(count(GameEvent::LEVEL_WIN), 1);
}

// --- the win test ------------------------------------------------------------------------------------

TEST_F(MatchControllerTest, CellsAreComparedAsTheirShapesNeed)
{
    struct Case {
        const char* what;
        Rows player, goal;
        bool equal;
    };
    // What counts as equal depends on the shape: a straight looks the same after a half turn, a
    // cross after any turn, an elbow only at the same direction, and the direction of a source or
    // drain is ignored. Whether a tile moves or rotates counts too, even when the shapes match.
    const Case cases[] = {
        {"a straight turned half round", {"S0 Im0 D1"}, {"S0 Im2 D1"}, true},
        {"a straight turned a quarter", {"S0 Im0 D1"}, {"S0 Im1 D1"}, false},
        {"a turned cross", {"S0 Xm0 D1"}, {"S0 Xm3 D1"}, true},
        {"a turned elbow", {"S0 Em1 D1"}, {"S0 Em3 D1"}, false},
        {"source and drain in any direction", {"S0 Em1 D1"}, {"S2 Em1 D0"}, true},
        {"a movable and a rotatable straight", {"S0 Im0 D1"}, {"S0 Ir0 D1"}, false},
        // The mirror-match preview shows the goal flipped; the goal itself is what must be built.
        {"the goal's mirror image", {"S0 Em1 Im1", "Xm0 Em0 D1"}, {"Im1 Em1 S0", "D1 Em0 Xm0"}, false},
        {"grids of different sizes", {"S0 Im0 D1"}, {"S0 Im0 D1", "Xm0 Xm0 Xm0"}, false},
    };
    for (const Case& c : cases) {
        auto player = modelOf(levelOf(c.player));
        auto goal = modelOf(levelOf(c.goal));
        EXPECT_EQ(MatchController::areModelsIdentical(*player, *goal), c.equal) << c.what;
        MatchController match(player);
        match.goalModel = goal;
        EXPECT_EQ(match.checkWin(), c.equal) << c.what;
        match.shutdown();
    }
}

// --- moves -------------------------------------------------------------------------------------------

TEST_F(MatchControllerTest, StartLevelStartsPlayAtOnce)
{
    load({"S2 Xm0 Em1"});
    controller->goalModel = modelOf(levelOf({"S2 Em1 Xm0"}));
    controller->startLevel();
    EXPECT_TRUE(model->isReady);
    EXPECT_TRUE(model->isStarted);
    // The start time is the clock's reading and not zero; the two seconds run during set-up keep
    // the two apart.
    EXPECT_DOUBLE_EQ(model->startTime, stage().now());
    EXPECT_EQ(model->movesExecuted, 0);
    EXPECT_EQ(count(GameEvent::PLAY_START), 1);
    // The extra 100 ms let the second tick arrive even though time advances in whole frames.
    advance(2100);
    EXPECT_EQ(ticks.size(), 2);
    // QList::value gives 0 when the entry is missing, so a lost tick fails the check instead of
    // reading past the end.
    EXPECT_GE(ticks.value(1), 2000);
}

TEST_F(MatchControllerTest, SwapThatMatchesTheGoalWinsWithoutPayloadOrPoints)
{
    play({"S2 Xm0 Em1"}, {"S2 Em1 Xm0"});
    const auto cross = at(1, 0), elbow = at(2, 0);
    // The first click only selects, and marks the tiles it could be swapped with; the second
    // click, on one of those, makes the swap.
    controller->onTileSelected(cross);
    EXPECT_TRUE(cross->selected());
    EXPECT_TRUE(elbow->accented());
    controller->onTileSelected(elbow);
    // The cells are exchanged at once; the move ends with the movement.
    EXPECT_EQ(at(2, 0), cross);
    EXPECT_EQ(count(ScoreEvent::MAKE_MOVE), 0);
    advance(500);
    // The order is part of the check: the move is counted first, then the swap is reported
    // complete, and the win comes last.
    EXPECT_EQ(events, (QStringList{GameEvent::PLAY_START, ScoreEvent::MAKE_MOVE, UIEvent::SWAP_COMPLETE, GameEvent::LEVEL_WIN}));
    EXPECT_EQ(winPayloads, QList<bool>{false});
    EXPECT_EQ(model->movesExecuted, 1);
    EXPECT_TRUE(model->swappingTiles.empty());
    EXPECT_FALSE(cross->isSwapping);
    EXPECT_DOUBLE_EQ(cross->x(), 2 * CELL);
    EXPECT_EQ(count(ScoreEvent::GAIN_SCORE), 0);
}

TEST_F(MatchControllerTest, EveryMoveThatLeavesTheGridsEqualWinsAgain)
{
    // Equal from the start: swapping two equal crosses keeps it so.
    play({"S2 Xm0 Xm1"}, {"S2 Xm0 Xm0"});
    // A win does not end the checking: each finished move is compared with the goal afresh, so a
    // second swap of equal tiles wins a second time.
    controller->onTileSwapRequest(at(1, 0), at(2, 0));
    advance(500);
    EXPECT_EQ(count(GameEvent::LEVEL_WIN), 1);
    controller->onTileSwapRequest(at(1, 0), at(2, 0));
    advance(500);
    EXPECT_EQ(count(GameEvent::LEVEL_WIN), 2);
    EXPECT_EQ(model->movesExecuted, 2);
}

TEST_F(MatchControllerTest, TurnRunsWithTheWaitCursorAndWinsWhenItMatches)
{
    play({"S2 Ir0 D0"}, {"S2 Ir1 D0"});
    const auto straight = at(1, 0);
    controller->onTileSelected(straight);
    EXPECT_TRUE(cursorWaiting());
    EXPECT_TRUE(straight->isRotating);
    // A turning tile is kept in the same list as a swapping pair, so one non-empty list marks
    // either kind of move as under way.
    EXPECT_EQ(model->swappingTiles, std::vector<TilePtr>{straight});
    // Input waits for the running turn.
    controller->onTileSelected(straight);
    // The direction changes as soon as the turn starts. A second click that got through would have
    // made it 2.
    EXPECT_EQ(straight->direction, 1u);
    advance(500);
    EXPECT_FALSE(cursorWaiting());
    EXPECT_FALSE(straight->isRotating);
    EXPECT_FALSE(straight->isSwapping);
    EXPECT_EQ(count(ScoreEvent::MAKE_MOVE), 1);
    EXPECT_EQ(count(GameEvent::LEVEL_WIN), 1);
}

TEST_F(MatchControllerTest, MoveThatLeavesADifferenceDoesNotWin)
{
    play({"S2 Xm0 Em1 Im0"}, {"S2 Im0 Em1 Xm0"});
    // This leaves elbow, cross, straight against the goal's straight, elbow, cross, so the move
    // counts but does not win.
    controller->onTileSwapRequest(at(1, 0), at(2, 0));
    advance(500);
    EXPECT_EQ(count(ScoreEvent::MAKE_MOVE), 1);
    EXPECT_EQ(count(GameEvent::LEVEL_WIN), 0);
    // A drag between tiles that are not neighbours swaps nothing.
    controller->onTileSwapRequest(at(1, 0), at(3, 0));
    advance(500);
    EXPECT_EQ(count(ScoreEvent::MAKE_MOVE), 1);
}

// --- pause -------------------------------------------------------------------------------------------

TEST_F(MatchControllerTest, PauseStopsTheClockAndInputButNotAMoveUnderWay)
{
    play({"S2 Xm0 Em1"}, {"S2 Em1 Xm0"});
    advance(1000);
    EXPECT_EQ(ticks.size(), 1);
    controller->onTileSwapRequest(at(1, 0), at(2, 0));
    // The pause comes before any frame has run, so the whole slide takes place while the game is
    // paused.
    controller->pause();
    EXPECT_EQ(count(GameEvent::GAME_PAUSE), 1);
    EXPECT_TRUE(at(1, 0)->isPaused());
    advance(3000);
    EXPECT_EQ(ticks.size(), 1);
    // The tiles still slide into place; the move is counted, and wins, when play resumes.
    EXPECT_DOUBLE_EQ(at(1, 0)->x(), CELL);
    EXPECT_EQ(count(ScoreEvent::MAKE_MOVE), 0);
    // Clicks are ignored during a pause, so the tile stays unselected.
    controller->onTileSelected(at(2, 0));
    EXPECT_FALSE(at(2, 0)->selected());
    controller->unpause();
    // No frame runs between the resume and this check, so the held-back move is finished inside
    // the unpause call, after the resume event itself.
    EXPECT_EQ(events.mid(events.indexOf(GameEvent::GAME_UNPAUSE)),
              (QStringList{GameEvent::GAME_UNPAUSE, ScoreEvent::MAKE_MOVE, UIEvent::SWAP_COMPLETE, GameEvent::LEVEL_WIN}));
    EXPECT_FALSE(at(1, 0)->isPaused());
    // Only the second before the pause counts; the three seconds spent paused are left out.
    EXPECT_NEAR(controller->timeMan.getElapsedTime(), 1000, 40); // within a frame
}

TEST_F(MatchControllerTest, PauseBeforePlayAndResumeAfterStartsTheMeterOnce)
{
    load({"S2 Xm0 Em1"});
    controller->goalModel = modelOf(levelOf({"S2 Em1 Xm0"}));
    controller->pause();
    controller->startLevel();
    // Starting the level during a pause must leave the meter stopped, or the wait would count as
    // playing time.
    EXPECT_FALSE(controller->timeMan.isRunning());
    advance(1500);
    // The meter has never run at this point, so resuming has to start it rather than continue it.
    EXPECT_NO_THROW(controller->unpause());
    EXPECT_TRUE(controller->timeMan.isRunning());
    advance(1000);
    // The 1500 ms of waiting are left out; only the second after the resume is measured.
    EXPECT_NEAR(controller->timeMan.getElapsedTime(), 1000, 40);
    EXPECT_EQ(ticks.size(), 1);
}

// --- teardown ----------------------------------------------------------------------------------------

TEST_F(MatchControllerTest, ShutdownEmptiesThePlayersGridOnlyAndEndsNoMoveLater)
{
    play({"S2 Xm0 Em1"}, {"S2 Em1 Xm0"});
    // This copy of the pointer keeps the goal alive, so its tiles can be counted after the
    // shutdown.
    const auto goal = controller->getGoalModel();
    controller->onTileSwapRequest(at(1, 0), at(2, 0));
    // The swap would win, and it is still sliding when the controller is shut down.
    controller->shutdown();
    EXPECT_FALSE(controller->secondTimer);
    for (const auto& row : model->tiles)
        for (const auto& cell : row)
            EXPECT_FALSE(cell);
    EXPECT_EQ(goal->allTiles().size(), 3u);
    // Long enough for both the slide and a second tick, so a timer or a pending move left behind
    // by the shutdown would show in the counts.
    advance(1500);
    EXPECT_EQ(count(ScoreEvent::MAKE_MOVE), 0);
    EXPECT_EQ(count(GameEvent::LEVEL_WIN), 0);
    EXPECT_TRUE(ticks.isEmpty());
}
