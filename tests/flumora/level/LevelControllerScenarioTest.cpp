#include "flumora/level/LevelController.h"
#include "flumora/Application.h"
#include "flumora/DifficultyLevel.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/Color.h"
#include "flumora/display/entities/Emitter.h"
#include "flumora/display/entities/FlowTimer.h"
#include "flumora/display/entities/GamePiece.h"
#include "flumora/display/entities/Tile.h"
#include "flumora/events/GameEvent.h"
#include "flumora/events/ScoreEvent.h"
#include "flumora/events/TileEvent.h"
#include "flumora/events/TutorialEvent.h"
#include "flumora/events/UIEvent.h"
#include "flumora/level/LevelModel.h"
#include "flumora/ui/UIManager.h"
#include "support/BoardFixture.h"
#include "support/FakeHostBridge.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include <QStringList>
#include <functional>

using flumora::Color;
using flumora::DifficultyLevel;
using flumora::GameEvent;
using flumora::LevelController;
using flumora::LevelDef;
using flumora::LevelModel;
using flumora::ScoreEvent;
using flumora::TileDef;
using flumora::TileEvent;
using flumora::TilePtr;
using flumora::TutorialEvent;
using flumora::TutorialMsgDef;
using flumora::UIEvent;

namespace {

// A cell: type, shape, direction and flags ("m" movable, "r" rotatable, "g" gate, "x" magic,
// "f" freeze), with an optional portal colour.
TileDef cell(const char* type, const char* shape, unsigned direction = 0, const char* flags = "",
             const Color* secondary = nullptr)
{
    const QString f = QString::fromLatin1(flags);
    return TileDef(type, shape, direction, f.contains('r'), f.contains('m'), f.contains('g'), f.contains('f'),
                   f.contains('x'), secondary);
}
TileDef source(unsigned direction) { return cell("Source", "Spigot", direction); }
TileDef drain(unsigned direction) { return cell("Drain", "Spigot", direction); }
TileDef straight(unsigned direction, const char* flags = "") { return cell("Pipe", "Straight", direction, flags); }
TileDef elbow(unsigned direction, const char* flags = "") { return cell("Pipe", "Elbow", direction, flags); }
TileDef blocker() { return cell("Blocker", "Block"); }

using Grid = QList<QList<TileDef>>; // rows from the top, each from the left

} // namespace

class LevelScenario : public testsupport::BoardFixture<LevelController> {
protected:
    // Builds the level as the shell does: model, controller, the board drawn and registered, then
    // the difficulty. Tiles run at half the level's speed.
    void load(const Grid& grid, const QString& difficulty, unsigned startDelay = 0, double levelSpeed = 60,
              QList<TutorialMsgDef> tutorial = {})
    {
        QList<TileDef> defs;
        for (int y = 0; y < grid.size(); ++y)
            for (int x = 0; x < grid[y].size(); ++x) {
                TileDef d = grid[y][x];
                d.x = static_cast<unsigned>(x);
                d.y = static_cast<unsigned>(y);
                defs.append(d);
            }
        const auto rows = static_cast<unsigned>(grid.size());
        const auto cols = static_cast<unsigned>(grid.isEmpty() ? 0 : grid[0].size());
        LevelDef level(0, "test", "", "", startDelay, levelSpeed, &Color::BLUE, &Color::RED, &Color::GREEN,
                       &Color::ORANGE, &Color::VIOLET, &Color::WHITE, &Color::YELLOW,
                       flumora::TileGridDef(rows, cols, defs), tutorial, 30000, 4, 2);
        buildBoard(level);
        model->setDifficultyLevel(difficulty);

        recordEvents({GameEvent::LEVEL_FAIL, GameEvent::LEVEL_WIN, GameEvent::GAME_PAUSE, GameEvent::GAME_UNPAUSE,
                      GameEvent::SECOND_TICK, GameEvent::PATH_COMPLETE, GameEvent::PATH_INCOMPLETE,
                      GameEvent::PLAY_START, TutorialEvent::TUTORIAL_START, TutorialEvent::TUTORIAL_MESSAGE,
                      TutorialEvent::TUTORIAL_END, ScoreEvent::GAIN_SCORE, ScoreEvent::MAKE_MOVE,
                      UIEvent::SWAP_COMPLETE});
        controller->on<GameEvent>(GameEvent::LEVEL_WIN, [this](GameEvent& e) {
            winTime = e.timeUsed;
            winMoves = e.levelMoves;
            winPipes = e.pipesFilled;
        });
        controller->on<GameEvent>(GameEvent::SECOND_TICK, [this](GameEvent& e) { ticks.append(e.timeElapsed); });
        controller->on<TutorialEvent>(TutorialEvent::TUTORIAL_MESSAGE, [this](TutorialEvent& e) {
            shownMessages.append(e.tutorialMessage ? e.tutorialMessage->message : QString());
        });
    }

