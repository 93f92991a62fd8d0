#include "flumora/display/entities/Tile.h"
#include "flumora/display/Color.h"
#include "flumora/display/entities/Emitter.h"
#include "flumora/display/entities/FlowTimer.h"
#include "flumora/display/entities/GamePiece.h"
#include "flumora/display/entities/PieceShape.h"
#include "flumora/display/entities/PieceType.h"
#include "flumora/display/entities/ScoreBlurb.h"
#include "flumora/display/entities/Side.h"
#include "flumora/events/TileEvent.h"
#include "support/StageFixture.h"
#include <cmath>
#include <vector>

using flumora::Color;
using flumora::PieceShape;
using flumora::PieceType;
using flumora::Side;
using flumora::Tile;
using flumora::TileEvent;
using flumora::TilePtr;

namespace {

constexpr Side::Value UP = Side::UP, RIGHT = Side::RIGHT, DOWN = Side::DOWN, LEFT = Side::LEFT, CENTER = Side::CENTER;
constexpr Side::Value REFUSED = Side::NONE;

TilePtr makeTile(const QString& type, const QString& shape, unsigned direction = 0, bool movable = false,
                 bool rotatable = false)
{
    auto tile = std::make_shared<Tile>(type, shape, movable, rotatable, false, false, false, &Color::ORANGE,
                                       &Color::BLUE, nullptr, 200);
    tile->rotate(static_cast<int>(direction), 0);
    return tile;
}

const char* sideName(Side::Value side)
{
    static const char* names[] = {"UP", "RIGHT", "DOWN", "LEFT", "CENTER"};
    return side <= CENTER ? names[side] : "REFUSED";
}

} // namespace

class TileTest : public testsupport::StageFixture {
protected:
    // Puts the tile on the stage (the spill and the countdown need it) and records its events.
    TilePtr onStage(TilePtr tile)
    {
        stage().addChild(tile);
        tile->on<TileEvent>(TileEvent::EXIT, [this](TileEvent& e) { exits.push_back(e.exitSide); });
        tile->on<TileEvent>(TileEvent::ROTATE_COMPLETE, [this](TileEvent&) { ++turnsDone; });
        return tile;
    }
    // Frames until the tile sends "exit" (at most `limit`); the frame count, or -1.
    int framesToExit(int limit = 400)
    {
        const auto before = exits.size();
        for (int i = 1; i <= limit; ++i) {
            stage().runFrame();
            if (exits.size() > before)
                return i;
        }
        return -1;
    }

    std::vector<Side::Value> exits;
    int turnsDone = 0;
};

// --- the exit rule and refusals ----------------------------------------------------------------------

struct ExitCase {
    const char* type;
    const char* shape;
    unsigned direction;
    Side::Value entry;
    Side::Value expected; // REFUSED when the tile does not take the liquid from that side
};

