/*
 * Finds the shortest list of moves that brings the liquid from the source to the drain. solve()
 * turns away boards it cannot treat, returns at once for one that already wins, and otherwise lets
 * SwapSearch go breadth-first over arrangements, where the depth is the number of swaps made. For
 * an arrangement whose lowerBound() leaves room, SwapSearch runs a TurnSearch with the turns still
 * affordable, so a better solution tightens both searches. Reaching a limit ends the work early
 * and leaves `proven` false. Last, solve() replays the moves on a copy of the board and reports
 * Solved only if the simulated flow wins.
 */
#include "Solver.h"

#include <algorithm>
#include <array>
#include <climits>
#include <deque>
#include <queue>
#include <unordered_map>
#include <unordered_set>

namespace levelsmith {

namespace {

// Marks "no route". It is a quarter of INT_MAX so that adding a cost or a depth to it does not
// overflow and the sum still fails the comparison with the best length.
constexpr int kInf = INT_MAX / 4;

// One outgoing edge of the relaxed flow graph: node = cell * 5 + entry; the
// goal node is cells * 5.
struct Edge {
    // In the reversed lists of turnLowerBounds() this holds the node the edge comes from, not the
    // one it leads to.
    int to;
    int cost;
};

// Orientations a tile may have when the liquid arrives, with what the player
// pays for each. Magic pipes may have been turned by gates any number of
// times, so every orientation is free for them.
template <typename F>
void forOrientations(const Tile& t, F&& f)
{
    // This test must come before canRotate: a tile the gates turn costs the player nothing,
    // whichever way it ends up standing.
    if (t.turnedByGates()) {
        for (int q = 0; q < 4; ++q)
            f(q, 0);
    } else if (t.canRotate) {
        // A move turns by one quarter in one direction only, so q quarters cost q moves; standing
        // one quarter back costs 3.
        for (int q = 0; q < 4; ++q)
            f(q, q);
    } else {
        f(0, 0);
    }
}

// Successors of entering `cell` from `entry` when the tile stands with the
// given ports: appends (next node, cost) for every way on; the drain leads to
// the goal node. Nothing is appended where the liquid would leak.
void relaxedExits(const Board& b, int cell, int entry, const Tile& t, std::uint8_t ports, int cost,
                  std::vector<Edge>& out)
{
    // Nodes pack cell and entry into one number: cell 7 entered from side 2 is 7 * 5 + 2 = 37, and
    // 37 / 5 and 37 % 5 give both back. The goal is the first number after the last cell's five
    // nodes.
    const int goal = static_cast<int>(b.tiles.size()) * 5;
    // Entering at the centre needs no open port; that is how the source starts and how liquid
    // comes out of a portal.
    if (entry != Center && !(ports >> entry & 1))
        return;
    if (t.kind == Kind::Drain) {
        out.push_back({goal, cost});
        return;
    }
    // The graph keeps no history of earlier passes, so the previous exit is given as Up, the same
    // value lastExit_ starts with in TurnSearch.
    int x = exitSide(t.kind, ports, entry, Up);
    if (t.kind == Kind::Portal && x == Center) {
        int partner = b.matchingPortal(cell);
        if (partner >= 0)
            out.push_back({partner * 5 + Center, cost});
        return;
    }
    // Centre is no side of the grid, so for a tile other than a portal it means there is no way
    // on, and it must not reach neighbour().
    if (x == Center)
        return;
    int nb = b.neighbour(cell, x);
    if (nb >= 0)
        out.push_back({nb * 5 + opposite(x), cost});
}

// Least turns from every node to the drain in the relaxed graph.
std::vector<int> turnLowerBounds(const Board& b)
{
    // Edges are stored reversed so that one Dijkstra run from the goal gives the distance of every
    // (cell, entry) node at once, instead of one run per node.
    const int n = static_cast<int>(b.tiles.size());
    const int goal = n * 5;
    std::vector<std::vector<Edge>> reverse(static_cast<std::size_t>(goal + 1));
    std::vector<Edge> out;
    for (int cell = 0; cell < n; ++cell) {
        const Tile& t = b.tiles[static_cast<std::size_t>(cell)];
        for (int entry = 0; entry < 5; ++entry) {
            out.clear();
            // Several orientations may give edges between the same two nodes. They are all kept;
            // the shortest-path run picks the cheapest.
            forOrientations(t, [&](int q, int cost) {
                relaxedExits(b, cell, entry, t, turnPorts(basePorts(t.shape), t.dir + q), cost, out);
            });
            for (const Edge& e : out)
                reverse[static_cast<std::size_t>(e.to)].push_back({cell * 5 + entry, e.cost});
        }
    }
    std::vector<int> dist(static_cast<std::size_t>(goal + 1), kInf);
    using Item = std::pair<int, int>;
    // std::greater makes the queue hand out the smallest distance first; by default it would give
    // the largest.
    std::priority_queue<Item, std::vector<Item>, std::greater<>> pq;
    dist[static_cast<std::size_t>(goal)] = 0;
    pq.push({0, goal});
    while (!pq.empty()) {
        auto [d, v] = pq.top();
        pq.pop();
        // The queue cannot lower an entry in place, so an improved node is pushed again. An older
        // entry no longer matches dist and is dropped here.
        if (d != dist[static_cast<std::size_t>(v)])
            continue;
        for (const Edge& e : reverse[static_cast<std::size_t>(v)]) {
            int nd = d + e.cost;
            if (nd < dist[static_cast<std::size_t>(e.to)]) {
                dist[static_cast<std::size_t>(e.to)] = nd;
                pq.push({nd, e.to});
            }
        }
    }
    return dist;
}

// Depth-first search along the flow with a choice of turns at every
// rotatable tile the liquid meets for the first time.
class TurnSearch {
public:
    // The board is copied because the search turns its tiles in place and undoes each change on
    // the way back. Callers make a new object for each search: run() resets best_ but not the node
    // count or the abort flag.
    TurnSearch(const Board& board, long long nodeLimit)
        : board_(board), n_(static_cast<int>(board.tiles.size())), nodeLimit_(nodeLimit),
          filled_(static_cast<std::size_t>(n_), 0), lastExit_(static_cast<std::size_t>(n_), Up),
          seen_(static_cast<std::size_t>(n_ * 5), 0), chosen_(static_cast<std::size_t>(n_), 0)
    {
        // Computed once from the starting orientations, before enter() turns anything, and not
        // updated during the search.
        bounds_ = turnLowerBounds(board_);
    }

