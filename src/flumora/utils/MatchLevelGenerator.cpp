/*
 * Builds a level by filling a square grid with random tiles, then testing whether a goal different
 * from that grid is certain to exist. A grid that fails the test is thrown away whole and another
 * is drawn from the same random stream, up to a fixed number of draws. The level number alone
 * decides the side, the background and which special pipes may appear.
 */
#include "flumora/utils/MatchLevelGenerator.h"
#include "flumora/display/Color.h"
#include "flumora/display/backgrounds/Background.h"
#include "flumora/display/entities/PieceShape.h"
#include "flumora/display/entities/PieceType.h"
#include "runtime/Random.h"
#include <QHash>
#include <QLoggingCategory>
#include <QPoint>

namespace flumora {

namespace {
Q_LOGGING_CATEGORY(lcMatchGenerator, "flumora.utils.matchgenerator")

// Drawing again is only needed for about one grid in a thousand; this many misses in a row would
// mean the rules changed, and the last grid is kept rather than looping on.
constexpr int MAX_DRAWS = 1000;

// The order of the random calls is part of the result: four for the end positions, then for each
// tile, row by row, its direction and, for a pipe, its shape and flags. Adding, removing or moving
// a call changes the level a seed gives.
LevelDef drawLevel(int level)
{
    const unsigned n = MatchLevelGenerator::gridSize(level);
    const int side = static_cast<int>(n);

    const int sourceX = runtime::Random::nextInt(side);
    const int sourceY = runtime::Random::nextInt(side);
    const int drainX = runtime::Random::nextInt(side);
    const int drainY = runtime::Random::nextInt(side);

    static const QString shapes[] = {PieceShape::CROSS, PieceShape::ELBOW, PieceShape::STRAIGHT};

    QList<TileDef> defs;
    defs.reserve(side * side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Three quarter turns are never drawn.
            const auto direction = static_cast<unsigned>(runtime::Random::nextInt(3));
            TileDef def;
            if (x == sourceX && y == sourceY) {
                def = TileDef(PieceType::SOURCE, PieceShape::SPIGOT, direction, false, false);
            } else if (x == drainX && y == drainY) {
                def = TileDef(PieceType::DRAIN, PieceShape::SPIGOT, direction, false, false);
            } else {
                const QString& shape = shapes[runtime::Random::nextInt(3)];
                // The level is tested first, so up to level 5 no random number is used here and no
                // pipe can turn.
                const bool canRotate = level > 5 && runtime::Random::nextInt(3) == 0;
                const bool isFreeze = level > 30 && runtime::Random::next() * 10 < 2;
                // The second flag is the opposite of the first, so no pipe gets both.
                def = TileDef(PieceType::PIPE, shape, direction, canRotate, !canRotate, false, isFreeze);
            }
            def.x = static_cast<unsigned>(x);
            def.y = static_cast<unsigned>(y);
            defs.append(def);
        }
    }

    // Gate, freeze and magic take the record's own defaults.
    return LevelDef(static_cast<unsigned>(level), QStringLiteral("Match Challenge #%1").arg(level + 1), QString(),
                    MatchLevelGenerator::backgroundId(level), 0, 0.1, &Color::BLUE, &Color::WHITE, &Color::YELLOW,
                    &Color::ORANGE, nullptr, nullptr, nullptr, TileGridDef(n, n, defs));
}

// A source or drain does not count as a way to make the goal differ.
bool isEnd(const TileDef& def)
{
    return def.type == PieceType::SOURCE || def.type == PieceType::DRAIN;
}

} // namespace

unsigned MatchLevelGenerator::gridSize(int level)
{
    // The limits are exclusive: level 4 still has side 3, level 5 has side 4, and from level 50 on
    // the side stays 7.
    if (level < 5)
        return 3;
    if (level < 15)
        return 4;
    if (level < 30)
        return 5;
    if (level < 50)
        return 6;
    return 7;
}

QString MatchLevelGenerator::backgroundId(int level)
{
    // The limits 15, 30 and 50 match those in gridSize, so a new background comes with a larger
    // grid.
    if (level < 15)
        return Background::NIGHT_HILLS;
    if (level < 30)
        return Background::DAY_SKY;
    if (level < 50)
        return Background::SNOWY_HILLS;
    return Background::OUTER_SPACE;
}

bool MatchLevelGenerator::isGoalCertain(const TileGridDef& grid)
{
    // When the shuffled goal comes out equal, the goal builder turns a turnable pipe (or puts a
    // turned elbow in its place) or swaps two neighbouring movable pipes of different shapes.
    QHash<QPoint, const TileDef*> at;
    // One turnable pipe settles the answer; otherwise this pass has indexed the whole grid by
    // position for the neighbour search below. The map points into the caller's list, which
    // outlives it.
    for (const TileDef& def : grid.tileDefs) {
        if (def.canRotate && !isEnd(def))
            return true;
        at.insert(QPoint(static_cast<int>(def.x), static_cast<int>(def.y)), &def);
    }
    const auto isSwappable = [](const TileDef* def) { return def && def->isMoveable && !def->canRotate && !isEnd(*def); };
    for (const TileDef& def : grid.tileDefs) {
        if (!isSwappable(&def))
            continue;
        const QPoint p(static_cast<int>(def.x), static_cast<int>(def.y));
        // Looking only right and down meets each neighbouring pair once, from its left or upper
        // tile. Past the edge the lookup gives null, which isSwappable refuses.
        for (const QPoint& q : {p + QPoint(1, 0), p + QPoint(0, 1)}) {
            const TileDef* other = at.value(q, nullptr);
            if (isSwappable(other) && other->shape != def.shape)
                return true;
        }
    }
    return false;
}

LevelDef MatchLevelGenerator::generateLevel(int level)
{
    if (level < 0) {
        qCWarning(lcMatchGenerator) << "match level" << level << "does not exist; making the first one";
        level = 0;
    }
    LevelDef def = drawLevel(level);
    // Counting starts at 1 because the grid above was the first draw.
    for (int draw = 1; draw < MAX_DRAWS && !isGoalCertain(def.tileGrid); ++draw)
        def = drawLevel(level);
    if (!isGoalCertain(def.tileGrid))
        qCWarning(lcMatchGenerator) << "match level" << level << "may have no goal that differs from it";
    return def;
}

} // namespace flumora