class TileExitRule : public TileTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(TileExitRule, LeavesByTheRuleOrRefuses)
{
    const ExitCase c = GetParam();
    auto tile = makeTile(c.type, c.shape, c.direction, true, true);
    SCOPED_TRACE(::testing::Message() << c.type << " " << c.shape << " dir " << c.direction << " from "
                                      << sideName(c.entry));
    if (c.expected == REFUSED) {
        EXPECT_FALSE(tile->canFillFromSide(c.entry));
        EXPECT_FALSE(tile->startFilling(c.entry));
        EXPECT_FALSE(tile->hasFilled);
    } else {
        EXPECT_TRUE(tile->canFillFromSide(c.entry));
        EXPECT_EQ(tile->getExitSide(c.entry), c.expected);
        EXPECT_TRUE(tile->startFilling(c.entry));
        EXPECT_TRUE(tile->hasFilled);
        EXPECT_EQ(tile->exitSide(), c.expected);
    }
    // Fixed for good either way.
    EXPECT_FALSE(tile->isMoveable);
    EXPECT_FALSE(tile->canRotate);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, TileExitRule,
    ::testing::Values(
        // An elbow at direction 1 is open RIGHT and DOWN.
        ExitCase{"Pipe", "Elbow", 1, RIGHT, DOWN}, ExitCase{"Pipe", "Elbow", 1, DOWN, RIGHT},
        ExitCase{"Pipe", "Elbow", 1, UP, REFUSED}, ExitCase{"Pipe", "Elbow", 1, LEFT, REFUSED},
        ExitCase{"Pipe", "Elbow", 0, UP, RIGHT},
        // Straights and crosses pass the liquid straight through.
        ExitCase{"Pipe", "Straight", 0, UP, DOWN}, ExitCase{"Pipe", "Straight", 1, RIGHT, LEFT},
        ExitCase{"Pipe", "Straight", 0, LEFT, REFUSED}, ExitCase{"Pipe", "Cross", 0, LEFT, RIGHT},
        ExitCase{"Pipe", "Cross", 3, DOWN, UP}, ExitCase{"FrozenPipe", "Straight", 2, DOWN, UP},
        // The source lets the liquid out through its one port.
        ExitCase{"Source", "Spigot", 0, CENTER, DOWN}, ExitCase{"Source", "Spigot", 3, CENTER, RIGHT},
        ExitCase{"Source", "Spigot", 2, CENTER, UP},
        // Entered back through its own port it keeps its current exit (UP before any fill).
        ExitCase{"Source", "Spigot", 0, DOWN, UP},
        // Drains and portals entered from a side swallow the liquid; a portal entered at CENTER lets it out.
        ExitCase{"Drain", "Spigot", 2, UP, CENTER}, ExitCase{"Drain", "Spigot", 2, DOWN, REFUSED},
        ExitCase{"Portal", "Spigot", 1, LEFT, CENTER}, ExitCase{"Portal", "Spigot", 1, CENTER, LEFT},
        // With no open port at all (a file may give one such a shape) they swallow it at CENTER too,
        // while a pipe keeps its current exit.
        ExitCase{"Drain", "Block", 0, CENTER, CENTER}, ExitCase{"Portal", "Block", 3, CENTER, CENTER},
        ExitCase{"Pipe", "Block", 0, CENTER, UP},
        // A blocker refuses every side.
        ExitCase{"Blocker", "Block", 0, UP, REFUSED}, ExitCase{"Blocker", "Block", 0, RIGHT, REFUSED},
        ExitCase{"Blocker", "Block", 0, DOWN, REFUSED}, ExitCase{"Blocker", "Block", 0, LEFT, REFUSED}));

TEST_F(TileTest, UnknownShapeHasNoOpenSide)
{
    auto tile = makeTile("Pipe", "Wiggle");
    for (Side::Value side = UP; side <= LEFT; ++side)
        EXPECT_FALSE(tile->port(side));
    EXPECT_TRUE(tile->canFillFromSide(CENTER));
}

// A number that names no side (the pieces' "not filled yet", or one past CENTER) opens nothing,
// even on a cross, whose four sides are all open.
TEST_F(TileTest, ANumberThatIsNoSideIsNeverOpen)
{
    auto cross = makeTile("Pipe", "Cross");
    for (const Side::Value notASide : {Side::NONE, Side::Value{5}, Side::Value{7}}) {
        SCOPED_TRACE(notASide);
        EXPECT_FALSE(cross->port(notASide));
        EXPECT_FALSE(cross->canFillFromSide(notASide));
        EXPECT_FALSE(cross->startFilling(notASide));
        EXPECT_FALSE(cross->hasFilled);
    }
    EXPECT_FALSE(cross->port(CENTER));
    EXPECT_TRUE(cross->startFilling(LEFT));
}

// --- turning -----------------------------------------------------------------------------------------

TEST_F(TileTest, TurningCountsQuarterTurnsAndMovesThePorts)
{
    struct Case {
        unsigned from;
        int turns;
        unsigned to;
    };
    for (const Case c : {Case{3, 2, 1}, Case{3, 1, 0}, Case{0, 5, 1}, Case{2, 4, 2}}) {
        auto tile = makeTile("Pipe", "Elbow", c.from);
        tile->rotate(c.turns, 0);
        EXPECT_EQ(tile->direction, c.to) << c.from << " + " << c.turns;
    }
    // Each quarter turn moves every side's state one side clockwise; the shared table stays as it is.
    auto elbow = makeTile("Pipe", "Elbow");
    elbow->rotate(1, 0);
    EXPECT_EQ(elbow->ports(), (Tile::Ports{false, true, true, false}));
    EXPECT_EQ(Tile::PortType().value("Elbow"), (Tile::Ports{true, true, false, false}));
    EXPECT_EQ(Tile::PortType().value("Drain"), Tile::PortType().value("Spigot"));
}