    // Least total turns not above `budget`, or -1.
    int run(int budget)
    {
        int src = board_.find(Kind::Source);
        if (src < 0)
            return -1;
        // Starting one above the budget lets the strict comparisons accept the budget itself. With
        // budget 5, best_ is 6, so a route of 5 turns is taken; best_ then becomes 5 and only 4 or
        // fewer count. If nothing is found best_ stays 6 and the result is -1.
        best_ = budget + 1;
        // The source is entered at its centre; it may turn too.
        Tile& s = board_.tiles[static_cast<std::size_t>(src)];
        enter(src, Center, 0, s);
        return best_ <= budget ? best_ : -1;
    }

    // When set, -1 from run() does not show that no route exists, and a cost it returned may not
    // be the least.
    bool aborted() const { return aborted_; }
    long long nodes() const { return nodes_; }
    const std::vector<int>& bestTurns() const { return bestChosen_; }

private:
    // The liquid comes into `cell` from `entry` with `cost` turns paid.
    void enter(int cell, int entry, int cost, Tile& t)
    {
        const std::size_t ci = static_cast<std::size_t>(cell);
        // Turns paid plus the least turns still needed from this node: if that only equals the
        // best route known, nothing here can improve on it.
        if (cost + bounds_[ci * 5 + static_cast<std::size_t>(entry)] >= best_)
            return;
        // A tile can be chosen only before it holds liquid. On a second pass, as through a
        // crossing, it must stay as the first pass left it, so only q = 0 runs.
        const bool free = t.canRotate && !filled_[ci];
        // Four port bits give 16 possible layouts. A straight pipe has the same ports at q = 0 and
        // q = 2; q rises, so the cheaper one is tried first and the repeat is skipped.
        std::array<bool, 16> triedMask{}; // port layouts already tried
        const int maxQ = free ? 3 : 0;
        for (int q = 0; q <= maxQ; ++q) {
            // Returning instead of skipping is right here because each further q costs more. The
            // previous round has already undone its changes, so no state is left behind.
            if (aborted_ || cost + q >= best_)
                return;
            std::uint8_t ports = turnPorts(basePorts(t.shape), t.dir + q);
            if (triedMask[ports])
                continue;
            triedMask[ports] = true;
            if (entry != Center && !(ports >> entry & 1))
                continue;
            // From here on the shared state changes; everything saved in these lines is put back
            // at the end of the round, so the next q and the callers see the board as it was.
            const std::uint8_t oldDir = t.dir;
            const int oldExit = lastExit_[ci];
            const char oldFilled = filled_[ci];
            t.turn(q);
            // Must follow the turn, since the exit depends on how the tile now stands, and on the
            // exit an earlier pass through it used.
            int exit = exitSide(t, entry, oldExit);
            lastExit_[ci] = exit;
            filled_[ci] = 1;
            if (free)
                chosen_[ci] = q;
            const std::size_t key = ci * 5 + static_cast<std::size_t>(entry);
            // The same cell entered from the same side twice on one path is a loop, so the flow is
            // not followed further. The mark is cleared after the recursion because another branch
            // may use this node.
            if (!seen_[key]) {
                seen_[key] = 1;
                std::vector<int> turned;
                // Liquid in a gate turns each magic pipe that is still empty by one quarter,
                // before it flows on. The cells are listed so that exactly those are turned back
                // later.
                if (t.gate) {
                    for (int i = 0; i < n_; ++i) {
                        Tile& m = board_.tiles[static_cast<std::size_t>(i)];
                        if (m.turnedByGates() && !filled_[static_cast<std::size_t>(i)]) {
                            m.turn(1);
                            turned.push_back(i);
                        }
                    }
                }
                leave(cell, exit, cost + q);
                // Three more quarters complete the full circle (1 + 3 = 4), which undoes the
                // gate's turn.
                for (int i : turned)
                    board_.tiles[static_cast<std::size_t>(i)].turn(3);
                seen_[key] = 0;
            }
            if (free)
                chosen_[ci] = 0;
            // The saved value is restored, not 0: after a second pass the tile is still filled by
            // the first one.
            filled_[ci] = oldFilled;
            lastExit_[ci] = oldExit;
            t.dir = oldDir;
        }
    }