    bool won() const { return count(GameEvent::LEVEL_WIN) > 0; }
    bool failed() const { return count(GameEvent::LEVEL_FAIL) > 0; }
    // Runs `fn` just before the controller hears the tile's next "exit".
    void beforeExitOf(const TilePtr& tile, std::function<void()> fn)
    {
        auto once = std::make_shared<bool>(false);
        tile->addEventListener(
            TileEvent::EXIT,
            [fn = std::move(fn), once](runtime::Event&) {
                if (!*once) {
                    *once = true;
                    fn();
                }
            },
            false, 10);
    }

    QList<int> ticks;
    QStringList shownMessages;
    int winTime = -1, winMoves = -1, winPipes = -1;
};

// Source at the top left, straight down to the drain.
const Grid kColumn{{source(0)}, {straight(0)}, {drain(2)}};

// --- starting ----------------------------------------------------------------------------------------

TEST_F(LevelScenario, LevelWithoutTutorialStartsPlayAtOnceAndIsWon)
{
    load(kColumn, DifficultyLevel::MEDIUM);
    controller->startLevel();
    EXPECT_TRUE(model->isReady);
    EXPECT_TRUE(model->isStarted);
    EXPECT_EQ(count(GameEvent::PLAY_START), 1);
    EXPECT_EQ(count(GameEvent::PATH_COMPLETE), 1); // the silent walk at play start
    EXPECT_EQ(count(TutorialEvent::TUTORIAL_START), 0);
    EXPECT_TRUE(at(0, 0)->hasFilled); // no start delay: the flow starts at once
    ASSERT_TRUE(runUntil([&] { return won(); }));
    EXPECT_EQ(count(ScoreEvent::GAIN_SCORE), 2);
    EXPECT_EQ(winPipes, 3);
    EXPECT_EQ(model->pipesFilled, 3);
    EXPECT_FALSE(failed());
    EXPECT_FALSE(std::isnan(model->completionTime));
}

TEST_F(LevelScenario, TutorialRunsItsStepsBeforePlayAndItsMovesAreNotScored)
{
    TutorialMsgDef hello("hello");
    TutorialMsgDef select("select", {}, {}, QPointF(1, 1));
    TutorialMsgDef swap("swap", {}, {QPointF(1, 1), QPointF(1, 2)});
    load({{source(0), blocker()}, {straight(0), straight(1, "m")}, {drain(2), straight(1, "m")}},
         DifficultyLevel::MEDIUM, 0, 60, {hello, select, swap});
    controller->startLevel();
    EXPECT_EQ(count(TutorialEvent::TUTORIAL_START), 1);
    EXPECT_EQ(shownMessages, QStringList{"hello"});
    EXPECT_FALSE(model->isStarted);
    EXPECT_FALSE(at(0, 0)->hasFilled);
    EXPECT_FALSE(controller->hasTutorialLatch()); // waits for the player's confirmation

    controller->showNextTutorial();
    EXPECT_EQ(shownMessages.last(), "select");
    controller->onTileSelected(at(1, 2)); // not the tile the step waits for
    EXPECT_EQ(shownMessages.last(), "select");
    controller->onTileSelected(at(1, 2)); // deselect again
    controller->onTileSelected(at(1, 1));
    EXPECT_EQ(shownMessages.last(), "swap");

    controller->onTileSelected(at(1, 2)); // the neighbour: the two swap
    advance(500);
    EXPECT_EQ(count(ScoreEvent::MAKE_MOVE), 1); // sent as any move
    EXPECT_EQ(count(TutorialEvent::TUTORIAL_END), 1);
    EXPECT_TRUE(model->isStarted);
    EXPECT_EQ(model->movesExecuted, 0); // but play starts counting afresh
    EXPECT_EQ(count(GameEvent::PLAY_START), 1);

    // A late confirmation does not start play a second time.
    controller->showNextTutorial();
    EXPECT_EQ(count(GameEvent::PLAY_START), 1);
}