TEST_F(TileTest, RelativeSidesFollowTheContainerAngle)
{
    struct Case {
        int turns;       // quarter turns from 0: the container's angle is turns × 90
        Side::Value gridSide;
        Side::Value pieceSide;
    };
    const Case cases[] = {
        {0, UP, UP}, {0, LEFT, LEFT}, {0, CENTER, CENTER},
        {1, RIGHT, UP}, {1, UP, LEFT}, {1, DOWN, RIGHT}, {1, CENTER, CENTER},
        {5, RIGHT, UP}, {5, UP, LEFT}, {5, LEFT, DOWN}, // 450 degrees
    };
    for (const Case& c : cases) {
        auto tile = makeTile("Pipe", "Elbow");
        tile->rotate(c.turns, 0);
        EXPECT_DOUBLE_EQ(tile->turnAngle(), c.turns * 90.0);
        EXPECT_EQ(tile->relativeSide(c.gridSide), c.pieceSide) << c.turns * 90 << " degrees, " << sideName(c.gridSide);
    }
}

TEST_F(TileTest, AnimatedTurnChangesPortsAtItsStartAndReportsAtItsEnd)
{
    auto tile = onStage(makeTile("Pipe", "Straight"));
    tile->rotate(1, 0.4);
    // The ports (and a path walk that asks now) already follow the new position.
    EXPECT_TRUE(tile->port(LEFT));
    EXPECT_FALSE(tile->port(UP));
    EXPECT_EQ(tile->getExitSide(LEFT), RIGHT);
    EXPECT_EQ(tile->relativeSide(RIGHT), UP); // a turn in progress counts as done
    advance(200);
    EXPECT_GT(tile->turnAngle(), 0);
    EXPECT_LT(tile->turnAngle(), 90);
    EXPECT_EQ(turnsDone, 0);
    advance(300);
    EXPECT_DOUBLE_EQ(tile->turnAngle(), 90);
    EXPECT_EQ(turnsDone, 1);
    // A turn without duration sends nothing.
    tile->rotate(1, 0);
    advance(500);
    EXPECT_EQ(turnsDone, 1);
    EXPECT_DOUBLE_EQ(tile->turnAngle(), 180);
}

TEST_F(TileTest, TurnStartedDuringATurnRestsOnWholeQuarterTurns)
{
    auto tile = onStage(makeTile("Pipe", "Elbow"));
    tile->rotate(1, 0.4);
    advance(200);
    tile->rotate(1, 0.4); // a gate's turn, say, while the player's runs
    EXPECT_EQ(tile->direction, 2u);
    EXPECT_DOUBLE_EQ(tile->targetAngle(), 180);
    advance(1000);
    EXPECT_DOUBLE_EQ(tile->turnAngle(), 180);
    EXPECT_DOUBLE_EQ(std::fmod(tile->turningContainer()->rotation() + 360, 90), 0);
    // Each animated turn still reports its end.
    EXPECT_EQ(turnsDone, 2);
}

// --- fills -------------------------------------------------------------------------------------------

TEST_F(TileTest, CrossReportsTheExitFixedAtEachFillStart)
{
    auto cross = onStage(makeTile("Pipe", "Cross"));
    cross->setLiquidSpeed(120);
    ASSERT_TRUE(cross->startFilling(LEFT));
    stage().runFrame();
    // A path walk passing it twice meanwhile only asks.
    EXPECT_EQ(cross->getExitSide(LEFT), RIGHT);
    EXPECT_EQ(cross->getExitSide(UP), DOWN);
    cross->hilightPath(UP, 1);
    ASSERT_GT(framesToExit(), 0);
    EXPECT_EQ(exits.back(), RIGHT);

    ASSERT_TRUE(cross->startFilling(UP));
    ASSERT_GT(framesToExit(), 0);
    EXPECT_EQ(exits.back(), DOWN);
}

TEST_F(TileTest, CountdownHoldsTheFillUntilItCompletes)
{
    auto source = onStage(makeTile("Source", "Spigot"));
    source->setLiquidSpeed(12); // slow enough that the fill is still running when the countdown ends
    source->createTimer(2, 3);
    ASSERT_TRUE(source->startFilling(CENTER));
    EXPECT_TRUE(source->isWaitingForTimer());
    advance(1900);
    EXPECT_TRUE(source->isWaitingForTimer());
    EXPECT_TRUE(exits.empty());
    advance(200);
    EXPECT_FALSE(source->isWaitingForTimer());
    ASSERT_GT(framesToExit(), 0);
    EXPECT_EQ(exits.back(), DOWN);
}

