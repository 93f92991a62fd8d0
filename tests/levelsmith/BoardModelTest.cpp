// The level tool's compact board: tile ports, the exit rule and the flow.
#include "Board.h"
#include "Flow.h"

#include <gtest/gtest.h>

using namespace levelsmith;

namespace {

Tile tile(const char* text) { return *tileFromText(text); }

} // namespace

TEST(BoardTile, PortsFollowShapeAndQuarterTurns)
{
    struct Case {
        const char* cell;
        std::uint8_t ports; // bit 0 up, 1 right, 2 down, 3 left
    } cases[] = {
        {"E0", 0b0011}, {"E1", 0b0110}, {"E2", 0b1100}, {"E3", 0b1001},
        {"I0", 0b0101}, {"I1", 0b1010}, {"X2", 0b1111},
        {"S0", 0b0100}, {"S3", 0b0010}, {"D1", 0b1000}, {"B0", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tile(c.cell).ports(), c.ports) << c.cell;
    Tile t = tile("E3");
    t.turn(2);
    EXPECT_EQ(t.dir, 1);
    t = tile("E3");
    t.turn(1);
    EXPECT_EQ(t.dir, 0);
}

TEST(BoardTile, ExitRule)
{
    struct Case {
        const char* cell;
        int entry;
        int exit;
    } cases[] = {
        {"E1", Right, Down}, {"E1", Down, Right},   // an elbow turns the liquid
        {"I0", Up, Down},    {"X0", Left, Right},  // straights and crosses pass it through
        {"X0", Up, Down},
        {"S0", Center, Down}, {"S3", Center, Right}, // the source lets it out through its port
        {"D2", Up, Center},   {"P1", Left, Center},  // drains and portals swallow it
        {"P1", Center, Left},                        // and the partner portal lets it out
    };
    for (const Case& c : cases)
        EXPECT_EQ(exitSide(tile(c.cell), c.entry), c.exit) << c.cell << " from " << c.entry;
    // A source entered back through its only port leaves by its last exit.
    EXPECT_EQ(exitSide(tile("S3"), Right, Right), Right);
    EXPECT_FALSE(tile("B0").canFillFrom(Up));
    EXPECT_FALSE(tile("I0").canFillFrom(Left));
    EXPECT_TRUE(tile("I0").canFillFrom(Center));
}

TEST(BoardText, CellsReadBackAsWritten)
{
    const char* text = "S3 E2rm I1g X0m\ni0r e1 x3 P2@B\nB0 D1 I0k P0@K\n";
    Board b = Board::parse(text);
    EXPECT_EQ(b.rows, 3);
    EXPECT_EQ(b.cols, 4);
    EXPECT_EQ(b.toText(), text);
    EXPECT_EQ(b.at(1, 0).kind, Kind::FrozenPipe);
    EXPECT_TRUE(b.at(1, 0).freeze);
    EXPECT_EQ(b.at(1, 3).color, Color::Blue);
    EXPECT_EQ(b.at(2, 3).color, Color::Grey);
    EXPECT_THROW(Board::parse("S3 Q1"), std::invalid_argument);
    EXPECT_THROW(Board::parse("S3 D1\nB0"), std::invalid_argument);
}

TEST(BoardFlow, CompletePathReachesTheDrainAndCountsEveryFill)
{
    Board b = Board::parse("S3 I1 E2\n"
                           "B0 B0 I0\n"
                           "B0 D3 E3\n");
    FlowResult f = simulateFlow(b);
    EXPECT_EQ(f.outcome, FlowOutcome::Drain);
    EXPECT_EQ(f.pipes(), 6); // source, four pipes, drain
    EXPECT_EQ(f.steps.back().cell, b.index(2, 1));
    EXPECT_TRUE(walkPath(b).complete);
}

TEST(BoardFlow, LeaksAtAClosedPortOrAtTheEdge)
{
    // Into a straight that stands across the way.
    Board closed = Board::parse("S3 I0 D1\n");
    FlowResult f = simulateFlow(closed);
    EXPECT_EQ(f.outcome, FlowOutcome::Leak);
    EXPECT_EQ(f.leakCell, 0);
    EXPECT_EQ(f.leakSide, Right);
    EXPECT_EQ(f.refusedCell, 1);
    EXPECT_FALSE(walkPath(closed).complete);

    // Out of the grid: the last pipe points off the board.
    Board edge = Board::parse("S3 I1\nD0 B0\n");
    f = simulateFlow(edge);
    EXPECT_EQ(f.outcome, FlowOutcome::Leak);
    EXPECT_EQ(f.leakCell, 1);
    EXPECT_EQ(f.leakSide, Right);
    EXPECT_EQ(f.refusedCell, -1);

    // Blockers never take the liquid.
    EXPECT_EQ(simulateFlow(Board::parse("S3 B0 D1\n")).outcome, FlowOutcome::Leak);
}

TEST(BoardFlow, GatesTurnEmptyMagicPipesAsTheLiquidEnters)
{
    // The magic straight at (1,2) lies across the way until the gate turns it.
    const char* layout = "S3 I1g E2\n"
                         "B0 I1k I1k\n"
                         "B0 B0 D2\n";
    Board b = Board::parse(layout);
    Board after;
    FlowResult f = simulateFlow(b, &after);
    EXPECT_EQ(f.outcome, FlowOutcome::Drain);
    EXPECT_EQ(f.gateTurns, 2); // both empty magic pipes turned once
    EXPECT_EQ(after.at(1, 1).dir, 2);
    EXPECT_EQ(after.at(1, 2).dir, 2);
    // The path walk after a move knows nothing of gates.
    EXPECT_FALSE(walkPath(b).complete);

    // Without the gate the same board leaks.
    Board noGate = b;
    noGate.at(0, 1).gate = false;
    EXPECT_EQ(simulateFlow(noGate).outcome, FlowOutcome::Leak);

    // Frozen magic pipes and magic pipes that have filled are left alone.
    Board frozen = b;
    frozen.at(1, 2).kind = Kind::FrozenPipe;
    f = simulateFlow(frozen, &after);
    EXPECT_EQ(f.outcome, FlowOutcome::Leak);
    EXPECT_EQ(after.at(1, 2).dir, 1);

    // A magic gate that the liquid is in does not turn itself; two gates turn
    // the magic pipe twice, across the way and back into line.
    Board twice = Board::parse("S3 I1gk I1g E2\n"
                               "B0 B0 B0 I0k\n"
                               "B0 B0 B0 D2\n");
    f = simulateFlow(twice, &after);
    EXPECT_EQ(after.at(0, 1).dir, 1);
    EXPECT_EQ(after.at(1, 3).dir, 2);
    EXPECT_EQ(f.outcome, FlowOutcome::Drain);
    EXPECT_EQ(f.gateTurns, 2);
}

TEST(BoardFlow, PortalsRelayTheLiquidToTheirPartner)
{
    Board b = Board::parse("S3 P1@B I0 P3@B D1\n"
                           "B0 P1@R B0 B0 P3@R\n");
    FlowResult f = simulateFlow(b);
    ASSERT_EQ(f.outcome, FlowOutcome::Drain);
    ASSERT_EQ(f.pipes(), 4);
    EXPECT_EQ(f.steps[1].cell, b.index(0, 1));
    EXPECT_EQ(f.steps[2].cell, b.index(0, 3));
    EXPECT_EQ(f.steps[2].entry, Center);
    EXPECT_EQ(f.steps[2].exit, Right);
    EXPECT_TRUE(walkPath(b).complete);

    // Pairs go by colour: with the blue partner gone the liquid has nowhere to go.
    Board lonely = b;
    lonely.at(0, 3) = tile("I1");
    EXPECT_EQ(simulateFlow(lonely).outcome, FlowOutcome::NoPartner);
}

TEST(BoardFlow, CrossCarriesACrossingPathAndRevisitsStop)
{
    Board b = Board::parse("B0 S0 B0\n"
                           "D3 X0 E2\n"
                           "B0 E0 E3\n");
    FlowResult f = simulateFlow(b);
    ASSERT_EQ(f.outcome, FlowOutcome::Drain);
    EXPECT_EQ(f.pipes(), 7); // the cross fills twice
    EXPECT_EQ(f.steps[1].exit, Down);
    EXPECT_EQ(f.steps[5].cell, b.index(1, 1));
    EXPECT_EQ(f.steps[5].exit, Left);

    // Three portals of one colour send the liquid back to the source and round
    // again; the walk stops instead of running for ever.
    Board trio = Board::parse("S3 P1@R P3@R P1@R\n"
                              "D0 B0 B0 B0\n");
    EXPECT_EQ(simulateFlow(trio).outcome, FlowOutcome::Loop);
    EXPECT_FALSE(walkPath(trio).complete);
}