TEST_F(LevelScenario, SkippingTheTutorialStartsPlay)
{
    TutorialMsgDef held("held");
    held.holdHilight = true;
    load(kColumn, DifficultyLevel::HARD, 0, 60, {held, TutorialMsgDef("next")});
    controller->startLevel();
    controller->skipTutorial();
    EXPECT_FALSE(controller->hasTutorialLatch());
    EXPECT_EQ(count(TutorialEvent::TUTORIAL_END), 1);
    EXPECT_TRUE(model->isStarted);
    // The skipped tutorial's held highlight does not carry into play.
    EXPECT_FALSE(model->getActiveTutorial().has_value());
}

struct DelayCase {
    QString difficulty;
    unsigned startDelay;
    int countdown; // seconds on the source; 0 for none
    bool flowsAtOnce;
};

class StartDelay : public LevelScenario, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(StartDelay, DifficultySetsTheSourceCountdown)
{
    const DelayCase c = GetParam();
    load(kColumn, c.difficulty, c.startDelay);
    controller->startLevel();
    auto src = at(0, 0);
    if (c.countdown > 0) {
        ASSERT_NE(src->flowTimer(), nullptr);
        EXPECT_EQ(src->flowTimer()->duration, static_cast<unsigned>(c.countdown));
        EXPECT_EQ(src->flowTimer()->warningTime, 3u);
        EXPECT_TRUE(src->isWaitingForTimer());
        advance(c.countdown * 1000.0 - 100);
        EXPECT_TRUE(src->isWaitingForTimer());
        advance(200);
        EXPECT_FALSE(src->isWaitingForTimer());
    } else {
        EXPECT_EQ(src->flowTimer(), nullptr);
        EXPECT_EQ(src->hasFilled, c.flowsAtOnce);
    }
    if (!c.flowsAtOnce && c.countdown == 0) {
        // Easy: nothing flows until fast-forward.
        advance(60000);
        EXPECT_FALSE(src->hasFilled);
        controller->fastForward();
        EXPECT_TRUE(src->hasFilled);
    }
    EXPECT_TRUE(runUntil([&] { return won(); }, 60000));
}

INSTANTIATE_TEST_SUITE_P(Difficulties, StartDelay,
                         ::testing::Values(DelayCase{DifficultyLevel::EASY, 10, 0, false},
                                           DelayCase{DifficultyLevel::MEDIUM, 10, 30, false},
                                           DelayCase{DifficultyLevel::HARD, 10, 10, false},
                                           DelayCase{DifficultyLevel::EASY, 0, 0, false},
                                           DelayCase{DifficultyLevel::MEDIUM, 0, 0, true},
                                           DelayCase{DifficultyLevel::HARD, 0, 0, true}));