TEST_F(TileTest, CountdownCompletedEarlyOrOfNoLengthDoesNotHoldALaterFill)
{
    // Forced (fast-forward) before the liquid arrived: the fill starts at once when it does.
    auto portal = onStage(makeTile("Portal", "Spigot"));
    portal->setLiquidSpeed(120);
    portal->createTimer(5, 3);
    portal->forceTimer();
    advance(100);
    ASSERT_TRUE(portal->startFilling(CENTER));
    EXPECT_FALSE(portal->isWaitingForTimer());
    EXPECT_FALSE(portal->flowTimer()->isCounting());
    EXPECT_GT(framesToExit(30), 0);

    // A countdown of 0 seconds holds nothing.
    auto source = onStage(makeTile("Source", "Spigot"));
    source->setLiquidSpeed(120);
    source->createTimer(0, 3);
    ASSERT_TRUE(source->startFilling(CENTER));
    EXPECT_FALSE(source->isWaitingForTimer());
    EXPECT_GT(framesToExit(30), 0);
}

TEST_F(TileTest, ForcingAWaitingCountdownStartsTheFillAtOnce)
{
    auto source = onStage(makeTile("Source", "Spigot"));
    source->createTimer(30, 3);
    ASSERT_TRUE(source->startFilling(CENTER));
    advance(1000);
    source->setLiquidSpeed(120);
    source->forceTimer();
    EXPECT_FALSE(source->isWaitingForTimer());
    EXPECT_GT(framesToExit(30), 0);
}

TEST_F(TileTest, PausedTileHoldsItsFillAndCountdownAndStartsNewOnesPaused)
{
    auto pipe = onStage(makeTile("Pipe", "Straight"));
    pipe->setLiquidSpeed(120);
    ASSERT_TRUE(pipe->startFilling(UP));
    stage().runFrame();
    pipe->pause();
    EXPECT_EQ(framesToExit(100), -1);
    pipe->unpause();
    EXPECT_GT(framesToExit(30), 0);

    // A fill and a countdown that start while the tile is paused start paused.
    auto other = onStage(makeTile("Pipe", "Straight"));
    other->setLiquidSpeed(120);
    other->pause();
    other->setLiquidSpeed(120); // fast-forward's speed waits for the resume too
    ASSERT_TRUE(other->startFilling(UP));
    EXPECT_EQ(framesToExit(100), -1);
    other->unpause();
    EXPECT_GT(framesToExit(30), 0);

    auto source = onStage(makeTile("Source", "Spigot"));
    source->setLiquidSpeed(120);
    source->createTimer(1, 3);
    source->pause();
    ASSERT_TRUE(source->startFilling(CENTER));
    EXPECT_TRUE(source->flowTimer()->isPaused());
    advance(5000);
    EXPECT_TRUE(source->isWaitingForTimer());
    source->unpause();
    advance(2100);
    EXPECT_FALSE(source->isWaitingForTimer());
}

TEST_F(TileTest, ShutDownTileIgnoresSpeedAndPause)
{
    auto tile = onStage(makeTile("Pipe", "Straight"));
    tile->createTimer(5, 3);
    tile->showScoreBlurb(100);
    tile->shutdown();
    EXPECT_EQ(tile->piece(), nullptr);
    EXPECT_EQ(tile->flowTimer(), nullptr);
    EXPECT_EQ(tile->numChildren(), 0);
    tile->pause();
    tile->unpause();
    tile->setLiquidSpeed(120);
    EXPECT_FALSE(tile->isPaused());
    advance(1000);
}

// --- matching ----------------------------------------------------------------------------------------

TEST_F(TileTest, IsEqualToComparesWhatTheShapeShows)
{
    struct Case {
        const char* type;
        const char* shape;
        unsigned dirA, dirB;
        bool movableA, movableB;
        bool equal;
    };
    const Case cases[] = {
        {"Pipe", "Straight", 0, 2, true, true, true},   {"Pipe", "Straight", 1, 2, true, true, false},
        {"Pipe", "Elbow", 1, 3, true, true, false},     {"Pipe", "Elbow", 2, 2, true, true, true},
        {"Pipe", "Cross", 0, 3, true, true, true},      {"Pipe", "Straight", 0, 0, true, false, false},
        {"Source", "Spigot", 0, 3, false, false, true}, {"Drain", "Spigot", 1, 2, false, false, true},
        {"Portal", "Spigot", 1, 2, false, false, false},
    };
    for (const Case& c : cases) {
        auto a = makeTile(c.type, c.shape, c.dirA, c.movableA);
        auto b = makeTile(c.type, c.shape, c.dirB, c.movableB);
        EXPECT_EQ(a->isEqualTo(*b), c.equal) << c.type << " " << c.shape << " " << c.dirA << "/" << c.dirB;
    }
    EXPECT_FALSE(makeTile("Pipe", "Straight")->isEqualTo(*makeTile("Pipe", "Elbow")));
    EXPECT_FALSE(makeTile("Pipe", "Straight")->isEqualTo(*makeTile("FrozenPipe", "Straight")));
    EXPECT_FALSE(makeTile("Pipe", "Straight", 0, false, true)->isEqualTo(*makeTile("Pipe", "Straight")));
}

