/*
 * Checks the level generator by drawing levels from a seeded random source. Grid size, background
 * and settings are compared directly, while random cells are judged by tallies: drawMany seeds,
 * generates and counts, and the tests set limits on the Census it returns. The random generator is
 * shared state, so a test that depends on particular cells must seed it just before generating.
 * The last test feeds hand-made one-row grids to isGoalCertain, the check drawMany also applies to
 * its drawn levels.
 */
#include "flumora/utils/MatchLevelGenerator.h"
#include "flumora/display/Color.h"
#include "flumora/display/entities/PieceShape.h"
#include "flumora/display/entities/PieceType.h"
#include "runtime/Random.h"
#include <gtest/gtest.h>
#include <QSet>

using flumora::Color;
using flumora::LevelDef;
using flumora::MatchLevelGenerator;
using flumora::PieceShape;
using flumora::PieceType;
using flumora::TileDef;
using flumora::TileGridDef;

namespace {

struct SizeCase {
    int level;
    unsigned side;
    const char* background;
};

class GeneratedLevelSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(GeneratedLevelSize, GrowsWithTheLevelNumber)
{
    const SizeCase c = GetParam();
    runtime::Random::seed(7);
    const LevelDef def = MatchLevelGenerator::generateLevel(c.level);
    EXPECT_EQ(def.index, static_cast<unsigned>(c.level));
    EXPECT_EQ(def.title, QStringLiteral("Match Challenge #%1").arg(c.level + 1));
    EXPECT_EQ(def.backgroundId, QString::fromLatin1(c.background));
    EXPECT_EQ(def.tileGrid.rows, c.side);
    EXPECT_EQ(def.tileGrid.cols, c.side);
    ASSERT_EQ(def.tileGrid.tileDefs.size(), static_cast<qsizetype>(c.side * c.side));
    // One record per cell, row by row.
    for (qsizetype i = 0; i < def.tileGrid.tileDefs.size(); ++i) {
        // Record i lies at column i % side and row i / side: with side 3, record 5 is x 2, y 1.
        EXPECT_EQ(def.tileGrid.tileDefs[i].x, static_cast<unsigned>(i % c.side));
        EXPECT_EQ(def.tileGrid.tileDefs[i].y, static_cast<unsigned>(i / c.side));
    }
}

// The cases sit on both edges of the size steps: side 3 up to level 4, 4 up to 14, 5 up to 29, 6
// up to 49, then 7, still 7 at 400. The background skips the first step: levels 4 and 5 differ in
// side yet share NightHills.
INSTANTIATE_TEST_SUITE_P(Levels, GeneratedLevelSize,
                         ::testing::Values(SizeCase{0, 3, "NightHills"}, SizeCase{4, 3, "NightHills"},
                                           SizeCase{5, 4, "NightHills"}, SizeCase{14, 4, "NightHills"},
                                           SizeCase{15, 5, "DaySky"}, SizeCase{29, 5, "DaySky"},
                                           SizeCase{30, 6, "SnowyHills"}, SizeCase{49, 6, "SnowyHills"},
                                           SizeCase{50, 7, "OuterSpace"}, SizeCase{400, 7, "OuterSpace"}));

TEST(MatchLevelGenerator, RecordSettingsAndColours)
{
    // No seed is set here, so the values below must not depend on the draw. Colours are compared
    // as pointers: the level has to refer to the shared Color constants, and an equal copy
    // elsewhere would fail.
    const LevelDef def = MatchLevelGenerator::generateLevel(3);
    EXPECT_EQ(def.description, QString());
    EXPECT_EQ(def.startDelay, 0u);
    EXPECT_DOUBLE_EQ(def.liquidSpeed, 0.1);
    EXPECT_EQ(def.liquidColor, &Color::BLUE);
    EXPECT_EQ(def.rotaterColor, &Color::WHITE);
    EXPECT_EQ(def.moverColor, &Color::YELLOW);
    EXPECT_EQ(def.stationaryColor, &Color::ORANGE);
    EXPECT_EQ(def.gateColor, &Color::VIOLET);
    EXPECT_EQ(def.freezeColor, &Color::BLUE);
    EXPECT_EQ(def.magicColor, &Color::GREEN);
    EXPECT_TRUE(def.tutorialmessages.isEmpty());
    EXPECT_EQ(def.parTime, 0);
    EXPECT_EQ(def.parPipes, 0);
    EXPECT_EQ(def.parMoves, 0);
}

// What the cells of many draws of one level number look like.
struct Census {
    int sources = 0, drains = 0, pipes = 0, rotatable = 0, frozen = 0, levelsWithoutDrain = 0;
    QSet<unsigned> directions;
    QSet<QString> shapes;
    // Starts true and is only and-ed after that, so one broken rule in one cell keeps it false to
    // the end.
    bool rulesHeld = true;
};

// Seeds run from 1 to draws, so a rerun sees the same levels and the share limits cannot fail by
// chance.
Census drawMany(int level, int draws)
{
    Census c;
    for (int seed = 1; seed <= draws; ++seed) {
        runtime::Random::seed(static_cast<std::uint32_t>(seed));
        const LevelDef def = MatchLevelGenerator::generateLevel(level);
        int sources = 0, drains = 0;
        for (const TileDef& t : def.tileGrid.tileDefs) {
            c.directions.insert(t.direction);
            c.rulesHeld &= !t.isGate && !t.isMagic && t.secondaryColor == nullptr;
            if (t.type == PieceType::SOURCE || t.type == PieceType::DRAIN) {
                (t.type == PieceType::SOURCE ? sources : drains) += 1;
                c.rulesHeld &= t.shape == PieceShape::SPIGOT && !t.canRotate && !t.isMoveable && !t.isFreeze;
                continue;
            }
            // Exactly one of the two must be set: a pipe can be moved or turned, never both and
            // never neither.
            c.rulesHeld &= t.type == PieceType::PIPE && t.isMoveable != t.canRotate;
            c.shapes.insert(t.shape);
            c.pipes += 1;
            c.rotatable += t.canRotate ? 1 : 0;
            c.frozen += t.isFreeze ? 1 : 0;
        }
        c.rulesHeld &= sources == 1 && drains <= 1;
        c.sources += sources;
        c.drains += drains;
        c.levelsWithoutDrain += drains == 0 ? 1 : 0;
        // Where no pipe can turn, as at level 0, this can hold only through neighbouring pipes of
        // different shapes.
        c.rulesHeld &= MatchLevelGenerator::isGoalCertain(def.tileGrid);
    }
    return c;
}

TEST(MatchLevelGenerator, CellsFollowTheLevelNumbersRules)
{
    const Census first = drawMany(0, 60);
    EXPECT_TRUE(first.rulesHeld);
    EXPECT_EQ(first.rotatable, 0);
    EXPECT_EQ(first.frozen, 0);
    EXPECT_EQ(first.shapes, (QSet<QString>{PieceShape::CROSS, PieceShape::ELBOW, PieceShape::STRAIGHT}));
    // Never three quarter turns, but every other direction.
    EXPECT_EQ(first.directions, (QSet<unsigned>{0, 1, 2}));

    EXPECT_EQ(drawMany(5, 30).rotatable, 0); // rotatable pipes only after level 5

    const Census sixth = drawMany(6, 30);
    EXPECT_TRUE(sixth.rulesHeld);
    // Level 6 is 4 x 4, so 30 draws hold 480 cells; less 30 sources and at most 30 drains, 420 to
    // 450 are pipes. For 450 the limits are above 90 and below 225, wide around the expected 150.
    EXPECT_GT(sixth.rotatable, sixth.pipes / 5); // about one in three
    EXPECT_LT(sixth.rotatable, sixth.pipes / 2);
    EXPECT_EQ(sixth.frozen, 0);

    EXPECT_EQ(drawMany(30, 20).frozen, 0); // frozen pipes only after level 30
    const Census later = drawMany(31, 20);
    EXPECT_TRUE(later.rulesHeld);
    EXPECT_GT(later.frozen, later.pipes / 10); // about one in five
    EXPECT_LT(later.frozen, later.pipes / 3);
    EXPECT_FALSE(later.directions.contains(3));
}

TEST(MatchLevelGenerator, SourceAndDrainOnOneCellLeaveNoDrain)
{
    // On a 3 x 3 grid the two picks meet about once in nine draws.
    const Census c = drawMany(0, 90);
    EXPECT_TRUE(c.rulesHeld);
    EXPECT_GT(c.levelsWithoutDrain, 0);
    EXPECT_EQ(c.sources, 90);
    // The source survives a shared cell and the drain is lost: 10 such draws would leave 90
    // sources and 80 drains.
    EXPECT_EQ(c.drains, 90 - c.levelsWithoutDrain);
}

TEST(MatchLevelGenerator, OneSeedGivesOneLevel)
{
    runtime::Random::seed(99);
    const LevelDef a = MatchLevelGenerator::generateLevel(33);
    runtime::Random::seed(99);
    const LevelDef b = MatchLevelGenerator::generateLevel(33);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, MatchLevelGenerator::generateLevel(33));
}