TEST_F(LevelScenario, SecondTickReportsThePlayTimeUntilPaused)
{
    load(kColumn, DifficultyLevel::EASY);
    controller->startLevel();
    advance(3050);
    ASSERT_EQ(ticks.size(), 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(ticks[k], (k + 1) * 1000, 40) << k; // within a frame
    controller->pause();
    advance(5000);
    EXPECT_EQ(ticks.size(), 3);
    controller->unpause();
    advance(1050);
    ASSERT_EQ(ticks.size(), 4);
    EXPECT_NEAR(ticks.last(), 4000, 80); // the paused seconds do not count
}

// --- portals -----------------------------------------------------------------------------------------

// Source → portal A (entered from above) → portal B (lets the liquid out downward) → drain.
const Grid kPortals{{source(0), cell("Portal", "Spigot", 0)}, {cell("Portal", "Spigot", 2), drain(2)}};

TEST_F(LevelScenario, PortalRelaysTheLiquidAfterAFiveSecondCountdown)
{
    load(kPortals, DifficultyLevel::MEDIUM);
    controller->startLevel();
    auto entry = at(0, 1), exit = at(1, 0);
    bool entryDone = false;
    entry->addEventListener(TileEvent::EXIT, [&](runtime::Event&) { entryDone = true; });
    ASSERT_TRUE(runUntil([&] { return entryDone; }));
    ASSERT_NE(exit->flowTimer(), nullptr);
    EXPECT_EQ(exit->flowTimer()->duration, 5u);
    EXPECT_EQ(exit->flowTimer()->warningTime, 3u);
    EXPECT_TRUE(exit->isWaitingForTimer());
    advance(4900);
    EXPECT_TRUE(exit->isWaitingForTimer());
    advance(200);
    EXPECT_FALSE(exit->isWaitingForTimer());
    ASSERT_TRUE(runUntil([&] { return won(); }));
    EXPECT_EQ(winPipes, 4); // source, both portals, drain
}

TEST_F(LevelScenario, PortalHasNoCountdownOnceFastForwarded)
{
    load(kPortals, DifficultyLevel::MEDIUM);
    controller->startLevel();
    controller->fastForward();
    auto exit = at(1, 0);
    ASSERT_TRUE(runUntil([&] { return exit->hasFilled; }, 5000));
    EXPECT_EQ(exit->flowTimer(), nullptr);
    EXPECT_TRUE(runUntil([&] { return won(); }, 5000));
}

TEST_F(LevelScenario, PortalCountdownForcedWhileItsEntryWaitsForASwapDoesNotRunAgain)
{
    // Two movable pipes beside the relay give the player something to swap.
    load({{source(0), cell("Portal", "Spigot", 0), straight(0, "m")},
          {cell("Portal", "Spigot", 2), drain(2), straight(0, "m")}},
         DifficultyLevel::MEDIUM);
    controller->startLevel();
    auto exit = at(1, 0);
    // The swap starts just before the liquid leaves the entry portal, so its entry into the exit
    // portal waits for the swap; fast-forward comes meanwhile.
    beforeExitOf(at(0, 1), [&] { controller->onTileSwapRequest(at(2, 0), at(2, 1)); });
    ASSERT_TRUE(runUntil([&] { return controller->hasSwapLatch(); }));
    ASSERT_NE(exit->flowTimer(), nullptr);
    EXPECT_FALSE(exit->hasFilled);
    controller->fastForward();
    advance(500); // the swap lands and the liquid enters
    EXPECT_TRUE(exit->hasFilled);
    EXPECT_FALSE(exit->isWaitingForTimer());
    EXPECT_TRUE(runUntil([&] { return won(); }, 3000));
}

// --- leaks -------------------------------------------------------------------------------------------

TEST_F(LevelScenario, LiquidLeavingTheGridSpillsAndFails)
{
    load({{source(2)}, {drain(2)}}, DifficultyLevel::HARD); // the source points up, off the grid
    controller->startLevel();
    EXPECT_EQ(count(GameEvent::PATH_INCOMPLETE), 1);
    ASSERT_TRUE(runUntil([&] { return failed(); }));
    ASSERT_NE(at(0, 0)->emitter(), nullptr);
    EXPECT_DOUBLE_EQ(at(0, 0)->emitter()->y(), 0); // at the top edge
    EXPECT_FALSE(won());
    // Nothing else stops: the clock goes on.
    const auto before = ticks.size();
    advance(2000);
    EXPECT_GT(ticks.size(), before);
}

TEST_F(LevelScenario, LiquidMeetingAClosedPortSpillsFromTheTileItLeft)
{
    load({{source(0)}, {straight(1)}, {drain(2)}}, DifficultyLevel::HARD); // a straight lying across
    controller->startLevel();
    ASSERT_TRUE(runUntil([&] { return failed(); }));
    ASSERT_NE(at(0, 0)->emitter(), nullptr);
    EXPECT_DOUBLE_EQ(at(0, 0)->emitter()->y(), CELL); // the source's bottom edge
    EXPECT_FALSE(at(0, 1)->hasFilled);
    EXPECT_FALSE(at(0, 1)->isMoveable);
    EXPECT_EQ(count(ScoreEvent::GAIN_SCORE), 0);
}

// --- moves -------------------------------------------------------------------------------------------

TEST_F(LevelScenario, LiquidEntersTheTileThatArrivesInTheCellWhenItLands)
{
    // The crosswise pipe below the source would refuse the liquid; the player swaps an upright one in.
    load({{source(0), blocker()}, {straight(1, "m"), straight(0, "m")}, {drain(2), blocker()}},
         DifficultyLevel::HARD);
    controller->startLevel();
    auto upright = at(1, 1), crosswise = at(0, 1);
    beforeExitOf(at(0, 0), [&] { controller->onTileSwapRequest(crosswise, upright); });
    ASSERT_TRUE(runUntil([&] { return controller->hasSwapLatch(); }));
    EXPECT_EQ(at(0, 1), upright); // the cells are exchanged when the swap starts
    EXPECT_FALSE(upright->hasFilled);
    advance(300);
    EXPECT_FALSE(upright->hasFilled);
    advance(200);
    EXPECT_TRUE(upright->hasFilled);
    EXPECT_FALSE(controller->hasSwapLatch());
    EXPECT_TRUE(runUntil([&] { return won(); }));
    EXPECT_FALSE(failed());
    EXPECT_EQ(winMoves, 1);
}

TEST_F(LevelScenario, RefusalInsideADeferredStepHappensWhenTheMoveEnds)
{
    // Swapping an upright pipe away leaves the crosswise one under the source.
    load({{source(0), blocker()}, {straight(0, "m"), straight(1, "m")}, {drain(2), blocker()}},
         DifficultyLevel::HARD);
    controller->startLevel();
    beforeExitOf(at(0, 0), [&] { controller->onTileSwapRequest(at(0, 1), at(1, 1)); });
    ASSERT_TRUE(runUntil([&] { return controller->hasSwapLatch(); }));
    EXPECT_FALSE(failed());
    advance(500);
    EXPECT_TRUE(failed());
}

TEST_F(LevelScenario, GateTurnsEveryEmptyMagicPipeAndEachTurnIsAMove)
{
    load({{source(0), elbow(0, "x")}, {straight(0, "g"), elbow(1, "x")}, {drain(2), elbow(2, "x")}},
         DifficultyLevel::HARD);
    controller->startLevel();
    ASSERT_TRUE(runUntil([&] { return at(0, 1)->hasFilled; }));
    EXPECT_EQ(at(1, 0)->direction, 1u);
    EXPECT_EQ(at(1, 1)->direction, 2u);
    EXPECT_EQ(at(1, 2)->direction, 3u);
    EXPECT_EQ(model->movesExecuted, 0);
    advance(500);
    EXPECT_EQ(model->movesExecuted, 3);
    EXPECT_EQ(count(ScoreEvent::MAKE_MOVE), 3);
    EXPECT_EQ(count(UIEvent::SWAP_COMPLETE), 3);
}

TEST_F(LevelScenario, GateTurnEndingDuringAPlayerSwapLeavesTheSwapRunning)
{
    load({{source(0), elbow(0, "x"), straight(0, "m")},
          {straight(0, "g"), elbow(0, "x"), straight(0, "m")},
          {drain(2), blocker(), blocker()}},
         DifficultyLevel::HARD);
    controller->startLevel();
    ASSERT_TRUE(runUntil([&] { return at(0, 1)->hasFilled; })); // the gate's turns start now
    advance(200);
    auto a = at(2, 0), b = at(2, 1);
    controller->onTileSwapRequest(a, b); // ends 0.2 s after the gate's turns
    advance(300);
    // The two gate turns have ended and count as moves; the swap goes on.
    EXPECT_EQ(model->movesExecuted, 2);
    EXPECT_EQ(model->swappingTiles.size(), 2u);
    EXPECT_TRUE(a->isSwapping);
    EXPECT_TRUE(b->isSwapping);
    advance(300);
    EXPECT_EQ(model->movesExecuted, 3);
    EXPECT_TRUE(model->swappingTiles.empty());
    EXPECT_FALSE(a->isSwapping);
}

TEST_F(LevelScenario, RotatableTileTurnsAtOnceAndClicksDuringATurnAreIgnored)
{
    load({{source(0), elbow(0, "r")}, {straight(0), elbow(0, "r")}, {drain(2), blocker()}}, DifficultyLevel::EASY);
    controller->startLevel();
    auto first = at(1, 0), second = at(1, 1);
    controller->onTileSelected(first);
    EXPECT_EQ(first->direction, 1u);
    EXPECT_TRUE(first->isRotating);
    EXPECT_TRUE(flumora::UIManager::getInstance().isCursorWaiting());
    controller->onTileSelected(second);
    controller->onTileSelected(first);
    EXPECT_EQ(second->direction, 0u);
    EXPECT_EQ(first->direction, 1u);
    advance(500);
    EXPECT_FALSE(first->isRotating);
    EXPECT_FALSE(flumora::UIManager::getInstance().isCursorWaiting());
    EXPECT_EQ(model->movesExecuted, 1);
    controller->onTileSelected(second);
    EXPECT_EQ(second->direction, 1u);
}

TEST_F(LevelScenario, LiquidEnteringTheSelectedTileClearsTheSelection)
{
    load({{source(0), blocker()}, {straight(0, "m"), straight(0, "m")}, {drain(2), blocker()}},
         DifficultyLevel::HARD);
    controller->startLevel();
    auto picked = at(0, 1), neighbour = at(1, 1);
    controller->onTileSelected(picked);
    ASSERT_EQ(model->selectedTile, picked);
    EXPECT_TRUE(neighbour->accented());
    ASSERT_TRUE(runUntil([&] { return picked->hasFilled; }));
    EXPECT_EQ(model->selectedTile, nullptr);
    EXPECT_FALSE(picked->selected());
    EXPECT_FALSE(neighbour->accented());
}

TEST_F(LevelScenario, LiquidEnteringASwapPartnerTakesItsAccent)
{
    // The liquid fixes the accented partner of the selected tile: it is no swap partner any more,
    // and a later deselection (which clears movable neighbours only) would leave it green for good.
    load({{source(0), blocker()}, {straight(0, "m"), straight(0, "m")}, {drain(2), blocker()}},
         DifficultyLevel::HARD);
    controller->startLevel();
    auto partner = at(0, 1), picked = at(1, 1);
    controller->onTileSelected(picked);
    ASSERT_TRUE(partner->accented());
    ASSERT_TRUE(runUntil([&] { return partner->hasFilled; }));
    EXPECT_FALSE(partner->accented());
    EXPECT_EQ(model->selectedTile, picked); // the selection itself stays
    controller->onTileSelected(picked);
    EXPECT_FALSE(partner->accented());
    EXPECT_FALSE(partner->greenGlow()->parent());
}

TEST_F(LevelScenario, SelectionRulesOfClicks)
{
    load({{source(0), straight(0, "m"), straight(0, "m")}, {straight(0), straight(0, "m"), straight(0)},
          {drain(2), blocker(), straight(0, "m")}},
         DifficultyLevel::EASY);
    controller->startLevel();
    auto a = at(1, 0), b = at(2, 0), c = at(1, 1), far = at(2, 2);
    controller->onTileSelected(at(0, 1)); // neither movable nor rotatable
    EXPECT_EQ(model->selectedTile, nullptr);
    controller->onTileSelected(a);
    EXPECT_TRUE(a->selected());
    EXPECT_TRUE(b->accented() && c->accented());
    controller->onTileSelected(far); // another tile, not a neighbour: the selection moves
    EXPECT_EQ(model->selectedTile, far);
    EXPECT_FALSE(a->selected());
    EXPECT_FALSE(b->accented() || c->accented());
    controller->onTileSelected(far); // the selected tile again: deselected
    EXPECT_EQ(model->selectedTile, nullptr);
    EXPECT_FALSE(far->selected());
    controller->onTileSelected(a);
    controller->onTileSelected(b); // a neighbour: the two swap
    EXPECT_EQ(model->selectedTile, nullptr);
    EXPECT_EQ(at(2, 0), a);
    EXPECT_EQ(a->gridPosition, QPoint(2, 0));
    advance(500);
    EXPECT_DOUBLE_EQ(a->x(), 2 * CELL);
    EXPECT_DOUBLE_EQ(b->x(), 1 * CELL);
    EXPECT_EQ(model->movesExecuted, 1);
    // Drags swap neighbours only.
    controller->onTileSwapRequest(b, far);
    EXPECT_TRUE(model->swappingTiles.empty());
}

// --- the path walk -----------------------------------------------------------------------------------

TEST_F(LevelScenario, WalkAfterAMoveThatTouchesThePathLightsIt)
{
    load({{source(0), blocker(), straight(0, "m")},
          {straight(1, "m"), straight(0, "m"), straight(1, "m")},
          {drain(2), blocker(), blocker()}},
         DifficultyLevel::EASY);
    controller->startLevel();
    EXPECT_EQ(count(GameEvent::PATH_INCOMPLETE), 1);
    const auto lit = [](const TilePtr& t) {
        const auto& path = t->piece()->pathDisplay();
        return path && path->visible();
    };
    auto& sound = vozevozeruvu::SoundManager::getInstance();
    sound.stopAllSounds(); // free the mixer's channels from earlier tests

    // A swap away from the path lights nothing.
    auto soundsBefore = sound.soundsStarted();
    controller->onTileSwapRequest(at(2, 0), at(2, 1));
    advance(500);
    EXPECT_EQ(count(GameEvent::PATH_INCOMPLETE), 2);
    EXPECT_FALSE(lit(at(0, 0)));
    EXPECT_EQ(sound.soundsStarted() - soundsBefore, 1u); // the swap's own sound only

    // Swapping the upright pipe under the source completes the path and lights it all.
    auto upright = at(1, 1);
    ASSERT_EQ(upright->direction, 0u);
    controller->onTileSwapRequest(at(0, 1), upright);
    advance(500);
    EXPECT_EQ(count(GameEvent::PATH_COMPLETE), 1);
    EXPECT_EQ(sound.lastSound(), &flumora::AssetLibrary::SwishSound);
    EXPECT_TRUE(lit(at(0, 0)));
    EXPECT_TRUE(lit(at(0, 1)));
    EXPECT_TRUE(lit(at(0, 2)));
    EXPECT_FALSE(lit(at(1, 1)));
    EXPECT_EQ(controller->hilightSeq, 3u);
}

TEST_F(LevelScenario, WalkAndFlowThatComeBackStopInsteadOfCirclingForEver)
{
    // Portals of a straight shape: the liquid let out of B runs round into A from below and would
    // be relayed to B again.
    load({{source(0), blocker()},
          {cell("Portal", "Straight"), blocker()},
          {elbow(0), elbow(2)},
          {blocker(), cell("Portal", "Straight")}},
         DifficultyLevel::HARD);
    controller->startLevel(); // the silent walk at play start must end
    EXPECT_EQ(count(GameEvent::PATH_INCOMPLETE), 1);
    controller->fastForward();
    ASSERT_TRUE(runUntil([&] { return failed(); }, 10000));
    EXPECT_FALSE(won());
}

// --- pause, resume, fast-forward ---------------------------------------------------------------------

TEST_F(LevelScenario, FastForwardTimeIsScoredAndSurvivesPauseAndResume)
{
    load(kColumn, DifficultyLevel::MEDIUM, 10);
    controller->startLevel();
    advance(2000);
    controller->fastForward();
    EXPECT_TRUE(model->isAccelerated);
    EXPECT_NEAR(model->getTimeUsed(), 2000, 40);
    const int used = model->getTimeUsed();
    const double taken = model->completionTime;
    EXPECT_FALSE(controller->timeMan.isRunning());

    controller->pause();
    advance(1000);
    controller->unpause();
    // Resuming restarts the clock and the tick; the recorded time stays.
    EXPECT_TRUE(controller->timeMan.isRunning());
    EXPECT_TRUE(controller->secondTimer->running());
    ASSERT_TRUE(runUntil([&] { return won(); }, 5000));
    EXPECT_EQ(winTime, used);
    EXPECT_EQ(model->getTimeUsed(), used);
    EXPECT_EQ(model->completionTime, taken);
}

TEST_F(LevelScenario, SecondFastForwardIsIgnored)
{
    load(kColumn, DifficultyLevel::EASY);
    controller->startLevel();
    advance(1000);
    int sourceFills = 0;
    at(0, 0)->addEventListener(TileEvent::EXIT, [&](runtime::Event&) { ++sourceFills; });
    controller->fastForward();
    const int used = model->getTimeUsed();
    const double taken = model->completionTime;
    EXPECT_NEAR(used, 1000, 40);
    advance(100);
    controller->fastForward();
    EXPECT_EQ(model->getTimeUsed(), used);
    EXPECT_EQ(model->completionTime, taken);
    ASSERT_TRUE(runUntil([&] { return won(); }, 5000));
    EXPECT_EQ(sourceFills, 1);
    EXPECT_EQ(winPipes, 3);
}

TEST_F(LevelScenario, FastForwardIsIgnoredWhilePausedAndBeforePlay)
{
    load(kColumn, DifficultyLevel::EASY, 0, 60, {TutorialMsgDef("hi")});
    controller->startLevel();
    controller->fastForward();
    EXPECT_FALSE(model->isAccelerated);
    controller->skipTutorial();
    controller->pause();
    controller->fastForward();
    EXPECT_FALSE(model->isAccelerated);
    EXPECT_FALSE(at(0, 0)->hasFilled);
}

TEST_F(LevelScenario, PauseHoldsCountdownsAndFills)
{
    load(kColumn, DifficultyLevel::HARD, 2);
    controller->startLevel();
    advance(500);
    controller->pause();
    EXPECT_EQ(count(GameEvent::GAME_PAUSE), 1);
    advance(10000);
    EXPECT_TRUE(at(0, 0)->isWaitingForTimer());
    controller->unpause();
    EXPECT_EQ(count(GameEvent::GAME_UNPAUSE), 1);
    ASSERT_TRUE(runUntil([&] { return !at(0, 0)->isWaitingForTimer(); }, 3000));

    // Mid-fill: the pipe below the source does not fill on behind the pause menu.
    ASSERT_TRUE(runUntil([&] { return at(0, 1)->hasFilled; }));
    controller->pause();
    const int filled = model->pipesFilled;
    advance(20000);
    EXPECT_EQ(model->pipesFilled, filled);
    EXPECT_FALSE(won());
    controller->unpause();
    EXPECT_TRUE(runUntil([&] { return won(); }));
}

TEST_F(LevelScenario, LevelIsNeverWonUnderThePauseMenu)
{
    load(kColumn, DifficultyLevel::HARD);
    controller->startLevel();
    // The pause comes in the very frame the drain's fill ends.
    beforeExitOf(at(0, 2), [&] { controller->pause(); });
    ASSERT_TRUE(runUntil([&] { return model->isPaused; }));
    advance(5000);
    EXPECT_FALSE(won());
    controller->unpause();
    EXPECT_TRUE(won());
    EXPECT_EQ(winPipes, 3);
}

TEST_F(LevelScenario, PauseWritesToTheHostLogAndAShutDownLevelTakesNoHarm)
{
    auto bridge = std::make_shared<testsupport::FakeHostBridge>();
    flumora::Application::setNw(bridge);
    load(kColumn, DifficultyLevel::MEDIUM, 1);
    controller->startLevel();
    controller->pause();
    flumora::Application::setNw(nullptr);
    EXPECT_EQ(bridge->lines, QStringList{"pausing tiles..."});

    controller->unpause();
    controller->shutdown();
    EXPECT_EQ(model->getTileCount(), 3u);
    EXPECT_TRUE(model->allTiles().empty()); // every cell emptied
    EXPECT_EQ(controller->secondTimer, nullptr);
    controller->pause();
    controller->unpause();
    controller->fastForward();
    const auto before = events.size();
    advance(5000);
    EXPECT_EQ(events.size(), before); // no ticks, no flow
}

TEST_F(LevelScenario, SwapStillMovingWhenTheLevelIsTornDownEndsNothing)
{
    // The view may keep the tiles (and so their movement) a moment after the level is gone.
    load({{source(0), straight(0, "m"), straight(0, "m")}, {straight(0), blocker(), blocker()},
          {drain(2), blocker(), blocker()}},
         DifficultyLevel::EASY);
    controller->startLevel();
    controller->onTileSwapRequest(at(1, 0), at(2, 0));
    ASSERT_EQ(model->swappingTiles.size(), 2u);
    const int moves = model->movesExecuted;
    const auto before = events.size();

    controller->shutdown();
    advance(500);
    EXPECT_EQ(events.size(), before); // no "makeMove", no walk
    EXPECT_EQ(model->movesExecuted, moves);

    // Nor when the controller itself is gone before the movement would have ended.
    load({{source(0), straight(0, "m"), straight(0, "m")}, {straight(0), blocker(), blocker()},
          {drain(2), blocker(), blocker()}},
         DifficultyLevel::EASY);
    controller->startLevel();
    controller->onTileSwapRequest(at(1, 0), at(2, 0));
    auto kept = model;
    controller->shutdown();
    controller.reset();
    advance(500);
    EXPECT_EQ(kept->movesExecuted, moves);
}