// --- sizing, position, glows -------------------------------------------------------------------------

TEST_F(TileTest, SetRectScalesAndCentresThePiece)
{
    auto source = onStage(makeTile("Source", "Spigot"));
    const runtime::DisplayObjectPtr sign = source->attachment();
    ASSERT_NE(sign, nullptr);
    const double signX = sign->x(), signY = sign->y();

    source->setRect(runtime::Rect(0, 0, 64, 64));
    EXPECT_DOUBLE_EQ(source->piece()->scaleX(), 0.5);
    EXPECT_DOUBLE_EQ(source->turningContainer()->x(), std::floor(source->piece()->width() / 2));
    EXPECT_DOUBLE_EQ(source->piece()->x(), std::floor(-source->piece()->width() / 2));
    EXPECT_DOUBLE_EQ(sign->scaleX(), 0.5);
    EXPECT_DOUBLE_EQ(sign->x(), signX * 0.5);
    EXPECT_DOUBLE_EQ(sign->y(), signY * 0.5);

    // The same rectangle again changes nothing; another size does not compound the first.
    sign->setX(7);
    source->setRect(runtime::Rect(0, 0, 64, 64));
    EXPECT_DOUBLE_EQ(sign->x(), 7);
    source->setRect(runtime::Rect(0, 0, 96, 96));
    EXPECT_DOUBLE_EQ(sign->x(), signX * 0.75);
}

TEST_F(TileTest, AbsolutePositionIsTheCellCentreInTheGrandparent)
{
    auto tile = makeTile("Pipe", "Straight");
    tile->setRect(runtime::Rect(0, 0, 64, 64));
    EXPECT_TRUE(std::isnan(tile->getAbsolutePosition().x()));
    EXPECT_TRUE(std::isnan(tile->getAbsolutePosition().y()));
    auto grid = std::make_shared<runtime::Sprite>();
    grid->setPosition(100, 50);
    grid->addChild(tile);
    tile->setPosition(128, 64);
    EXPECT_EQ(tile->getAbsolutePosition(), runtime::Point(100 + 128 + 32, 50 + 64 + 32));
}

TEST_F(TileTest, GlowStatesShowOnePictureAtATime)
{
    auto tile = onStage(makeTile("Pipe", "Straight", 0, true));
    const auto shows = [&](const runtime::BitmapPtr& glow) { return glow->parent() == tile.get(); };
    tile->setAccented(true);
    EXPECT_TRUE(shows(tile->greenGlow()));
    EXPECT_FALSE(shows(tile->whiteGlow()));
    tile->setHilighted(true);
    EXPECT_TRUE(shows(tile->whiteGlow()));
    EXPECT_FALSE(shows(tile->greenGlow()));
    tile->setHilighted(false); // still accented: green comes back
    EXPECT_TRUE(shows(tile->greenGlow()));
    EXPECT_FALSE(shows(tile->whiteGlow()));
    tile->setAccented(false);
    EXPECT_FALSE(shows(tile->greenGlow()));
    tile->setSelected(true);
    EXPECT_TRUE(shows(tile->whiteGlow()));
    tile->setHilighted(false); // selected keeps the white glow
    EXPECT_TRUE(shows(tile->whiteGlow()));
    tile->setHilighted(true);
    tile->setSelected(false); // highlighted keeps it too
    EXPECT_TRUE(shows(tile->whiteGlow()));
    tile->setHilighted(false);
    EXPECT_FALSE(shows(tile->whiteGlow()));
    EXPECT_FALSE(shows(tile->greenGlow()));
    // A glow covers its own cell, on top, whether the cell was sized before or while it shows.
    tile->setRect(runtime::Rect(0, 0, 64, 64));
    tile->setSelected(true);
    EXPECT_EQ(tile->getChildIndex(tile->whiteGlow().get()), tile->numChildren() - 1);
    EXPECT_EQ(tile->whiteGlow()->getBounds(tile.get()), runtime::Rect(0, 0, 64, 64));
    tile->setRect(runtime::Rect(0, 0, 52, 52));
    EXPECT_EQ(tile->whiteGlow()->getBounds(tile.get()), runtime::Rect(0, 0, 52, 52));
    tile->setAccented(true);
    EXPECT_EQ(tile->greenGlow()->getBounds(tile.get()), runtime::Rect(0, 0, 52, 52));
}

// --- overlays ----------------------------------------------------------------------------------------

