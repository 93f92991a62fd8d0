// The level tool proves its levels on a compact board model of its own; these tests hold that
// model to the game. Random boards (the tool's generated layouts, scrambled and not, and boards of
// random tiles with gates, magic pipes, portals, crossings, frozen pipes and blockers) are written
// by the tool's level writer, read by the game's loader, then played in both: the silent path walk
// at play start and after every random move, and the fast-forwarded flow (won or lost, the pipes
// that filled, where the gates left the magic pipes, the moves the game counts).
#include "Flow.h"
#include "Generator.h"
#include "LevelXml.h"
#include "Move.h"
#include "flumora/DifficultyLevel.h"
#include "flumora/display/Color.h"
#include "flumora/display/entities/Tile.h"
#include "flumora/events/GameEvent.h"
#include "flumora/level/LevelController.h"
#include "flumora/level/LevelModel.h"
#include "flumora/level/xml/LevelValidator.h"
#include "support/BoardFixture.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include <functional>
#include <iostream>
#include <random>
#include <set>

namespace ls = levelsmith;
using flumora::GameEvent;
using flumora::LevelDef;
using flumora::TilePtr;

namespace {

int pick(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
bool chance(std::mt19937& rng, double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }

// Every cell a random tile; one source, one drain and up to two portal pairs (one pair may have no
// colour, which pairs as a colour of its own). Most walks end early; some jump.
ls::Board randomTiles(std::mt19937& rng)
{
    ls::Board b(pick(rng, 3, 8), pick(rng, 3, 8));
    for (ls::Tile& t : b.tiles) {
        const int kind = pick(rng, 0, 99);
        if (kind < 7) {
            t.kind = ls::Kind::Blocker;
            t.shape = ls::Shape::Block;
        } else {
            t.kind = kind < 17 ? ls::Kind::FrozenPipe : ls::Kind::Pipe;
            t.freeze = t.kind == ls::Kind::FrozenPipe;
            const int shape = pick(rng, 0, 9);
            t.shape = shape < 4 ? ls::Shape::Elbow : shape < 8 ? ls::Shape::Straight : ls::Shape::Cross;
            t.canRotate = chance(rng, 0.35);
            t.movable = chance(rng, 0.35);
            t.gate = chance(rng, 0.1);
            t.magic = chance(rng, 0.2); // frozen magic pipes too: the gates must leave those alone
        }
        t.dir = static_cast<std::uint8_t>(pick(rng, 0, 3));
    }
    std::vector<int> cells(b.tiles.size());
    for (std::size_t i = 0; i < cells.size(); ++i)
        cells[i] = static_cast<int>(i);
    std::shuffle(cells.begin(), cells.end(), rng);
    const auto spigot = [&](int cell, ls::Kind kind, ls::Color color = ls::Color::None) {
        ls::Tile t;
        t.kind = kind;
        t.shape = ls::Shape::Spigot;
        t.dir = static_cast<std::uint8_t>(pick(rng, 0, 3));
        t.color = color;
        b.tiles[static_cast<std::size_t>(cell)] = t;
    };
    spigot(cells[0], ls::Kind::Source);
    spigot(cells[1], ls::Kind::Drain);
    const ls::Color colors[] = {ls::Color::None, ls::Color::Red, ls::Color::Blue};
    const int pairs = std::min(pick(rng, 0, 2), (static_cast<int>(cells.size()) - 2) / 2);
    const int first = pick(rng, 0, 2);
    for (int p = 0; p < pairs; ++p) {
        const ls::Color color = colors[(first + p) % 3];
        spigot(cells[static_cast<std::size_t>(2 + 2 * p)], ls::Kind::Portal, color);
        spigot(cells[static_cast<std::size_t>(3 + 2 * p)], ls::Kind::Portal, color);
    }
    return b;
}

ls::GenSpec randomSpec(std::mt19937& rng)
{
    ls::GenSpec spec;
    spec.rows = pick(rng, 3, 8);
    spec.cols = pick(rng, 3, 8);
    const int n = spec.rows * spec.cols;
    spec.minPath = std::max(2, n / 5);
    spec.maxPath = std::max(spec.minPath, n / 2);
    spec.portalPairs = n >= 16 ? pick(rng, 0, 2) : 0;
    spec.gates = pick(rng, 0, 2);
    spec.magic = spec.gates ? pick(rng, 1, 3) : 0;
    spec.magicDecoys = pick(rng, 0, 2);
    spec.crossings = n >= 25 ? pick(rng, 0, 1) : 0;
    spec.frozen = pick(rng, 0, 2);
    spec.frozenDecoys = pick(rng, 0, 1);
    spec.blockers = pick(rng, 0, 2);
    spec.minPar = 1;
    spec.maxPar = 4;
    spec.maxGateShare = 10; // gates as many as they come
    return spec;
}

// Moves to try on the board now: turns of the tiles that turn, and swaps of every two movable
// neighbours, also those the game refuses because one of them turns instead.
std::vector<ls::Move> movesToTry(const ls::Board& b)
{
    std::vector<ls::Move> moves;
    for (int c = 0; c < static_cast<int>(b.tiles.size()); ++c) {
        const ls::Tile& t = b.tiles[static_cast<std::size_t>(c)];
        if (t.canRotate)
            moves.push_back(ls::Move::turn(c));
        if (t.movable)
            for (int side : {ls::Right, ls::Down})
                if (int d = b.neighbour(c, side); d >= 0 && b.tiles[static_cast<std::size_t>(d)].movable)
                    moves.push_back(ls::Move::swap(c, d));
    }
    return moves;
}

struct Case {
    ls::Board board;
    std::vector<ls::Move> moves; // tried before the flow starts
};

} // namespace

class LevelToolAgreement : public testsupport::BoardFixture<flumora::LevelController> {
protected:
    // Four kinds of board in turn: the generator's layout as laid; a generated level with its
    // shortest solution as the moves; the layout scrambled, and a board of random tiles, each with
    // a few random moves.
    static std::vector<Case> makeCases(unsigned seed, int count)
    {
        std::mt19937 rng(seed);
        std::vector<Case> cases;
        while (static_cast<int>(cases.size()) < count) {
            Case c;
            const int kind = static_cast<int>(cases.size()) % 4;
            if (kind == 1) {
                ls::SolveOptions quick;
                quick.maxStates = 20000;
                quick.maxTurnNodes = 200000;
                auto level = ls::generate(randomSpec(rng), rng, 20, quick);
                if (!level)
                    continue;
                c.board = level->board;
                c.moves = level->solution.moves;
                cases.push_back(std::move(c));
                continue;
            }
            if (kind == 3) {
                c.board = randomTiles(rng);
            } else if (auto solved = ls::buildSolvedBoard(randomSpec(rng), rng)) {
                c.board = kind == 0 ? *solved : ls::scramble(*solved, pick(rng, 1, 6), rng);
            } else {
                continue;
            }
            ls::Board after = c.board;
            for (int m = kind == 0 ? 0 : pick(rng, 0, 3); m > 0; --m) {
                const auto moves = movesToTry(after);
                if (moves.empty())
                    break;
                c.moves.push_back(moves[static_cast<std::size_t>(pick(rng, 0, static_cast<int>(moves.size()) - 1))]);
                ls::applyMove(after, c.moves.back());
            }
            cases.push_back(std::move(c));
        }
        return cases;
    }

