/*
 * Builds puzzle events with explicit and with default arguments, then checks their fields, text
 * forms and the copies that clone() returns. Copies go through one helper, which also checks that
 * the concrete class survives. No event is dispatched here: the tests read the objects directly
 * and share no state.
 */
#include "flumora/display/entities/Side.h"
#include "flumora/events/FillEvent.h"
#include "flumora/events/GameEvent.h"
#include "flumora/events/ScoreEvent.h"
#include "flumora/events/TileEvent.h"
#include "flumora/events/TutorialEvent.h"
#include <gtest/gtest.h>

using namespace flumora;

namespace {

// clone() yields a pointer to a base type, so the cast is what proves the class. EXPECT is used
// because an ASSERT cannot return from a function that has a result; after a failed cast the
// caller receives null.
template <class T>
std::shared_ptr<T> copyOf(const T& event)
{
    auto copy = std::dynamic_pointer_cast<T>(event.clone());
    EXPECT_NE(copy, nullptr) << "the copy keeps the class";
    return copy;
}

} // namespace

TEST(PuzzleEvents, GameEventCopyKeepsTheWinButNotTheTickTime)
{
    GameEvent tick(GameEvent::SECOND_TICK);
    tick.timeElapsed = 3000;
    // The source holds 3000, so 0 in the copy shows that clone() leaves this field at its default.
    EXPECT_EQ(copyOf(tick)->timeElapsed, 0);

    const MetricCalculatorResult result("GoldTrophy", 1100, 200, 500, 400);
    const GameEvent win(GameEvent::LEVEL_WIN, result, "GoldTrophy", 7, 12345, 9, true, true);
    const auto copy = copyOf(win);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->type(), "levelWin");
    EXPECT_EQ(copy->scoreResult, result);
    EXPECT_EQ(copy->trophyId, "GoldTrophy");
    EXPECT_EQ(copy->levelMoves, 7);
    EXPECT_EQ(copy->timeUsed, 12345);
    EXPECT_EQ(copy->pipesFilled, 9);
    EXPECT_TRUE(copy->bubbles());
    EXPECT_TRUE(copy->cancelable());
}

TEST(PuzzleEvents, MatchWinCarriesTheDefaults)
{
    const GameEvent win(GameEvent::LEVEL_WIN);
    EXPECT_FALSE(win.scoreResult.has_value());
    EXPECT_EQ(win.trophyId, "NoTrophy");
    EXPECT_EQ(win.levelMoves + win.timeUsed + win.pipesFilled, 0);
    EXPECT_FALSE(win.bubbles());
    EXPECT_FALSE(win.cancelable());
    EXPECT_TRUE(win.toString().startsWith("[GameEvent type=\"levelWin\" scoreResult=null trophyId=\"NoTrophy\""));
}

TEST(PuzzleEvents, TutorialAndScoreCopiesKeepTheirPayload)
{
    TutorialEvent shown(TutorialEvent::TUTORIAL_MESSAGE);
    // Set after construction, so the copy has to take it from the field and not from a constructor
    // argument.
    shown.tutorialMessage = TutorialMsgDef(QStringLiteral("<b>hi</b>"), {QPointF(1, 2)});
    EXPECT_EQ(copyOf(shown)->tutorialMessage, shown.tutorialMessage);
    EXPECT_FALSE(copyOf(TutorialEvent(TutorialEvent::TUTORIAL_END))->tutorialMessage.has_value());

    const auto points = copyOf(ScoreEvent(ScoreEvent::GAIN_SCORE, 100));
    EXPECT_EQ(points->type(), "gainScore");
    EXPECT_EQ(points->pointsGained, 100);
    EXPECT_EQ(ScoreEvent(ScoreEvent::MAKE_MOVE).pointsGained, 0);
}

TEST(PuzzleEvents, TileEventTakesItsSideFirstAndFillEventDefaultsToCenter)
{
    const TileEvent exit(Side::LEFT, TileEvent::EXIT);
    EXPECT_EQ(exit.type(), "exit");
    EXPECT_EQ(exit.exitSide, Side::LEFT);
    EXPECT_EQ(copyOf(exit)->exitSide, Side::LEFT);

    const FillEvent fill(FillEvent::FILL_COMPLETE);
    EXPECT_EQ(fill.nextSide, Side::CENTER);
    EXPECT_EQ(copyOf(FillEvent(FillEvent::FILL_COMPLETE, Side::UP))->nextSide, Side::UP);
    // The whole text is compared: nextSide is not part of it, although the event has one.
    EXPECT_EQ(fill.toString(), "[FillEvent type=\"fillComplete\" bubbles=false cancelable=false eventPhase=0]");
}
