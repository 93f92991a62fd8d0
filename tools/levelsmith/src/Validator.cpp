/*
 * Checks one level and returns its problems as readable messages, an empty list meaning none were
 * found. designProblems() starts from the list of playabilityProblems() and adds its own, so
 * callers need only one of the two. Apart from a grid size out of range, which ends the
 * playability checks, a problem does not stop the later ones, so one call can report several.
 */
#include "Validator.h"

#include <map>
#include <set>

namespace levelsmith {

bool isKnownBackground(const std::string& id)
{
    // Built on the first call and kept. The match is exact, including case: "bluesky" is known,
    // "BlueSky" is not.
    static const std::set<std::string> known{"NightHills", "DaySky", "bluesky", "SnowyHills", "OuterSpace"};
    return known.count(id) != 0;
}

std::vector<std::string> playabilityProblems(const LevelRecord& level)
{
    std::vector<std::string> problems;
    const Board& b = level.board;
    if (b.rows < 1 || b.cols < 1 || b.rows > 12 || b.cols > 12) {
        problems.push_back("grid size out of range");
        return problems;
    }
    int sources = 0;
    int drains = 0;
    // Keyed by colour number, so the messages come out in a fixed order. A colour without portals
    // has no entry and is not reported.
    std::map<int, int> portals;
    for (const Tile& t : b.tiles) {
        sources += t.kind == Kind::Source;
        drains += t.kind == Kind::Drain;
        if (t.kind == Kind::Portal)
            ++portals[static_cast<int>(t.color)];
    }
    if (sources != 1)
        problems.push_back(std::to_string(sources) + " sources");
    if (drains != 1)
        problems.push_back(std::to_string(drains) + " drains");
    for (const auto& [color, count] : portals)
        if (count != 2)
            problems.push_back(std::to_string(count) + " portals of colour " +
                               (color < 0 ? std::string("none") : colorName(static_cast<Color>(color))));
    return problems;
}

std::vector<std::string> designProblems(const LevelRecord& level)
{
    std::vector<std::string> problems = playabilityProblems(level);
    const Palette& p = level.palette;
    const Color roles[] = {p.rotater, p.mover, p.stationary, p.gate, p.freeze, p.magic};
    std::set<int> distinct;
    for (Color c : roles) {
        if (c == Color::None)
            problems.push_back("a pipe colour is missing");
        // A missing colour goes into the set like any other value. One missing role still leaves
        // six distinct values; two leave five and are also reported as sharing a colour.
        distinct.insert(static_cast<int>(c));
    }
    if (p.liquid == Color::None)
        problems.push_back("no liquid colour");
    if (distinct.size() != 6)
        problems.push_back("two pipe roles share a colour");
    if (!isKnownBackground(level.backgroundId))
        problems.push_back("unknown background " + level.backgroundId);
    if (level.liquidSpeed <= 0)
        problems.push_back("the liquid does not move");
    if (level.title.empty())
        problems.push_back("no title");
    // Messages are added per tile, so the same text can appear several times.
    for (const Tile& t : level.board.tiles) {
        const bool spigot = t.kind == Kind::Source || t.kind == Kind::Drain || t.kind == Kind::Portal;
        if (spigot && (t.canRotate || t.movable))
            problems.push_back("a source, drain or portal that moves");
        if ((t.magic || t.gate) && (t.canRotate || t.movable))
            problems.push_back("a magic pipe or gate that hides its colour");
        if (t.kind == Kind::Portal && t.color == Color::None)
            problems.push_back("a portal without a colour");
        if ((t.gate || t.magic) && !t.isPipeLike())
            problems.push_back("a gate or magic flag on something that is not a pipe");
    }
    auto inside = [&](const Cell& c) { return level.board.inside(c.row, c.col); };
    bool held = false;
    for (const TutorialStep& s : level.tutorial) {
        for (const auto* list : {&s.tiles, &s.waitForSwap, &s.waitForDrag})
            for (const Cell& c : *list)
                if (!inside(c))
                    problems.push_back("tutorial cell outside the grid");
        // waitForSelect may be unset and is read only after that test.
        if (s.waitForSelect && !inside(*s.waitForSelect))
            problems.push_back("tutorial cell outside the grid");
        // Compared before `held` is updated, so a step is measured against the earlier ones. Once
        // set, `held` stays set: after hold, hold, none, none, both of the last two steps are
        // reported.
        if (held && !s.holdHilight)
            problems.push_back("a held highlight cannot be let go by a later step");
        held = held || s.holdHilight;
        if (s.message.empty())
            problems.push_back("an empty tutorial step");
    }
    if (!level.tutorial.empty() && !level.tutorial.back().waitsForNothing())
        problems.push_back("the last tutorial step waits for a move, which the grid does not take then");
    if (level.parMoves < 1 || level.parTime < 1 || level.parPipes < 2)
        problems.push_back("par values missing");
    return problems;
}

} // namespace levelsmith