    // The liquid leaves `cell` by `exit`.
    void leave(int cell, int exit, int cost)
    {
        // Counts flow steps, not tiles or routes. Once aborted_ is set, the loops in enter()
        // return one after another, undoing their changes as they unwind.
        if (++nodes_ > nodeLimit_) {
            aborted_ = true;
            return;
        }
        const Tile& here = board_.tiles[static_cast<std::size_t>(cell)];
        if (here.kind == Kind::Drain) {
            // No comparison is needed, as enter() has already checked that this cost is below
            // best_. The choices are copied because chosen_ is reset while the recursion returns.
            best_ = cost;
            bestChosen_ = chosen_;
            return;
        }
        // Stays -1 for a dead end: an exit at the centre of a tile that is no portal. The edge of
        // the grid or a portal without partner also gives a negative cell.
        int next = -1;
        int entry = Center;
        if (here.kind == Kind::Portal && exit == Center) {
            next = board_.matchingPortal(cell);
        } else if (exit != Center) {
            next = board_.neighbour(cell, exit);
            entry = opposite(exit);
        }
        if (next < 0)
            return;
        enter(next, entry, cost, board_.tiles[static_cast<std::size_t>(next)]);
    }

    // The first members must keep this order: members are initialised as declared, and n_ is taken
    // from the board and then sizes the vectors below.
    Board board_;
    int n_;
    long long nodeLimit_;
    long long nodes_ = 0;
    bool aborted_ = false;
    int best_ = 0;
    std::vector<int> bounds_;
    std::vector<char> filled_;
    std::vector<int> lastExit_;
    std::vector<char> seen_;
    std::vector<int> chosen_;
    std::vector<int> bestChosen_;
};

// `flow` must come from the board with the turns already applied; otherwise it may stop before
// some turned tiles and their moves would be missing.
std::vector<Move> turnsToMoves(const Board& board, const std::vector<int>& chosen, const FlowResult& flow)
{
    std::vector<Move> moves;
    std::vector<char> done(board.tiles.size(), 0);
    // In the order the liquid meets them, which is also how a player fixes them.
    for (const FlowStep& s : flow.steps) {
        std::size_t c = static_cast<std::size_t>(s.cell);
        // A crossing appears in the flow twice, but its turns are paid once.
        if (done[c])
            continue;
        done[c] = 1;
        // A move is a single quarter turn, so a choice of 3 becomes three equal moves on that
        // cell.
        for (int q = 0; q < chosen[c]; ++q)
            moves.push_back(Move::turn(s.cell));
    }
    return moves;
}

// Breadth-first search over arrangements of the swappable tiles.
class SwapSearch {
public:
    SwapSearch(const Board& board, const SolveOptions& options) : base_(board), options_(options)
    {
        const int n = static_cast<int>(board.tiles.size());
        // slotOf_ maps a cell to its place among the swappable cells, -1 for the others; cells_
        // maps back. The rest of the class works with slots.
        slotOf_.assign(static_cast<std::size_t>(n), -1);
        for (int i = 0; i < n; ++i) {
            if (board.tiles[static_cast<std::size_t>(i)].swappable()) {
                slotOf_[static_cast<std::size_t>(i)] = static_cast<int>(cells_.size());
                cells_.push_back(i);
            }
        }
        const int m = static_cast<int>(cells_.size());
        for (int k = 0; k < m; ++k) {
            const Tile& t = board.tiles[static_cast<std::size_t>(cells_[static_cast<std::size_t>(k)])];
            // Equal tiles share one class, and a state is a string with one class number per slot.
            // Tiles A, B, A give 0, 1, 0, so exchanging the two A tiles leads to the same string
            // and is not searched as a new arrangement.
            int cls = -1;
            for (std::size_t c = 0; c < classes_.size(); ++c)
                if (classes_[c] == t)
                    cls = static_cast<int>(c);
            if (cls < 0) {
                cls = static_cast<int>(classes_.size());
                classes_.push_back(t);
            }
            start_.push_back(static_cast<char>(cls));
        }
        for (const Tile& t : classes_) {
            // One bit per way through: bit e * 4 + x is set if the tile can take liquid in at side
            // e and let it out at side x. Entry 1 with exit 3 is bit 7.
            std::uint16_t mask = 0;
            forOrientations(t, [&](int q, int) {
                std::uint8_t ports = turnPorts(basePorts(t.shape), t.dir + q);
                for (int e = 0; e < 4; ++e) {
                    if (!(ports >> e & 1) || t.kind == Kind::Blocker)
                        continue;
                    int x = exitSide(t.kind, ports, e, Up);
                    if (x >= 0 && x < 4)
                        mask = static_cast<std::uint16_t>(mask | (1u << (e * 4 + x)));
                }
            });
            accepts_.push_back(mask);
        }
        // Distances between swap cells, moving one neighbour at a time.
        dist_.assign(static_cast<std::size_t>(m), std::vector<int>(static_cast<std::size_t>(m), kInf));
        byDistance_.resize(static_cast<std::size_t>(m));
        for (int k = 0; k < m; ++k) {
            auto& d = dist_[static_cast<std::size_t>(k)];
            std::deque<int> q{k};
            d[static_cast<std::size_t>(k)] = 0;
            while (!q.empty()) {
                int u = q.front();
                q.pop_front();
                // Slots leave the queue in order of distance, so this list runs from near to far,
                // starting with k itself. Slots that cannot be reached over neighbouring swap
                // cells are missing from it and keep kInf in dist_.
                byDistance_[static_cast<std::size_t>(k)].push_back(u);
                for (int side = 0; side < 4; ++side) {
                    int nb = base_.neighbour(cells_[static_cast<std::size_t>(u)], side);
                    if (nb < 0)
                        continue;
                    int v = slotOf_[static_cast<std::size_t>(nb)];
                    if (v >= 0 && d[static_cast<std::size_t>(v)] == kInf) {
                        d[static_cast<std::size_t>(v)] = d[static_cast<std::size_t>(u)] + 1;
                        q.push_back(v);
                    }
                }
            }
        }
        // Looking only right and down lists each neighbouring pair once.
        for (int k = 0; k < m; ++k)
            for (int side : {Right, Down}) {
                int nb = base_.neighbour(cells_[static_cast<std::size_t>(k)], side);
                if (nb >= 0 && slotOf_[static_cast<std::size_t>(nb)] >= 0)
                    pairs_.push_back({k, slotOf_[static_cast<std::size_t>(nb)]});
            }
    }

