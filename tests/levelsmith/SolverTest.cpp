// Shortest solutions of the level tool, checked by hand-made boards and
// against a plain search over every move on small random boards.
#include "Board.h"
#include "Flow.h"
#include "Generator.h"
#include "Move.h"
#include "Solver.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_set>

using namespace levelsmith;

namespace {

// Every reachable board, breadth first, up to `depth` moves: the length of the
// shortest win, or -1.
int bruteForce(const Board& start, int depth)
{
    std::vector<Board> frontier{start};
    std::unordered_set<std::string> seen{start.toText()};
    for (int d = 0; d <= depth; ++d) {
        std::vector<Board> next;
        for (const Board& b : frontier) {
            if (simulateFlow(b).won())
                return d;
            if (d == depth)
                continue;
            const int n = static_cast<int>(b.tiles.size());
            for (int i = 0; i < n; ++i) {
                std::vector<Move> moves{Move::turn(i)};
                for (int side : {Right, Down})
                    if (int j = b.neighbour(i, side); j >= 0)
                        moves.push_back(Move::swap(i, j));
                for (const Move& m : moves) {
                    Board c = b;
                    if (applyMove(c, m) && seen.insert(c.toText()).second)
                        next.push_back(std::move(c));
                }
            }
        }
        frontier = std::move(next);
    }
    return -1;
}

// A small solved layout with a random mix of the board's elements,
// scrambled by a few random moves (or left as pure noise now and then).
Board randomBoard(std::mt19937& rng, int rows, int cols, int moves)
{
    std::uniform_int_distribution<int> pct(0, 99);
    GenSpec spec;
    spec.rows = rows;
    spec.cols = cols;
    spec.minPath = 2;
    spec.maxPath = rows * cols / 2;
    spec.rotate = pct(rng) / 100.0;
    spec.move = (100 - pct(rng)) / 200.0;
    spec.decoyRotate = spec.rotate;
    spec.decoyMove = spec.move;
    spec.blockers = pct(rng) % 3;
    if (pct(rng) < 25) {
        spec.gates = 1;
        spec.magic = 1;
        spec.magicDecoys = pct(rng) % 2;
    }
    if (pct(rng) < 20)
        spec.portalPairs = 1;
    if (pct(rng) < 20)
        spec.frozen = 1;
    if (auto solved = buildSolvedBoard(spec, rng))
        return scramble(*solved, moves, rng);
    return Board::parse("S3 I0r D1\n");
}

} // namespace

TEST(Solver, RefusesABoardThatIsSolvedAtTheStart)
{
    SolveResult r = solve(Board::parse("S3 I1r D1\n"));
    EXPECT_EQ(r.status, SolveResult::Status::AlreadySolved);
    EXPECT_TRUE(r.moves.empty());
}

TEST(Solver, FindsShortestMixesOfTurnsAndSwaps)
{
    // A turn is cheaper than three swaps the long way.
    Board b = Board::parse("S3 I0r I0m D1\n"
                           "B0 B0 I1m B0\n");
    SolveResult r = solve(b);
    ASSERT_EQ(r.status, SolveResult::Status::Solved);
    EXPECT_TRUE(r.proven);
    ASSERT_EQ(r.length(), 2);
    EXPECT_EQ(r.moves[0], Move::swap(b.index(0, 2), b.index(1, 2)));
    EXPECT_EQ(r.moves[1], Move::turn(b.index(0, 1)));
    EXPECT_EQ(r.flow.pipes(), 4);

    // An elbow pointing the wrong way needs three quarter turns.
    b = Board::parse("S0 B0\nE1r D1\n");
    r = solve(b);
    ASSERT_EQ(r.status, SolveResult::Status::Solved);
    EXPECT_EQ(r.length(), 3);

    // Nothing can move: no solution, and the search says so.
    r = solve(Board::parse("S3 I0 D1\n"));
    EXPECT_EQ(r.status, SolveResult::Status::NotFound);
    EXPECT_TRUE(r.proven);
}

TEST(Solver, CountsOnTheGatesTurningMagicPipes)
{
    // The magic straight lies across the way now but is in line once the gate
    // has turned it; the player only has to send the liquid through the gate.
    Board b = Board::parse("S3 I0r I1g E2\n"
                           "B0 B0 B0 I1k\n"
                           "B0 B0 D3 E3\n");
    SolveResult r = solve(b);
    ASSERT_EQ(r.status, SolveResult::Status::Solved);
    EXPECT_EQ(r.length(), 1);
    EXPECT_EQ(r.flow.gateTurns, 1);
}

TEST(Solver, AgreesWithAPlainSearchOnRandomBoards)
{
    std::mt19937 rng(1234);
    int solvedCount = 0;
    for (int i = 0; i < 240; ++i) {
        const bool square = i % 4 == 0;
        const int rows = 3;
        const int cols = square ? 3 : 4;
        const int depth = square ? 4 : 3;
        Board b = randomBoard(rng, rows, cols, 1 + (i / 4) % depth);
        int expected = bruteForce(b, depth);
        SolveOptions o;
        o.maxLength = depth;
        SolveResult r = solve(b, o);
        if (expected == 0) {
            EXPECT_EQ(r.status, SolveResult::Status::AlreadySolved) << b.toText();
            continue;
        }
        if (expected < 0) {
            EXPECT_EQ(r.status, SolveResult::Status::NotFound) << b.toText();
            continue;
        }
        ++solvedCount;
        ASSERT_EQ(r.status, SolveResult::Status::Solved) << b.toText();
        EXPECT_TRUE(r.proven);
        EXPECT_EQ(r.length(), expected) << b.toText();
        Board after = b;
        ASSERT_TRUE(applyMoves(after, r.moves));
        EXPECT_TRUE(simulateFlow(after).won()) << b.toText();
    }
    EXPECT_GT(solvedCount, 120); // the sample must exercise real solutions
}