    // The boards as the game gets its levels: written by the tool, read by the game's loader.
    static QList<LevelDef> throughTheLevelFile(const std::vector<Case>& cases)
    {
        std::vector<ls::LevelRecord> records;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            ls::LevelRecord r;
            r.index = static_cast<int>(i);
            r.title = "board " + std::to_string(i);
            r.backgroundId = "NightHills";
            r.liquidSpeed = 10;
            r.board = cases[i].board;
            records.push_back(r);
        }
        const QByteArray xml = ls::writeLevels(records, ls::XmlOptions{});
        return flumora::LevelValidator::loadCollection(xml, "random boards").value_or(QList<LevelDef>());
    }

    void startLevel(const LevelDef& level)
    {
        buildBoard(level);
        // On easy the liquid waits for fast-forward, so every move comes before the flow.
        model->setDifficultyLevel(flumora::DifficultyLevel::EASY);
        won = failed = false;
        lastWalk.clear();
        for (const QString& type : {GameEvent::PATH_COMPLETE, GameEvent::PATH_INCOMPLETE})
            controller->addEventListener(type, [this](runtime::Event& e) { lastWalk = e.type(); });
        controller->addEventListener(GameEvent::LEVEL_WIN, [this](runtime::Event&) { won = true; });
        controller->addEventListener(GameEvent::LEVEL_FAIL, [this](runtime::Event&) { failed = true; });
        controller->startLevel();
    }

