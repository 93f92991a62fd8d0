/*
 * Makes puzzle levels backwards: walk lays a random path of pipes, crossings and portals,
 * buildSolvedBoard adds gates, magic pipes, frozen pipes and decoys, scramble disturbs the result
 * with reverse moves, and generate keeps it only if the solver proves a solution within the wanted
 * range. A layout that fails at some stage is dropped, and generate starts again with a new one.
 * All randomness comes from the one rng handed through, so the order and number of draws decide
 * which board a seed gives, and one added draw changes what follows it.
 */
#include "Generator.h"

#include "Flow.h"
#include "Move.h"

#include <algorithm>

namespace levelsmith {

namespace {

// Uniform over 0 to n - 1. n must be at least 1, because the distribution needs a lower bound that
// is not above the upper one.
int pick(std::mt19937& rng, int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
bool chance(std::mt19937& rng, double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }

// The pipe that carries the liquid in by `entry` and out by `exit`.
Tile pipeFor(int entry, int exit)
{
    Tile t;
    t.kind = Kind::Pipe;
    if (exit == opposite(entry)) {
        t.shape = Shape::Straight;
        // Direction 0 is a vertical straight pipe and 1 a horizontal one; the crossable test in
        // walk relies on this parity.
        t.dir = static_cast<std::uint8_t>(entry == Up || entry == Down ? 0 : 1);
    } else {
        t.shape = Shape::Elbow;
        // An elbow at direction d is open on d and d + 1.
        t.dir = static_cast<std::uint8_t>((entry + 1) % 4 == exit ? entry : exit);
    }
    return t;
}

// A spigot (source, drain, portal) whose one port faces `side`.
Tile spigot(Kind kind, int side)
{
    Tile t;
    t.kind = kind;
    t.shape = Shape::Spigot;
    // The stored direction points away from the port: side 1 gives (1 + 2) % 4 = 3.
    t.dir = static_cast<std::uint8_t>((side + 2) % 4);
    return t;
}

// What walk has put on a cell. New tiles go only on Free cells, and only a Pipe cell may become a
// Cross; cells still Free at the end are filled with decoys.
enum class Use : std::uint8_t { Free, Pipe, Cross, Special };

// The state of one walk attempt. use and entry run parallel to board.tiles and share its cell
// index.
struct Layout {
    Board board;
    std::vector<Use> use;
    std::vector<int> entry; // first entry side of path pipes
    std::vector<int> pathPipes; // path pipe cells in flow order (a crossing twice)
};

// One random walk from a random source; false when it runs into a dead end.
bool walk(const GenSpec& spec, std::mt19937& rng, Layout& lay)
{
    Board& b = lay.board;
    const int n = b.rows * b.cols;
    // Everything is reset here, so a failed attempt leaves nothing behind for the next call on the
    // same Layout.
    lay.use.assign(static_cast<std::size_t>(n), Use::Free);
    lay.entry.assign(static_cast<std::size_t>(n), -1);
    lay.pathPipes.clear();
    b.tiles.assign(static_cast<std::size_t>(n), Tile{});

    // Uniform from minPath to maxPath, both included; maxPath must not be below minPath.
    const int target = spec.minPath + pick(rng, spec.maxPath - spec.minPath + 1);
    // Where the portal jumps come: evenly spread along the path.
    std::vector<int> jumps;
    // With a target of 8 and two pairs, the jumps fall due at lengths 8 * 1 / 3 = 2 and 8 * 2 / 3
    // = 5.
    for (int p = 1; p <= spec.portalPairs; ++p)
        jumps.push_back(target * p / (spec.portalPairs + 1));
    int crossingsLeft = spec.crossings;
    int colorIndex = 0;

    auto freeCell = [&](int c) { return c >= 0 && lay.use[static_cast<std::size_t>(c)] == Use::Free; };
    // A straight path pipe that the walk can cross at right angles.
    auto crossable = [&](int c, int dir) {
        if (c < 0 || crossingsLeft <= 0 || lay.use[static_cast<std::size_t>(c)] != Use::Pipe)
            return false;
        const Tile& t = b.tiles[static_cast<std::size_t>(c)];
        if (t.shape != Shape::Straight)
            return false;
        bool vertical = t.dir % 2 == 0;
        bool goingVertical = dir == Up || dir == Down;
        // The cell beyond must be free too, because a cross sends the liquid straight through and
        // offers no turn.
        return vertical != goingVertical && freeCell(b.neighbour(c, dir));
    };

    int src = pick(rng, n);
    std::vector<int> dirs;
    // All cells are still free at this point, so this only rules out sides that face the edge of
    // the board.
    for (int d = 0; d < 4; ++d)
        if (freeCell(b.neighbour(src, d)))
            dirs.push_back(d);
    if (dirs.empty())
        return false;
    int dir = dirs[static_cast<std::size_t>(pick(rng, static_cast<int>(dirs.size())))];
    b.tiles[static_cast<std::size_t>(src)] = spigot(Kind::Source, dir);
    lay.use[static_cast<std::size_t>(src)] = Use::Special;
    int cur = src;
    int len = 0;
    std::size_t nextJump = 0;

    // cur and dir are the head of the walk: the last cell laid and the side the liquid leaves it
    // by. Each placement picks a side whose next cell is free or crossable. The step limit ends
    // the loop in any case.
    for (int guard = 0; guard < 4 * n; ++guard) {
        int nxt = b.neighbour(cur, dir);
        if (nxt < 0)
            return false;
        if (freeCell(nxt)) {
            const int entry = opposite(dir);
            // This test comes before the one for jumps, so once the target is reached the drain
            // closes the path even if a jump is still due.
            if (len >= target) {
                b.tiles[static_cast<std::size_t>(nxt)] = spigot(Kind::Drain, entry);
                lay.use[static_cast<std::size_t>(nxt)] = Use::Special;
                return true;
            }
            if (nextJump < jumps.size() && len >= jumps[nextJump]) {
                // In at one portal, out at its partner somewhere free.
                Color color = spec.portalColors[static_cast<std::size_t>(colorIndex++) % spec.portalColors.size()];
                Tile a = spigot(Kind::Portal, entry);
                a.color = color;
                b.tiles[static_cast<std::size_t>(nxt)] = a;
                // Marked before the search for exits, so that the partner's port cannot be aimed
                // at this cell.
                lay.use[static_cast<std::size_t>(nxt)] = Use::Special;
                std::vector<std::pair<int, int>> outs;
                for (int c = 0; c < n; ++c) {
                    if (!freeCell(c) || b.areNeighbours(c, nxt))
                        continue;
                    for (int d = 0; d < 4; ++d)
                        if (freeCell(b.neighbour(c, d)))
                            outs.push_back({c, d});
                }
                if (outs.empty())
                    return false;
                auto [pc, pd] = outs[static_cast<std::size_t>(pick(rng, static_cast<int>(outs.size())))];
                Tile p = spigot(Kind::Portal, pd);
                p.color = color;
                b.tiles[static_cast<std::size_t>(pc)] = p;
                lay.use[static_cast<std::size_t>(pc)] = Use::Special;
                // The walk goes on from the partner. Portal cells add nothing to len and are not
                // listed in pathPipes.
                cur = pc;
                dir = pd;
                ++nextJump;
                continue;
            }
            // Onward: straight on or a turn, wherever the walk can go on.
            std::vector<int> options;
            std::vector<double> weights;
            for (int d = 0; d < 4; ++d) {
                if (d == entry)
                    continue;
                int after = b.neighbour(nxt, d);
                if (!freeCell(after) && !crossable(after, d))
                    continue;
                options.push_back(d);
                // Bends are favoured: with all three sides open, straight on has a chance of 1.0 /
                // 3.6, about 28%, and each bend about 36%.
                weights.push_back(d == dir ? 1.0 : 1.3);
            }
            if (options.empty())
                return false;
            std::discrete_distribution<int> choose(weights.begin(), weights.end());
            int out = options[static_cast<std::size_t>(choose(rng))];
            b.tiles[static_cast<std::size_t>(nxt)] = pipeFor(entry, out);
            lay.use[static_cast<std::size_t>(nxt)] = Use::Pipe;
            lay.entry[static_cast<std::size_t>(nxt)] = entry;
            lay.pathPipes.push_back(nxt);
            ++len;
            cur = nxt;
            dir = out;
        } else if (crossable(nxt, dir)) {
            // The straight pipe laid here earlier is replaced and the cell enters pathPipes a
            // second time. dir stays as it is, and marking the cell as Cross keeps it from being
            // crossed again.
            Tile x;
            x.shape = Shape::Cross;
            b.tiles[static_cast<std::size_t>(nxt)] = x;
            lay.use[static_cast<std::size_t>(nxt)] = Use::Cross;
            lay.pathPipes.push_back(nxt);
            --crossingsLeft;
            ++len;
            cur = nxt;
        } else {
            return false;
        }
    }
    return false;
}

void setFlags(Tile& t, double rotate, double move, std::mt19937& rng)
{
    // One draw decides both flags, so no pipe gets both. With rotate 0.6 and move 0.3, a draw of
    // 0.5 gives a turning pipe, 0.7 a moving one and 0.95 a fixed one.
    double r = std::uniform_real_distribution<double>(0, 1)(rng);
    t.canRotate = r < rotate;
    t.movable = !t.canRotate && r < rotate + move;
}

} // namespace

std::optional<Board> buildSolvedBoard(const GenSpec& spec, std::mt19937& rng)
{
    Layout lay;
    lay.board = Board(spec.rows, spec.cols);
    bool ok = false;
    for (int attempt = 0; attempt < 3000 && !ok; ++attempt) {
        ok = walk(spec, rng, lay);
        // Inside walk the number of crossings is only an upper limit, so a finished path with
        // fewer is thrown away here.
        if (ok && spec.crossings > 0) {
            int crosses = static_cast<int>(std::count(lay.use.begin(), lay.use.end(), Use::Cross));
            ok = crosses == spec.crossings;
        }
    }
    if (!ok)
        return std::nullopt;
    Board& b = lay.board;
    const int n = b.rows * b.cols;

    // Path pipes in flow order, each once.
    std::vector<int> order;
    for (int c : lay.pathPipes)
        if (std::find(order.begin(), order.end(), c) == order.end())
            order.push_back(c);
    // Positions in this list follow the flow, so comparing two of them tells which pipe the liquid
    // reaches first. The gate and magic steps below depend on that.
    std::vector<int> plain; // path pipes that are not crossings
    for (int c : order)
        if (lay.use[static_cast<std::size_t>(c)] == Use::Pipe)
            plain.push_back(c);

    for (int c : order) {
        Tile& t = b.tiles[static_cast<std::size_t>(c)];
        if (t.shape == Shape::Cross) {
            // scramble does not turn crosses, so half of the rotate chance counts towards moving
            // instead: 0.3 + 0.6 * 0.5 = 0.6 with the default values.
            t.movable = chance(rng, spec.move + spec.rotate * 0.5);
        } else {
            setFlags(t, spec.rotate, spec.move, rng);
        }
    }

    // Gates, with magic pipes behind the first one that only line up once the
    // gates have turned them.
    if (spec.gates > 0 && static_cast<int>(plain.size()) >= spec.gates + spec.magic + 1) {
        // A path with too few plain pipes skips this block and gets neither gates nor magic pipes.
        const int slots = static_cast<int>(plain.size());
        // The first gate lies in the first half of the path, which leaves pipes behind it: with 10
        // slots it is one of 0 to 4.
        int firstGate = pick(rng, std::max(1, slots / 2));
        std::vector<int> gatePos{firstGate};
        for (int g = 1; g < spec.gates; ++g) {
            int p = firstGate + 1 + pick(rng, std::max(1, slots - firstGate - 1));
            // A position drawn twice is dropped and not drawn again, so a board can end up with
            // fewer gates than the spec names.
            if (std::find(gatePos.begin(), gatePos.end(), p) == gatePos.end() && p < slots)
                gatePos.push_back(p);
        }
        for (int p : gatePos) {
            Tile& t = b.tiles[static_cast<std::size_t>(plain[static_cast<std::size_t>(p)])];
            t.gate = true;
            t.canRotate = t.movable = false;
        }
        std::vector<int> after;
        for (int p = firstGate + 1; p < slots; ++p)
            if (std::find(gatePos.begin(), gatePos.end(), p) == gatePos.end())
                after.push_back(p);
        std::shuffle(after.begin(), after.end(), rng);
        for (int i = 0; i < spec.magic && i < static_cast<int>(after.size()); ++i) {
            int cell = plain[static_cast<std::size_t>(after[static_cast<std::size_t>(i)])];
            Tile& t = b.tiles[static_cast<std::size_t>(cell)];
            t.magic = true;
            t.canRotate = t.movable = false;
            // Gates the liquid passes before it gets here.
            int turnsBefore = 0;
            for (int p : gatePos)
                if (p < after[static_cast<std::size_t>(i)])
                    ++turnsBefore;
            // With one gate ahead of the pipe this gives 4 - 1 = 3 quarter turns; the gate adds
            // the fourth, and the pipe fits when the liquid arrives.
            t.turn(4 - turnsBefore % 4);
        }
    }

    // Frozen pipes on the path.
    {
        std::vector<int> candidates;
        for (int c : plain) {
            const Tile& t = b.tiles[static_cast<std::size_t>(c)];
            // Crosses are not in plain, so they cannot freeze either. A chosen pipe keeps the turn
            // and move flags it was given above.
            if (!t.gate && !t.magic)
                candidates.push_back(c);
        }
        std::shuffle(candidates.begin(), candidates.end(), rng);
        for (int i = 0; i < spec.frozen && i < static_cast<int>(candidates.size()); ++i) {
            Tile& t = b.tiles[static_cast<std::size_t>(candidates[static_cast<std::size_t>(i)])];
            t.kind = Kind::FrozenPipe;
            t.freeze = true;
        }
    }

    // Decoys everywhere else.
    std::vector<int> freeCells;
    for (int c = 0; c < n; ++c)
        if (lay.use[static_cast<std::size_t>(c)] == Use::Free)
            freeCells.push_back(c);
    // The shuffled list is used up from the front: blockers, magic decoys and frozen decoys come
    // first, and the last loop fills whatever is left. Once the cells run out, take returns -1 and
    // further requests are dropped.
    std::shuffle(freeCells.begin(), freeCells.end(), rng);
    std::size_t next = 0;
    auto take = [&]() { return next < freeCells.size() ? freeCells[next++] : -1; };
    for (int i = 0; i < spec.blockers; ++i)
        if (int c = take(); c >= 0)
            b.tiles[static_cast<std::size_t>(c)] = Tile{Kind::Blocker, Shape::Block};
    auto randomPipe = [&]() {
        Tile t;
        int p = pick(rng, 100);
        // Half elbows, 35% straight pipes and 15% crosses. Without crossDecoys the last part goes
        // to the straight pipes, which then also make up half.
        t.shape = p < 50 ? Shape::Elbow : (p < 85 || !spec.crossDecoys) ? Shape::Straight : Shape::Cross;
        t.dir = static_cast<std::uint8_t>(pick(rng, 4));
        return t;
    };
    for (int i = 0; i < spec.magicDecoys; ++i)
        if (int c = take(); c >= 0) {
            Tile t = randomPipe();
            // A cross is open the same way after a quarter turn, so magic would have no effect on
            // it.
            if (t.shape == Shape::Cross)
                t.shape = Shape::Elbow;
            t.magic = true;
            b.tiles[static_cast<std::size_t>(c)] = t;
        }
    for (int i = 0; i < spec.frozenDecoys; ++i)
        if (int c = take(); c >= 0) {
            Tile t = randomPipe();
            t.kind = Kind::FrozenPipe;
            t.freeze = true;
            setFlags(t, spec.decoyRotate, spec.decoyMove, rng);
            b.tiles[static_cast<std::size_t>(c)] = t;
        }
    for (int c; (c = take()) >= 0;) {
        Tile t = randomPipe();
        setFlags(t, spec.decoyRotate, spec.decoyMove, rng);
        b.tiles[static_cast<std::size_t>(c)] = t;
    }
    return b;
}

Board scramble(const Board& solved, int moves, std::mt19937& rng, int* upperBound, double swapShare)
{
    Board b = solved;
    FlowResult flow = simulateFlow(solved);
    // The marks belong to cells and not to tiles, so they stay true while swaps carry tiles
    // elsewhere.
    std::vector<char> onPath(b.tiles.size(), 0);
    for (const FlowStep& s : flow.steps)
        onPath[static_cast<std::size_t>(s.cell)] = 1;
    std::vector<int> turnable;
    std::vector<std::pair<int, int>> pairs;
    const int n = static_cast<int>(b.tiles.size());
    for (int c = 0; c < n; ++c) {
        const Tile& t = b.tiles[static_cast<std::size_t>(c)];
        if (t.canRotate && t.shape != Shape::Cross && t.shape != Shape::Block)
            turnable.push_back(c);
        // Looking only right and down finds each adjacent pair once. The list stays valid during
        // the loop below, since a swap merely exchanges two swappable tiles.
        if (t.swappable())
            for (int side : {Right, Down})
                if (int d = b.neighbour(c, side); d >= 0 && b.tiles[static_cast<std::size_t>(d)].swappable())
                    pairs.push_back({c, d});
    }
    int spent = 0;
    std::vector<int> turnedBy(static_cast<std::size_t>(n), 0); // forward turns the player owes
    int swaps = 0;
    // Draws can be skipped and spent can fall again, so the guard is what makes sure the loop
    // ends; the board may then be scrambled less than asked.
    for (int guard = 0; guard < 50 * (moves + 1) && spent < moves; ++guard) {
        if (pairs.empty() && turnable.empty())
            break;
        bool wantSwap = !pairs.empty() && (turnable.empty() || chance(rng, swapShare));
        if (wantSwap) {
            auto [x, y] = pairs[static_cast<std::size_t>(pick(rng, static_cast<int>(pairs.size())))];
            Tile& tx = b.tiles[static_cast<std::size_t>(x)];
            Tile& ty = b.tiles[static_cast<std::size_t>(y)];
            if (tx == ty)
                continue;
            // Mostly swaps that touch the path, so that they matter.
            if (!onPath[static_cast<std::size_t>(x)] && !onPath[static_cast<std::size_t>(y)] && !chance(rng, 0.15))
                continue;
            std::swap(tx, ty);
            ++swaps;
            ++spent;
        } else {
            int c = turnable[static_cast<std::size_t>(pick(rng, static_cast<int>(turnable.size())))];
            if (!onPath[static_cast<std::size_t>(c)] && !chance(rng, 0.2))
                continue;
            Tile& t = b.tiles[static_cast<std::size_t>(c)];
            int before = turnedBy[static_cast<std::size_t>(c)];
            // A straight pipe fits again after two quarter turns, so it has one wrong position
            // where an elbow has three.
            int q = t.shape == Shape::Straight ? 1 : 1 + pick(rng, 3);
            t.turn(4 - q); // backwards: the player needs q turns forward
            turnedBy[static_cast<std::size_t>(c)] = (before + q) % (t.shape == Shape::Straight ? 2 : 4);
            // Turns on one cell wrap around: an elbow that owes 2 and gets 3 more owes 5 % 4 = 1,
            // and spent drops by one.
            spent += turnedBy[static_cast<std::size_t>(c)] - before;
        }
    }
    if (upperBound) {
        // Taking back the swaps and paying the turns owed restores the solved board, so the
        // shortest solution cannot be longer than this. Swaps that cancel each other are still
        // counted.
        int ub = swaps;
        for (int v : turnedBy)
            ub += v;
        *upperBound = ub;
    }
    return b;
}

std::optional<Candidate> generate(const GenSpec& spec, std::mt19937& rng, int attempts, const SolveOptions& options)
{
    for (int attempt = 0; attempt < attempts; ++attempt) {
        auto solved = buildSolvedBoard(spec, rng);
        if (!solved)
            continue;
        FlowResult check = simulateFlow(*solved);
        if (!check.won())
            continue; // a decoy or a gate spoiled the path; try another
        const int want = spec.minPar + pick(rng, spec.maxPar - spec.minPar + 1);
        int ub = 0;
        // Rotate 0.6 and move 0.3 make a third of the moves swaps. The fallback of 0.5 avoids
        // dividing by zero.
        const double share = spec.rotate + spec.move > 0 ? spec.move / (spec.rotate + spec.move) : 0.5;
        Board start = scramble(*solved, want + pick(rng, 3), rng, &ub, share);
        if (simulateFlow(start).won())
            continue;
        SolveOptions o = options;
        // Undoing the scramble takes ub moves, so a deeper search is needed only up to maxPar. The
        // caller's own limit is never raised.
        o.maxLength = std::min(o.maxLength, std::max(ub, spec.maxPar));
        SolveResult r = solve(start, o);
        if (r.status != SolveResult::Status::Solved || !r.proven)
            continue;
        if (r.length() < spec.minPar || r.length() > spec.maxPar)
            continue;
        // With a solution of 10 moves and a share of 0.3, up to 3 gate turns pass.
        if (r.flow.gateTurns > spec.maxGateShare * r.length())
            continue;
        int swaps = 0;
        for (const Move& m : r.moves)
            swaps += m.type == Move::Type::Swap;
        // A share of 0.25 on a solution of 6 moves asks for 1.5, so 2 swaps are needed.
        if (swaps < spec.minSwapShare * r.length())
            continue;
        Candidate c;
        c.board = start;
        c.solvedBoard = *solved;
        c.solution = std::move(r);
        c.scrambleMoves = ub;
        return c;
    }
    return std::nullopt;
}

} // namespace levelsmith
