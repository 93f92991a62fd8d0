/*
 * Builds one finished level from its plan along one of two routes. A hand-made board must be
 * solved by its taught moves, and those must be as short as the solver's proven answer; a
 * generated board comes from trying one seed after another until a candidate carries the elements
 * and hint tiles the plan wants. Both routes leave a start board, a move list and a tutorial,
 * which the shared second half replays to get the par values, the race settings, the design check
 * and the log line.
 */
#include "LevelBuilder.h"

#include "Flow.h"
#include "Pace.h"
#include "Validator.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace levelsmith {

namespace {

// The tile a tutorial hint points at, or nothing.
std::optional<Cell> findRole(Role role, const Board& start, const FlowResult& win)
{
    // Tiles are looked up on the start board, but the steps come from the flow that wins after the
    // moves. A hint therefore points at what the player sees at first, in a cell the liquid will
    // pass later.
    const Board& b = start;
    std::vector<char> onPath(b.tiles.size(), 0);
    for (const FlowStep& s : win.steps)
        onPath[static_cast<std::size_t>(s.cell)] = 1;
    // Steps are in flow order, so this finds the match the liquid reaches first.
    auto firstOnPath = [&](auto pred) -> std::optional<Cell> {
        for (const FlowStep& s : win.steps)
            if (pred(b.tiles[static_cast<std::size_t>(s.cell)]))
                return b.cellOf(s.cell);
        return std::nullopt;
    };
    auto firstPreferPath = [&](auto pred) -> std::optional<Cell> {
        if (auto c = firstOnPath(pred))
            return c;
        for (std::size_t i = 0; i < b.tiles.size(); ++i)
            if (pred(b.tiles[i]))
                return b.cellOf(static_cast<int>(i));
        return std::nullopt;
    };
    switch (role) {
    case Role::Source: return b.cellOf(b.find(Kind::Source));
    case Role::Drain: return b.cellOf(b.find(Kind::Drain));
    case Role::PathPipe: {
        std::vector<int> pipes;
        for (const FlowStep& s : win.steps)
            if (b.tiles[static_cast<std::size_t>(s.cell)].isPipeLike())
                pipes.push_back(s.cell);
        if (pipes.empty())
            return std::nullopt;
        // A pipe about a third of the way along: with 9 entries it is the one at index 3. A
        // crossing passed twice has two entries.
        return b.cellOf(pipes[pipes.size() / 3]);
    }
    case Role::FixedPipe:
        return firstOnPath([](const Tile& t) {
            return t.kind == Kind::Pipe && !t.canRotate && !t.movable && !t.gate && !t.magic;
        });
    case Role::Blocker: {
        // One next to the path, where the player meets it.
        for (const FlowStep& s : win.steps)
            for (int side = 0; side < 4; ++side)
                if (int n = b.neighbour(s.cell, side); n >= 0 && b.tiles[static_cast<std::size_t>(n)].kind == Kind::Blocker)
                    return b.cellOf(n);
        return firstPreferPath([](const Tile& t) { return t.kind == Kind::Blocker; });
    }
    case Role::Cross:
        return firstPreferPath([](const Tile& t) { return t.isPipeLike() && t.shape == Shape::Cross; });
    case Role::Gate: return firstOnPath([](const Tile& t) { return t.gate; });
    case Role::Magic: return firstOnPath([](const Tile& t) { return t.magic; });
    case Role::Frozen: return firstPreferPath([](const Tile& t) { return t.kind == Kind::FrozenPipe; });
    case Role::Portal:
    case Role::PortalPartner:
        for (std::size_t i = 0; i + 1 < win.steps.size(); ++i) {
            const FlowStep& s = win.steps[i];
            // An entry side other than Center means the liquid came in from a neighbouring cell,
            // so this is the portal it enters by, and the next step is the partner it comes out
            // of.
            if (b.tiles[static_cast<std::size_t>(s.cell)].kind == Kind::Portal && s.entry != Center)
                return b.cellOf(role == Role::Portal ? s.cell : win.steps[i + 1].cell);
        }
        return std::nullopt;
    }
    return std::nullopt;
}

double lerp(double a, double b, double t) { return a + (b - a) * t; }

} // namespace