    SolveResult run()
    {
        SolveResult result;
        // One above the allowed length, so that a solution of exactly maxLength still counts as an
        // improvement.
        int best = options_.maxLength + 1;
        std::vector<Move> bestMoves;
        bool limited = false;

        // Parents are indexes into `nodes`, not pointers, because the vector moves its elements
        // when it grows.
        struct Node {
            std::string state;
            int parent;
            int a, b; // the swap that led here (slots)
        };
        std::vector<Node> nodes;
        std::unordered_set<std::string> seen;
        nodes.push_back({start_, -1, -1, -1});
        seen.insert(start_);
        std::vector<int> frontier{0};
        std::vector<Bound> frontierH{lowerBound(start_)};

        // All entries of the frontier are `depth` swaps from the start. With no swappable tiles
        // there are no pairs, so the loop ends after depth 0 and the search is one of turns alone.
        for (int depth = 0; !frontier.empty(); ++depth) {
            // Evaluate: arrangements that turns alone may finish.
            for (std::size_t f = 0; f < frontier.size(); ++f) {
                if (!frontierH[f].turnsMay || depth + frontierH[f].moves >= best)
                    continue;
                const Node& node = nodes[static_cast<std::size_t>(frontier[f])];
                Board b = boardFor(node.state);
                // All turn searches of this loop draw on one allowance. When it is used up, the
                // arrangements left in this frontier still get a limit of 1.
                long long left = options_.maxTurnNodes - turnNodes_;
                TurnSearch ts(b, std::max<long long>(left, 1));
                // The budget asks for a strictly shorter total: with best 41 and depth 3 it is 37
                // turns, 40 moves in all.
                int rc = ts.run(best - depth - 1);
                turnNodes_ += ts.nodes();
                if (ts.aborted())
                    limited = true;
                if (rc >= 0 && depth + rc < best) {
                    best = depth + rc;
                    bestMoves = swapsTo(nodes, frontier[f]);
                    Board solved = b;
                    FlowResult flow = simulateFlow(applyTurns(solved, ts.bestTurns()));
                    auto turns = turnsToMoves(b, ts.bestTurns(), flow);
                    bestMoves.insert(bestMoves.end(), turns.begin(), turns.end());
                }
                if (turnNodes_ >= options_.maxTurnNodes)
                    limited = true;
            }
            // Anything deeper has at least depth + 1 swaps, so it cannot beat `best` from there
            // on.
            if (depth + 1 >= best || limited)
                break;
            std::vector<int> next;
            std::vector<Bound> nextH;
            for (int idx : frontier) {
                for (auto [i, j] : pairs_) {
                    // Fetched anew for each pair, since push_back below may move the nodes and
                    // leave an older reference dangling.
                    const std::string& st = nodes[static_cast<std::size_t>(idx)].state;
                    // Two tiles of the same class change places without changing the board.
                    if (st[static_cast<std::size_t>(i)] == st[static_cast<std::size_t>(j)])
                        continue;
                    std::string child = st;
                    std::swap(child[static_cast<std::size_t>(i)], child[static_cast<std::size_t>(j)]);
                    // Recorded before the bound is checked, so a pruned arrangement is not
                    // examined again. Breadth-first order means the first visit is also the one
                    // with the fewest swaps.
                    if (!seen.insert(child).second)
                        continue;
                    Bound h = lowerBound(child);
                    // A child still needs its own swap on top of what turns may do.
                    if (h.moves >= kInf || depth + 1 + h.moves >= best)
                        continue;
                    nodes.push_back({std::move(child), idx, i, j});
                    next.push_back(static_cast<int>(nodes.size()) - 1);
                    nextH.push_back(h);
                    if (nodes.size() >= options_.maxStates) {
                        limited = true;
                        break;
                    }
                }
                if (limited)
                    break;
            }
            if (limited) {
                // Still look at what was reached, for a solution if not a proof.
                frontier = std::move(next);
                frontierH = std::move(nextH);
                // The children just taken over are one swap deeper than the frontier they came
                // from.
                ++depth;
                for (std::size_t f = 0; f < frontier.size(); ++f) {
                    if (!frontierH[f].turnsMay || depth + frontierH[f].moves >= best)
                        continue;
                    const Node& node = nodes[static_cast<std::size_t>(frontier[f])];
                    Board b = boardFor(node.state);
                    // This last pass gives each arrangement its own limit and leaves turnNodes_ as
                    // it is; `limited` is already set, so the result is not called proven either
                    // way.
                    TurnSearch ts(b, 2'000'000);
                    int rc = ts.run(best - depth - 1);
                    if (rc >= 0 && depth + rc < best) {
                        best = depth + rc;
                        bestMoves = swapsTo(nodes, frontier[f]);
                        Board solved = b;
                        FlowResult flow = simulateFlow(applyTurns(solved, ts.bestTurns()));
                        auto turns = turnsToMoves(b, ts.bestTurns(), flow);
                        bestMoves.insert(bestMoves.end(), turns.begin(), turns.end());
                    }
                }
                break;
            }
            frontier = std::move(next);
            frontierH = std::move(nextH);
        }

        result.states = nodes.size();
        result.turnNodes = turnNodes_;
        if (best <= options_.maxLength) {
            result.status = SolveResult::Status::Solved;
            result.moves = std::move(bestMoves);
        } else {
            result.status = SolveResult::Status::NotFound;
        }
        // Says only that no limit was reached. For NotFound it therefore covers lengths up to
        // maxLength, not longer ones.
        result.proven = !limited;
        if (limited)
            result.note = "search limit reached";
        return result;
    }

private:
    Board boardFor(const std::string& state) const
    {
        Board b = base_;
        for (std::size_t k = 0; k < cells_.size(); ++k)
            b.tiles[static_cast<std::size_t>(cells_[k])] = classes_[static_cast<std::size_t>(state[k])];
        return b;
    }

