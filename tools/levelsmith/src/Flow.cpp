/*
 * Follows the liquid from the source tile by tile, in two variants. simulateFlow plays the real
 * run on its own copy of the board, marking filled tiles and letting gates turn magic pipes, and
 * reports how it ended. walkPath only reads the board as it stands and tells whether the path
 * already reaches the drain. Both step through a portal to its partner or across a side to the
 * neighbour, and both stop when a tile is entered twice from the same side.
 */
#include "Flow.h"

#include <unordered_set>

namespace levelsmith {

FlowResult simulateFlow(const Board& input, Board* finalBoard)
{
    Board board = input;
    FlowResult result;
    const int n = static_cast<int>(board.tiles.size());
    std::vector<char> filled(static_cast<std::size_t>(n), 0);
    std::vector<int> lastExit(static_cast<std::size_t>(n), Up);
    // Holds cell and entry side packed as cell * 5 + entry, for four sides and the centre. A tile
    // entered again from a different side gets a new key, so passing a cross twice isn't taken for
    // a loop.
    std::unordered_set<int> seen;

    // Every ending goes through here, so finalBoard is filled in even after a leak or without a
    // source.
    auto finish = [&](FlowOutcome outcome) {
        result.outcome = outcome;
        if (finalBoard)
            *finalBoard = board;
        return result;
    };

    int cur = board.find(Kind::Source);
    if (cur < 0)
        return finish(FlowOutcome::NoSource);
    int curExit = exitSide(board.tiles[static_cast<std::size_t>(cur)], Center, Up);
    filled[static_cast<std::size_t>(cur)] = 1;
    lastExit[static_cast<std::size_t>(cur)] = curExit;
    result.steps.push_back({cur, Center, curExit});
    seen.insert(cur * 5 + Center);

    for (;;) {
        const Tile& here = board.tiles[static_cast<std::size_t>(cur)];
        if (here.kind == Kind::Drain)
            return finish(FlowOutcome::Drain);

        int next = -1;
        int entry = Center;
        // A portal left through its centre sends the liquid to its partner, which is entered at
        // the centre. When the exit is a side, the liquid moves to the neighbour as usual.
        if (here.kind == Kind::Portal && curExit == Center) {
            next = board.matchingPortal(cur);
            if (next < 0)
                return finish(FlowOutcome::NoPartner);
        } else {
            next = board.neighbour(cur, curExit);
            entry = opposite(curExit);
            if (next < 0) {
                result.leakCell = cur;
                result.leakSide = curExit;
                return finish(FlowOutcome::Leak);
            }
        }

        Tile& tile = board.tiles[static_cast<std::size_t>(next)];
        const std::size_t ni = static_cast<std::size_t>(next);
        // The exit is fixed when the fill starts, before any gate turns.
        int exit = exitSide(tile, entry, lastExit[ni]);
        lastExit[ni] = exit;
        if (!tile.canFillFrom(entry)) {
            result.leakCell = cur;
            result.leakSide = curExit;
            result.refusedCell = next;
            return finish(FlowOutcome::Leak);
        }
        // Must come before the gate turns, so that the tile just entered counts as filled and
        // keeps its position.
        filled[ni] = 1;
        result.steps.push_back({next, entry, exit});
        // The repeated step is already recorded by now, so a looping result ends with it.
        if (!seen.insert(next * 5 + entry).second)
            return finish(FlowOutcome::Loop);
        // A gate acts on each entry, so a second pass turns the pipes again. Three empty magic
        // pipes add 3 to gateTurns.
        if (tile.gate) {
            for (int i = 0; i < n; ++i) {
                Tile& t = board.tiles[static_cast<std::size_t>(i)];
                if (t.turnedByGates() && !filled[static_cast<std::size_t>(i)]) {
                    t.turn(1);
                    ++result.gateTurns;
                }
            }
        }
        cur = next;
        curExit = exit;
    }
}

// Gates do nothing here, so a path that needs a magic turn is reported as incomplete even if
// simulateFlow would reach the drain.
PathWalk walkPath(const Board& board)
{
    PathWalk walk;
    int cur = board.find(Kind::Source);
    if (cur < 0)
        return walk;
    int curExit = exitSide(board.tiles[static_cast<std::size_t>(cur)], Center, Up);
    walk.steps.push_back({cur, Center, curExit});
    std::unordered_set<int> seen{cur * 5 + Center};
    for (;;) {
        const Tile& here = board.tiles[static_cast<std::size_t>(cur)];
        int next = -1;
        int entry = Center;
        if (here.kind == Kind::Portal && curExit == Center) {
            next = board.matchingPortal(cur);
        } else {
            next = board.neighbour(cur, curExit);
            entry = opposite(curExit);
        }
        // Covers both a portal without a partner and the edge of the grid; the steps so far are
        // kept.
        if (next < 0)
            return walk;
        const Tile& tile = board.tiles[static_cast<std::size_t>(next)];
        if (!tile.canFillFrom(entry))
            return walk;
        // Nothing has filled yet, so every tile's current exit is still Up.
        int exit = exitSide(tile, entry, Up);
        walk.steps.push_back({next, entry, exit});
        if (tile.kind == Kind::Drain) {
            walk.complete = true;
            return walk;
        }
        // The game's walk has no guard; ours stops where it would go round.
        if (!seen.insert(next * 5 + entry).second)
            return walk;
        cur = next;
        curExit = exit;
    }
}

} // namespace levelsmith