std::optional<BuiltLevel> buildLevel(const LevelPlan& plan, const BuildOptions& options, std::string* error)
{
    auto fail = [&](const std::string& why) -> std::optional<BuiltLevel> {
        if (error)
            *error = "level " + std::to_string(plan.index) + " (" + plan.title + "): " + why;
        return std::nullopt;
    };

    Board start;
    std::vector<Move> moves;
    SolveResult proof;
    unsigned usedSeed = 0;
    std::vector<TutorialStep> tutorial;

    if (plan.hand) {
        start = Board::parse(plan.handBoard);
        // A pair that names the same cell twice stands for a turn of that cell, and two different
        // cells stand for a swap.
        for (const auto& [a, b] : plan.handMoves)
            moves.push_back(a == b ? Move::turn(start.index(a)) : Move::swap(start.index(a), start.index(b)));
        Board after = start;
        if (!applyMoves(after, moves) || !simulateFlow(after).won())
            return fail("the taught moves do not solve the board");
        proof = solve(start, options.finalSolve);
        if (proof.status == SolveResult::Status::AlreadySolved)
            return fail("solved at the start");
        if (proof.status != SolveResult::Status::Solved || !proof.proven)
            return fail("no proven shortest solution");
        // The solver may find other moves than the taught ones; only the length has to agree.
        if (proof.length() != static_cast<int>(moves.size()))
            return fail("the taught moves are not a shortest solution (" + std::to_string(proof.length()) + " would do)");
        // The solver's flow belongs to its own solution, so it is replaced by the one the taught
        // moves lead to.
        proof.flow = simulateFlow(after);
        tutorial = plan.handTutorial;
    } else {
        std::optional<Candidate> chosen;
        for (int k = 0; k < options.seedsToTry && !chosen; ++k) {
            // Each seed gets a fresh rng and a single attempt, so with the same spec and limits
            // the seed in the report is enough to get the same candidate again.
            const unsigned seed = plan.seed + static_cast<unsigned>(k);
            std::mt19937 rng(seed);
            auto c = generate(plan.spec, rng, 1, options.solve);
            if (!c)
                continue;
            // Tutorial hints must find their tiles.
            bool ok = true;
            for (const TutorialHint& h : plan.hints)
                ok = ok && findRole(h.role, c->board, c->solution.flow).has_value();
            if (!ok)
                continue;
            // The elements a row asks for must be on the winning path.
            auto countOnPath = [&](auto pred) {
                int n = 0;
                std::vector<char> seen(c->board.tiles.size(), 0);
                // Swaps carry tiles to other cells, so the elements are looked up on the solved
                // board and not on the start board.
                Board after = c->board;
                applyMoves(after, c->solution.moves);
                // The mark is set on the first visit, so a cross that the liquid passes twice
                // counts once.
                for (const FlowStep& s : c->solution.flow.steps)
                    if (!seen[static_cast<std::size_t>(s.cell)]++ && pred(after.tiles[static_cast<std::size_t>(s.cell)]))
                        ++n;
                return n;
            };
            const GenSpec& sp = plan.spec;
            if (countOnPath([](const Tile& t) { return t.isPipeLike() && t.shape == Shape::Cross; }) < sp.crossings)
                continue;
            // One gate is enough even if the spec names more, since the generator can place fewer.
            // The same goes for magic pipes, while crosses, portals and frozen pipes must reach
            // their full number.
            if (countOnPath([](const Tile& t) { return t.gate; }) < std::min(sp.gates, 1))
                continue;
            if (countOnPath([](const Tile& t) { return t.magic; }) < std::min(sp.magic, 1))
                continue;
            if (countOnPath([](const Tile& t) { return t.kind == Kind::Portal; }) < 2 * sp.portalPairs)
                continue;
            if (countOnPath([](const Tile& t) { return t.kind == Kind::FrozenPipe; }) < sp.frozen)
                continue;
            usedSeed = seed;
            chosen = std::move(c);
        }
        if (!chosen)
            return fail("no candidate after " + std::to_string(options.seedsToTry) + " seeds");
        start = chosen->board;
        // The second solve runs with the final limits. Unlike a candidate, its result may be
        // unproven; the report then says so.
        proof = solve(start, options.finalSolve);
        if (proof.status != SolveResult::Status::Solved)
            return fail("the chosen board lost its solution");
        moves = orderForRace(start, proof.moves, proof.flow);
        // The empty lists and the missing cell make this a step that waits for nothing.
        for (const TutorialHint& h : plan.hints)
            tutorial.push_back(TutorialStep{h.message, {*findRole(h.role, start, proof.flow)}, {}, {}, std::nullopt, false});
    }

    // Both routes are replayed with the moves in their final order, and this flow supplies the
    // pipe count and the gate turns stored below.
    Board after = start;
    applyMoves(after, moves);
    FlowResult win = simulateFlow(after);
    if (!win.won())
        return fail("internal: the recorded moves do not win");

    LevelRecord lv;
    lv.index = plan.index;
    lv.title = plan.title;
    lv.description = plan.description;
    lv.backgroundId = plan.background;
    lv.palette = plan.palette;
    lv.board = start;
    lv.tutorial = tutorial;
    lv.parMoves = static_cast<int>(moves.size());
    lv.parPipes = win.pipes();
    lv.parTime = parTimeMs(start, moves);
    RaceTuning race;
    if (plan.hand) {
        race.startDelay = plan.handStartDelay;
        race.liquidSpeed = plan.handSpeed;
    } else {
        // Calm levels always give a countdown to read the board.
        const int minDelay = plan.tension < 0.35 ? 5 : 2;
        // Tension runs the two values in opposite directions: at 0.5 they are 5.75 and 21, at 0
        // both are 10.
        race = tuneRace(after, moves, win, lerp(10.0, 1.5, plan.tension), lerp(10.0, 32.0, plan.tension), minDelay);
    }
    lv.startDelay = race.startDelay;
    lv.liquidSpeed = race.liquidSpeed;

    // The check needs the complete record, so it comes after the race settings. Only the first
    // problem is reported.
    auto problems = designProblems(lv);
    if (!problems.empty())
        return fail(problems.front());

    BuiltLevel built;
    built.level = lv;
    built.solution.index = plan.index;
    built.solution.title = plan.title;
    built.solution.parMoves = lv.parMoves;
    built.solution.parPipes = lv.parPipes;
    built.solution.parTime = lv.parTime;
    built.solution.proven = proof.proven;
    built.solution.gateTurns = win.gateTurns;
    built.solution.seed = usedSeed;
    built.solution.moves = moves;
    int turns = 0;
    for (const Move& m : moves)
        turns += m.type == Move::Type::Turn;
    // snprintf cuts the line at 255 characters, so a very long title shortens the report and does
    // not overrun the buffer. A seed of 0 is what hand-made levels show.
    char line[256];
    std::snprintf(line, sizeof line, "%3d %-18s %dx%d par %2d (%2d turns %2d swaps)%s pipes %2d time %5.1fs delay %2d speed %4.1f race m%+.1f h%+.1f gate+%d seed %u",
                  plan.index, plan.title.c_str(), start.rows, start.cols, lv.parMoves, turns, lv.parMoves - turns,
                  proof.proven ? "" : " UNPROVEN", lv.parPipes, lv.parTime / 1000.0, lv.startDelay, lv.liquidSpeed,
                  race.mediumMargin, race.hardMargin, win.gateTurns, usedSeed);
    built.report = line;
    return built;
}

} // namespace levelsmith