    // Changes the given board and returns the same one, so callers pass a copy.
    static Board& applyTurns(Board& b, const std::vector<int>& chosen)
    {
        for (std::size_t i = 0; i < chosen.size(); ++i)
            b.tiles[i].turn(chosen[i]);
        return b;
    }

    // A template because Node is local to run() and cannot be named here. It climbs from the
    // arrangement to the start, which yields the swaps last to first, hence the reverse.
    template <typename NodeVec>
    std::vector<Move> swapsTo(const NodeVec& nodes, int idx) const
    {
        std::vector<Move> moves;
        for (int i = idx; nodes[static_cast<std::size_t>(i)].parent >= 0; i = nodes[static_cast<std::size_t>(i)].parent) {
            const auto& nd = nodes[static_cast<std::size_t>(i)];
            moves.push_back(Move::swap(cells_[static_cast<std::size_t>(nd.a)], cells_[static_cast<std::size_t>(nd.b)]));
        }
        std::reverse(moves.begin(), moves.end());
        return moves;
    }

    struct Bound {
        int moves = kInf;        // fewest moves any solution from here still needs
        bool turnsMay = false;   // a relaxed route needs no swap: turns alone may finish
    };

    // Lower bounds from the relaxed flow graph: rotatable tiles may stand any
    // way (paying their turns), magic pipes any way for free, and a swap cell
    // may hold any tile that fits, brought from the nearest cell that has one.
    // Every swap moves two tiles one cell each, so the tiles' travel over two
    // is a lower bound on the swaps. A cell the route turns in is met once on
    // any winning route; a straight pass may be half of a crossing and counts
    // half. Costs are kept in quarter moves.
    Bound lowerBound(const std::string& state)
    {
        const int m = static_cast<int>(cells_.size());
        // Remembers answers for this state only, so it is reset on each call: -1 is not asked yet,
        // kInf is no fitting tile within reach.
        need_.assign(static_cast<std::size_t>(m) * 16, -1);
        auto need = [&](int k, int e, int x) {
            int& v = need_[static_cast<std::size_t>(k) * 16 + static_cast<std::size_t>(e * 4 + x)];
            if (v >= 0)
                return v;
            v = kInf;
            const std::uint16_t bit = static_cast<std::uint16_t>(1u << (e * 4 + x));
            // The list runs from near to far, so the first tile that fits is the nearest. A
            // fitting tile already in the cell gives 0.
            for (int j : byDistance_[static_cast<std::size_t>(k)])
                if (accepts_[static_cast<std::size_t>(state[static_cast<std::size_t>(j)])] & bit) {
                    v = dist_[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)];
                    break;
                }
            return v;
        };
        Board b = boardFor(state);
        const int n = static_cast<int>(b.tiles.size());
        const int goal = n * 5;
        const int src = b.find(Kind::Source);
        Bound bound;
        if (src < 0)
            return bound;
        struct Step {
            int to;
            int quarters;
            bool swapFree;
        };
        std::vector<Step> steps;
        std::vector<Edge> out;
        auto expand = [&](int node) {
            steps.clear();
            const int cell = node / 5;
            const int entry = node % 5;
            const Tile& t = b.tiles[static_cast<std::size_t>(cell)];
            const int slot = slotOf_[static_cast<std::size_t>(cell)];
            if (slot >= 0 && entry != Center) {
                for (int x = 0; x < 4; ++x) {
                    int c = need(slot, entry, x);
                    if (c >= kInf)
                        continue;
                    int nb = b.neighbour(cell, x);
                    // One cell of travel is half a swap, or two quarters, and a straight pass
                    // counts half of that. A tile 3 cells away costs 6 quarters for a bend and 3
                    // for a straight pass. The step is free of swaps only if the cell already
                    // holds a fitting tile.
                    if (nb >= 0)
                        steps.push_back({nb * 5 + opposite(x), x == opposite(entry) ? c : 2 * c, c == 0});
                }
                return;
            }
            out.clear();
            forOrientations(t, [&](int q, int cost) {
                relaxedExits(b, cell, entry, t, turnPorts(basePorts(t.shape), t.dir + q), cost, out);
            });
            // A turn is a whole move, hence four quarters, and needs no swap.
            for (const Edge& e : out)
                steps.push_back({e.to, 4 * e.cost, true});
        };