TEST_F(TileTest, LeakSpillsFromTheSideInTheLiquidColour)
{
    struct Case {
        Side::Value side;
        double x, y, xForce, yForce;
        bool liquid; // the liquid's colour, else green
    };
    const Case cases[] = {
        {LEFT, 0, 32, -130, -10, true}, {RIGHT, 64, 32, 130, -10, true}, {UP, 32, 0, 15, -20, true},
        {DOWN, 32, 64, 0, 1, true},     {CENTER, 32, 32, 0, 1, false},
    };
    for (const Case& c : cases) {
        auto tile = onStage(makeTile("Pipe", "Straight"));
        tile->setRect(runtime::Rect(0, 0, 64, 64));
        tile->erupt(c.side);
        const auto& spill = tile->emitter();
        ASSERT_NE(spill, nullptr);
        SCOPED_TRACE(sideName(c.side));
        EXPECT_EQ(tile->getChildIndex(spill.get()), 0);
        EXPECT_EQ(runtime::Point(spill->x(), spill->y()), runtime::Point(c.x, c.y));
        EXPECT_DOUBLE_EQ(spill->xForce, c.xForce);
        EXPECT_DOUBLE_EQ(spill->yForce, c.yForce);
        EXPECT_EQ(spill->color, c.liquid ? Color::BLUE.rgb() : 0x00FF00u);
        EXPECT_EQ(spill->emissionRate, 2u);
        EXPECT_TRUE(spill->isEmitting());
    }
}

TEST_F(TileTest, TileWithoutLiquidColourSpillsInBlue)
{
    auto tile = onStage(std::make_shared<Tile>("Pipe", "Straight", false, false, false, false, false, &Color::RED,
                                               nullptr, nullptr, 10));
    tile->erupt(LEFT);
    EXPECT_EQ(tile->emitter()->color, Color::BLUE.rgb());
    tile->pause();
    EXPECT_TRUE(tile->emitter()->isPaused());
}

TEST_F(TileTest, ScorePopUpRisesFromTheCentreAndGoes)
{
    auto tile = onStage(makeTile("Pipe", "Straight"));
    tile->setRect(runtime::Rect(0, 0, 64, 64));
    tile->showScoreBlurb(100);
    ASSERT_NE(tile->scoreBlurb(), nullptr);
    EXPECT_EQ(runtime::Point(tile->scoreBlurb()->x(), tile->scoreBlurb()->y()), runtime::Point(32, 32));
    EXPECT_EQ(tile->scoreBlurb()->parent(), tile.get());
    advance(1100);
    EXPECT_EQ(tile->scoreBlurb(), nullptr);
}

TEST_F(TileTest, FillingNeighboursDoNotCoverTheSigns)
{
    // A 2 × 2 grid: the start sign reaches up over the pipe above the source.
    auto grid = std::make_shared<runtime::Sprite>();
    stage().addChild(grid);
    auto above = makeTile("Pipe", "Straight");
    auto next = makeTile("Pipe", "Straight", 1);
    auto source = makeTile("Source", "Spigot", 2);
    auto drain = makeTile("Drain", "Spigot");
    for (const TilePtr& tile : {above, next, source, drain}) {
        tile->setRect(runtime::Rect(0, 0, 52, 52));
        grid->addChild(tile);
    }
    const auto index = [&](const TilePtr& tile) { return grid->getChildIndex(tile.get()); };
    // Nor does the source's own pipe, turned up into its sign.
    for (const TilePtr& tile : {source, drain})
        EXPECT_GT(tile->getChildIndex(tile->attachment().get()), tile->getChildIndex(tile->turningContainer().get()));

    // The source fills first and is raised: the other signed tile stays above plain pipes.
    ASSERT_TRUE(source->startFilling(CENTER));
    EXPECT_GT(index(source), index(above));
    EXPECT_GT(index(drain), index(above));

    // The pipe above fills and shows its pop-up: it is on top while the pop-up rises...
    ASSERT_TRUE(above->startFilling(DOWN));
    above->showScoreBlurb(100);
    EXPECT_EQ(index(above), grid->numChildren() - 1);
    // ... even when another tile is raised meanwhile ...
    ASSERT_TRUE(next->startFilling(LEFT));
    EXPECT_EQ(index(above), grid->numChildren() - 1);
    EXPECT_GT(index(source), index(next));
    // ... and below the signs again once it is gone.
    advance(1100);
    ASSERT_EQ(above->scoreBlurb(), nullptr);
    EXPECT_GT(index(source), index(above));
    EXPECT_GT(index(drain), index(above));
    EXPECT_EQ(grid->numChildren(), 4);
}