// --- which grids the goal builder can always make differ ---

TileDef at(TileDef def, unsigned x, unsigned y)
{
    def.x = x;
    def.y = y;
    return def;
}

// A grid is certain when it holds a turnable pipe or two side-by-side pipes of different shapes.
// Direction does not count, so two elbows turned differently are not enough. The source is no
// pipe, so in cross, source, elbow the two shapes never touch.
TEST(MatchLevelGenerator, GoalIsCertainWithATurnablePipeOrNeighbouringShapes)
{
    const TileDef source(PieceType::SOURCE, PieceShape::SPIGOT, 0, false, false);
    const TileDef drain(PieceType::DRAIN, PieceShape::SPIGOT, 0, false, false);
    const TileDef cross(PieceType::PIPE, PieceShape::CROSS, 0, false, true);
    const TileDef elbow(PieceType::PIPE, PieceShape::ELBOW, 1, false, true);
    const TileDef elbowOther(PieceType::PIPE, PieceShape::ELBOW, 2, false, true);
    const TileDef turnableCross(PieceType::PIPE, PieceShape::CROSS, 0, true, false);

    struct Case {
        const char* what;
        QList<TileDef> row; // one row, left to right
        bool differs;
    };
    const Case cases[] = {
        {"movable crosses only", {source, cross, cross, drain}, false},
        {"elbows of other directions may swap back", {source, elbow, elbowOther}, false},
        {"two neighbouring shapes", {source, cross, elbow}, true},
        {"shapes apart only beside the source", {cross, source, elbow}, false},
        {"a turnable pipe, even a cross", {source, turnableCross, drain}, true},
    };
    for (const Case& c : cases) {
        QList<TileDef> defs;
        for (qsizetype x = 0; x < c.row.size(); ++x)
            defs.append(at(c.row[x], static_cast<unsigned>(x), 0));
        EXPECT_EQ(MatchLevelGenerator::isGoalCertain(TileGridDef(1, static_cast<unsigned>(defs.size()), defs)), c.differs)
            << c.what;
    }
}

} // namespace