        // Turns alone: is the goal reachable over swap-free steps?
        {
            // Costs do not matter here, only whether a route exists, so a plain stack is enough.
            std::vector<char> seen(static_cast<std::size_t>(goal + 1), 0);
            std::vector<int> stack{src * 5 + Center};
            seen[static_cast<std::size_t>(stack[0])] = 1;
            while (!stack.empty() && !bound.turnsMay) {
                int v = stack.back();
                stack.pop_back();
                expand(v);
                for (const Step& st : steps) {
                    if (!st.swapFree || seen[static_cast<std::size_t>(st.to)])
                        continue;
                    if (st.to == goal) {
                        bound.turnsMay = true;
                        break;
                    }
                    seen[static_cast<std::size_t>(st.to)] = 1;
                    stack.push_back(st.to);
                }
            }
        }

        std::vector<int> dist(static_cast<std::size_t>(goal + 1), kInf);
        using Item = std::pair<int, int>;
        std::priority_queue<Item, std::vector<Item>, std::greater<>> pq;
        dist[static_cast<std::size_t>(src * 5 + Center)] = 0;
        pq.push({0, src * 5 + Center});
        while (!pq.empty()) {
            auto [d, v] = pq.top();
            pq.pop();
            if (d != dist[static_cast<std::size_t>(v)])
                continue;
            if (v == goal) {
                // Rounds up, as moves are whole: 6 quarters give 9 / 4 = 2 moves, 4 quarters give
                // 7 / 4 = 1. The first time the goal leaves the queue its distance is final.
                bound.moves = (d + 3) / 4;
                return bound;
            }
            expand(v);
            for (const Step& st : steps) {
                int nd = d + st.quarters;
                if (nd < dist[static_cast<std::size_t>(st.to)]) {
                    dist[static_cast<std::size_t>(st.to)] = nd;
                    pq.push({nd, st.to});
                }
            }
        }
        // The goal was not reached even with these relaxed rules; `moves` is still kInf and the
        // caller drops the arrangement.
        return bound;
    }