    void runFor(double ms, const std::function<bool()>& done = [] { return false; })
    {
        const double end = stage().now() + ms;
        while (!done() && stage().now() < end) {
            stage().runFrame();
            // Effects never end on the manual clock; free their channels as the frames go.
            vozevozeruvu::SoundManager::getInstance().stopAllSounds();
        }
    }

    TilePtr at(const ls::Board& b, int cell) const
    {
        const ls::Cell c = b.cellOf(cell);
        return model->getTileByPosition(QPoint(c.col, c.row));
    }

    static QString verdict(const ls::Board& b)
    {
        return ls::walkPath(b).complete ? GameEvent::PATH_COMPLETE : GameEvent::PATH_INCOMPLETE;
    }

    // The tile the game holds in every cell is the tool's, as it now stands.
    static void expectSameGrid(const flumora::LevelModel& game, const ls::Board& tool, const char* when)
    {
        for (int i = 0; i < static_cast<int>(tool.tiles.size()); ++i) {
            const ls::Cell c = tool.cellOf(i);
            const ls::Tile& t = tool.tiles[static_cast<std::size_t>(i)];
            const TilePtr g = game.getTileByPosition(QPoint(c.col, c.row));
            ASSERT_TRUE(g) << when << ": no tile at row " << c.row << " col " << c.col;
            EXPECT_EQ(g->type, QString::fromLatin1(ls::kindName(t.kind))) << when << " at " << c.row << "," << c.col;
            EXPECT_EQ(g->shape, QString::fromLatin1(ls::shapeName(t.shape))) << when << " at " << c.row << "," << c.col;
            EXPECT_EQ(g->direction % 4, t.dir) << when << " at " << c.row << "," << c.col;
            EXPECT_EQ(g->isGate, t.gate) << when << " at " << c.row << "," << c.col;
            EXPECT_EQ(g->isMagic, t.magic) << when << " at " << c.row << "," << c.col;
            EXPECT_EQ(g->secondaryColor ? g->secondaryColor->name() : QString(),
                      QString::fromLatin1(ls::colorName(t.color)))
                << when << " at " << c.row << "," << c.col;
        }
    }

    // Plays one case in the game and in the tool; returns the tool's flow for the tallies.
    ls::FlowResult playBoth(const Case& c, const LevelDef& level)
    {
        ls::Board tool = c.board;
        int accepted = 0;
        startLevel(level);
        expectSameGrid(*model, tool, "at the start");
        EXPECT_EQ(lastWalk, verdict(tool)) << "the walk at play start";

        for (std::size_t i = 0; i < c.moves.size(); ++i) {
            const ls::Move& m = c.moves[i];
            const int before = model->movesExecuted;
            if (m.type == ls::Move::Type::Turn)
                controller->onTileSelected(at(tool, m.a));
            else
                controller->onTileSwapRequest(at(tool, m.a), at(tool, m.b));
            runFor(2000, [this] { return model->swappingTiles.empty(); });
            const bool taken = ls::applyMove(tool, m);
            accepted += taken;
            refusedMoves += !taken;
            EXPECT_EQ(model->movesExecuted, before + (taken ? 1 : 0)) << "move " << i << " taken by one side only";
            if (taken) {
                EXPECT_EQ(lastWalk, verdict(tool)) << "the walk after move " << i;
            }
        }
        expectSameGrid(*model, tool, "after the moves");

        ls::Board afterFlow;
        const ls::FlowResult flow = ls::simulateFlow(tool, &afterFlow);
        controller->fastForward();
        runFor(120000, [this] { return won || failed; });
        runFor(500); // the gates' turns of the magic pipes end
        EXPECT_TRUE(won || failed) << "the flow never ended";
        EXPECT_EQ(won, flow.won());
        EXPECT_EQ(failed, !flow.won());

        std::set<int> toolFilled;
        for (const ls::FlowStep& s : flow.steps)
            toolFilled.insert(s.cell);
        std::set<int> gameFilled;
        for (int i = 0; i < static_cast<int>(tool.tiles.size()); ++i)
            if (auto t = at(tool, i); t && t->hasFilled)
                gameFilled.insert(i);
        EXPECT_EQ(gameFilled, toolFilled) << "the cells the liquid entered";
        if (flow.won()) {
            EXPECT_EQ(model->pipesFilled, flow.pipes());
        }
        // Each quarter turn a gate gives a magic pipe counts as a move.
        EXPECT_EQ(model->movesExecuted, accepted + flow.gateTurns);
        expectSameGrid(*model, afterFlow, "after the flow");
        return flow;
    }