TEST_F(TileTest, ColourBlindLetterNamesThePipeColour)
{
    auto tile = onStage(makeTile("Pipe", "Straight"));
    tile->setRect(runtime::Rect(0, 0, 64, 64));
    tile->setColorBlindMode(true);
    // The letter lives in a protected field; find it among the children.
    runtime::TextField* letter = nullptr;
    for (const auto& child : tile->children())
        if (auto* text = dynamic_cast<runtime::TextField*>(child.get()))
            letter = text;
    ASSERT_NE(letter, nullptr);
    EXPECT_TRUE(letter->htmlText().contains(Color::ORANGE.asColorBlindString()));
    EXPECT_DOUBLE_EQ(letter->scaleX(), 0.5);
    EXPECT_EQ(tile->getChildIndex(letter), tile->numChildren() - 1);
    tile->setColorBlindMode(false);
    EXPECT_EQ(tile->getChildIndex(letter), -1);

    // No pipe colour, no letter.
    auto plain = onStage(std::make_shared<Tile>("Pipe", "Straight"));
    const int before = plain->numChildren();
    plain->setColorBlindMode(true);
    EXPECT_EQ(plain->numChildren(), before);
}

// --- the signs and the countdown's watch on the board -------------------------------------------------

namespace {
// A board of tiles `side` pixels square, each at its cell, in one container.
std::shared_ptr<runtime::Sprite> board(const std::vector<std::pair<TilePtr, QPoint>>& cells, double side)
{
    auto grid = std::make_shared<runtime::Sprite>();
    for (const auto& [tile, at] : cells) {
        tile->setRect(runtime::Rect(0, 0, side, side));
        tile->setGridPosition(at.x(), at.y());
        tile->setPosition(at.x() * side, at.y() * side);
        grid->addChild(tile);
    }
    return grid;
}
runtime::Rect inGrid(const Tile& tile, const runtime::Rect& r) { return r.translated(tile.x(), tile.y()); }
runtime::Point middleOf(const Tile& tile)
{
    return runtime::Point(tile.x() + tile.rect->width() / 2, tile.y() + tile.rect->height() / 2);
}
} // namespace

TEST_F(TileTest, OnSmallCellsTheSignsStayReadableAndGrowAwayFromTheCellsMiddle)
{
    for (const char* type : {"Source", "Drain"}) {
        SCOPED_TRACE(type);
        auto tile = makeTile(type, "Spigot");
        tile->setRect(runtime::Rect(0, 0, 52, 52));
        const runtime::Rect atCellScale = tile->signRect();
        EXPECT_NEAR(tile->attachment()->scaleX(), 52.0 / 128, 1e-9) << "scaled with the cell, by default";

        tile->setMinLabelScale(0.6);
        const runtime::Rect readable = tile->signRect();
        EXPECT_NEAR(tile->attachment()->scaleX(), 0.6, 1e-9);
        EXPECT_NEAR(readable.width() / atCellScale.width(), 0.6 / (52.0 / 128), 1e-9);
        // The corner nearest the cell's middle stays put: the sign reaches no further in.
        const runtime::Point middle(26, 26);
        const auto nearest = [&](const runtime::Rect& r) {
            const runtime::Point corners[] = {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()};
            return *std::min_element(std::begin(corners), std::end(corners), [&](auto a, auto b) {
                return QLineF(a, middle).length() < QLineF(b, middle).length();
            });
        };
        EXPECT_NEAR(QLineF(nearest(readable), nearest(atCellScale)).length(), 0, 1e-9);
        EXPECT_FALSE(readable.contains(middle));
        // A cell as large as the art needs no help.
        tile->setRect(runtime::Rect(0, 0, 128, 128));
        EXPECT_NEAR(tile->attachment()->scaleX(), 1, 1e-9);
    }
}

TEST_F(TileTest, ASignInAMirroredGridIsTurnedBackToReadInPlace)
{
    auto drain = makeTile("Drain", "Spigot");
    drain->setRect(runtime::Rect(0, 0, 64, 64));
    const runtime::Rect place = drain->signRect();
    drain->setSignMirrored(true);
    EXPECT_LT(drain->attachment()->scaleX(), 0);
    EXPECT_EQ(drain->signRect(), place);
    // Drawn in a grid flipped left to right, it reads the right way round on the screen.
    auto grid = std::make_shared<runtime::Sprite>();
    grid->setScaleX(-1);
    grid->addChild(drain);
    EXPECT_GT(drain->attachment()->concatenatedMatrix().m11(), 0);
    drain->setSignMirrored(false);
    EXPECT_LT(drain->attachment()->concatenatedMatrix().m11(), 0);
}