    Board base_;
    SolveOptions options_;
    std::vector<int> cells_;
    std::vector<int> slotOf_;
    std::vector<Tile> classes_;
    std::vector<std::uint16_t> accepts_;
    std::string start_;
    std::vector<std::vector<int>> dist_;
    std::vector<std::vector<int>> byDistance_;
    std::vector<std::pair<int, int>> pairs_;
    std::vector<int> need_;
    long long turnNodes_ = 0;
};

} // namespace

int cheapestTurns(const Board& board, int budget, std::vector<Move>* turns)
{
    // This call has its own step limit. Reaching it is not passed on to the caller.
    TurnSearch ts(board, 50'000'000);
    int rc = ts.run(budget);
    // `turns` is written only on success; after -1 it keeps its old content.
    if (rc >= 0 && turns) {
        Board b = board;
        for (std::size_t i = 0; i < ts.bestTurns().size(); ++i)
            b.tiles[i].turn(ts.bestTurns()[i]);
        *turns = turnsToMoves(board, ts.bestTurns(), simulateFlow(b));
    }
    return rc;
}

SolveResult solve(const Board& board, const SolveOptions& options)
{
    SolveResult result;
    if (board.find(Kind::Source) < 0 || board.find(Kind::Drain) < 0) {
        result.status = SolveResult::Status::Invalid;
        result.note = "needs a source and a drain";
        return result;
    }
    for (const Tile& t : board.tiles) {
        if (t.swappable() && (t.kind == Kind::Source || t.kind == Kind::Drain || t.kind == Kind::Portal)) {
            // Moving spigots would move the ends of the flow; the search keeps them still.
            result.status = SolveResult::Status::Invalid;
            result.note = "movable sources, drains and portals are not supported";
            return result;
        }
    }
    FlowResult start = simulateFlow(board);
    // No moves are listed, so length() is 0, and there is nothing shorter to look for.
    if (start.won()) {
        result.status = SolveResult::Status::AlreadySolved;
        result.flow = start;
        result.proven = true;
        return result;
    }
    SwapSearch search(board, options);
    result = search.run();
    if (result.status == SolveResult::Status::Solved) {
        Board b = board;
        // Replays the moves from the original board with the flow simulation, independently of the
        // bookkeeping in the search. If that does not win, the status is changed but the moves
        // stay in the result.
        applyMoves(b, result.moves);
        result.flow = simulateFlow(b);
        if (!result.flow.won()) {
            result.status = SolveResult::Status::NotFound;
            result.proven = false;
            result.note = "internal: found moves do not win";
        }
    }
    return result;
}

} // namespace levelsmith