    QString lastWalk;
    int refusedMoves = 0;
    bool won = false;
    bool failed = false;
};

TEST_F(LevelToolAgreement, RandomBoardsWalkAndFlowAlikeInTheToolAndTheGame)
{
    const std::vector<Case> cases = makeCases(20240611u, 360);
    const QList<LevelDef> levels = throughTheLevelFile(cases);
    ASSERT_EQ(levels.size(), static_cast<qsizetype>(cases.size())) << "the game refused some of the tool's boards";

    // What the boards covered, so that a change to the generators cannot quietly thin the test.
    int wins = 0, completeWalks = 0, gateTurns = 0, portalJumps = 0, crossings = 0, frozenFills = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("board " + std::to_string(i) + " with " + std::to_string(cases[i].moves.size()) +
                     " moves\n" + cases[i].board.toText());
        const ls::FlowResult flow = playBoth(cases[i], levels[static_cast<qsizetype>(i)]);
        if (HasFailure())
            break; // one board in detail is enough to find the fault
        wins += flow.won();
        completeWalks += ls::walkPath(cases[i].board).complete;
        gateTurns += flow.gateTurns;
        std::set<int> seen;
        for (const ls::FlowStep& s : flow.steps) {
            const ls::Tile& t = cases[i].board.tiles[static_cast<std::size_t>(s.cell)];
            portalJumps += t.kind == ls::Kind::Portal && s.entry == ls::Center;
            crossings += !seen.insert(s.cell).second;
            frozenFills += t.kind == ls::Kind::FrozenPipe;
        }
    }
    if (HasFailure())
        return;
    EXPECT_GE(wins, 150);
    EXPECT_GE(completeWalks, 30);
    EXPECT_GE(gateTurns, 300);
    EXPECT_GE(portalJumps, 100);
    EXPECT_GE(crossings, 25);
    EXPECT_GE(frozenFills, 100);
    EXPECT_GE(refusedMoves, 10);
    std::cout << "boards " << cases.size() << ": won " << wins << ", complete walks " << completeWalks
              << ", gate turns " << gateTurns << ", portal jumps " << portalJumps << ", crossings " << crossings
              << ", frozen fills " << frozenFills << ", moves refused " << refusedMoves << "\n";
}

// The liquid runs round through a crossing and comes back to the elbow right of it through the
// elbow's closed side: the level is lost there, and the elbow, full since the first pass, stays
// filled (and so falls with the filled tiles when the level ends).
TEST_F(LevelToolAgreement, ARefusedReturnLeavesThePassedTileFilled)
{
    Case c;
    c.board = ls::Board::parse("B0 E1 E2\n"
                               "S3 X0 E2\n"
                               "D0 E0 E3\n");
    const QList<LevelDef> levels = throughTheLevelFile({c});
    ASSERT_EQ(levels.size(), 1);
    const ls::FlowResult flow = playBoth(c, levels.front());
    EXPECT_EQ(flow.outcome, ls::FlowOutcome::Leak);
    EXPECT_EQ(flow.refusedCell, c.board.index(1, 2));
    EXPECT_TRUE(failed);
    const TilePtr elbow = model->getTileByPosition(QPoint(2, 1));
    EXPECT_TRUE(elbow->hasFilled);
    EXPECT_EQ(model->pipesFilled, 8); // the source, the crossing twice, five pipes
}