TEST_F(TileTest, SignsMoveTheLeastToClearWhatStandsOverThemAndEachOther)
{
    // A source on the top row under a text standing over the grid: pushed just below it.
    auto source = makeTile("Source", "Spigot");
    auto drain = makeTile("Drain", "Spigot");
    auto grid = board({{source, {0, 0}}, {drain, {2, 1}}}, 128);
    const runtime::Rect sign = source->signRect();
    const runtime::Rect text(sign.left() - 40, sign.top() - 10, sign.width() + 80, 30);
    source->keepSignClearOf({text}, *grid);
    EXPECT_FALSE(inGrid(*source, source->signRect()).intersects(text));
    EXPECT_NEAR(source->signRect().top(), text.bottom() + 2, 1e-9);
    EXPECT_FALSE(inGrid(*source, source->signRect()).contains(middleOf(*source)));
    // Nothing in its way: it stays at its place.
    source->keepSignClearOf({runtime::Rect(600, 600, 20, 20)}, *grid);
    EXPECT_EQ(source->signRect(), sign);
    EXPECT_EQ(source->signShift(), runtime::Point());

    // A drain right of the source: the goal sign reaches over the start sign; the smaller start
    // sign makes way.
    auto start = makeTile("Source", "Spigot");
    auto goal = makeTile("Drain", "Spigot");
    auto row = board({{start, {0, 1}}, {goal, {1, 1}}}, 60);
    for (const auto& t : {start, goal})
        t->setMinLabelScale(0.6);
    ASSERT_TRUE(inGrid(*start, start->signRect()).intersects(inGrid(*goal, goal->signRect())));
    const runtime::Rect goalPlace = goal->signRect();
    Tile::keepSignsClearOf({start, goal}, {}, *row);
    EXPECT_FALSE(inGrid(*start, start->signRect()).intersects(inGrid(*goal, goal->signRect())));
    EXPECT_EQ(goal->signRect(), goalPlace);
    EXPECT_FALSE(inGrid(*start, start->signRect()).contains(middleOf(*start)));
}

TEST_F(TileTest, TheCountdownsWatchIsScaledWithTheCellAndStandsOffTheOpening)
{
    struct Case {
        const char* type;
        unsigned direction;
        Side::Value opening;
    };
    const Case cases[] = {{"Source", 0, DOWN}, {"Source", 1, LEFT}, {"Source", 2, UP}, {"Source", 3, RIGHT},
                          {"Portal", 2, UP}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " opening " + sideName(c.opening));
        auto tile = makeTile(c.type, "Spigot", c.direction);
        ASSERT_EQ(tile->getExitSide(CENTER), c.opening);
        auto grid = board({{tile, {0, 0}}}, 70);
        tile->createTimer(10, 3);
        EXPECT_NEAR(tile->flowTimer()->baseScale(), 70.0 / 128, 1e-9);
        const runtime::Rect watch = tile->timerRect();
        EXPECT_NEAR(watch.width(), tile->flowTimer()->watch()->width() * 70 / 128, 1e-6);
        // It leaves the tile's middle, the spigot's opening (the middle of that edge) and the
        // start sign uncovered.
        EXPECT_FALSE(watch.contains(runtime::Point(35, 35)));
        const runtime::Point openingAt[] = {{35, 0}, {70, 35}, {35, 70}, {0, 35}};
        EXPECT_FALSE(watch.contains(openingAt[c.opening]));
        EXPECT_FALSE(tile->attachment() && watch.intersects(tile->signRect()));
        // It pops in and pulses about that size.
        tile->setMinLabelScale(0.6);
        EXPECT_NEAR(tile->flowTimer()->baseScale(), 0.6, 1e-9);
        EXPECT_FALSE(tile->timerRect().contains(runtime::Point(35, 35)));
    }
    // Unsized, it stands where it always has, at full size.
    auto source = makeTile("Source", "Spigot");
    source->createTimer(10, 3);
    EXPECT_EQ(source->flowTimer()->x(), 20);
    EXPECT_EQ(source->flowTimer()->scaleX(), 1);

    // A neighbour's sign in the corner it would take: it takes the other one.
    auto portal = makeTile("Portal", "Spigot", 1); // the liquid leaves by the left
    auto below = makeTile("Source", "Spigot");
    auto grid = board({{portal, {0, 0}}, {below, {0, 1}}}, 70);
    portal->createTimer(5, 3);
    EXPECT_FALSE(inGrid(*portal, portal->timerRect()).intersects(inGrid(*below, below->signRect())));
    EXPECT_FALSE(portal->timerRect().contains(runtime::Point(0, 35)));
}
