#include "flumora/display/LevelView.h"
#include "support/PlayViewFixture.h"
#include "runtime/MouseEvent.h"
#include "runtime/Tween.h"
#include <cmath>

using namespace playview_test;
using flumora::TilePtr;
using flumora::TutorialMsgDef;

class LevelViewTest : public PlayViewFixture {};

// --- the grid ----------------------------------------------------------------------------------

TEST_F(LevelViewTest, GridIsFittedAndCentredInTheLevelRectangle)
{
    struct Case {
        int rows, cols;
        double side, gridX, gridY;
    };
    // The rectangle is −65, 150, 949 × 420.
    const Case cases[] = {{2, 4, 128, 153.5, 232}, {5, 5, 84, 199.5, 150}};
    for (const Case& c : cases) {
        build(plainGrid(c.rows, c.cols));
        EXPECT_EQ(view->grid()->x(), c.gridX) << c.rows << "x" << c.cols;
        EXPECT_EQ(view->grid()->y(), c.gridY) << c.rows << "x" << c.cols;
        ASSERT_EQ(view->grid()->numChildren(), c.rows * c.cols);
        const TilePtr last = at(c.cols - 1, c.rows - 1);
        EXPECT_EQ(*last->rect, runtime::Rect(0, 0, c.side, c.side));
        EXPECT_EQ(last->x(), c.side * (c.cols - 1));
        EXPECT_EQ(last->y(), c.side * (c.rows - 1));
        // Rows top to bottom, each from the left: the last tile is the last child.
        EXPECT_EQ(view->grid()->getChildAt(c.rows * c.cols - 1), last);
        view->shutdown();
        controller->shutdown();
        gameLayer->removeChild(view.get());
    }
}

TEST_F(LevelViewTest, ChildrenAreTheGridTheEffectLayerAndTheTutorialOnTop)
{
    build(plainGrid(2, 2), {TutorialMsgDef("hello", {QPointF(0, 0)}), TutorialMsgDef("bye")});
    EXPECT_EQ(view->getChildAt(0), view->grid());
    EXPECT_EQ(view->getChildAt(1), view->effectLayer());
    EXPECT_FALSE(view->effectLayer()->mouseEnabled());
    startLevel();
    ASSERT_TRUE(view->tutorial());
    EXPECT_EQ(view->getChildAt(view->numChildren() - 1), view->tutorial());
}

// --- pop-in and fall ---------------------------------------------------------------------------

TEST_F(LevelViewTest, PopInRunsSerpentineFromTheDelayAndCompletesAfterTheLastTile)
{
    build(plainGrid(2, 3));
    view->show(3.5);
    // Row 0 left to right, row 1 right to left; 0.1 s apart from 3.5 s.
    const QPoint order[] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}};
    for (int i = 0; i < 6; ++i) {
        const TilePtr tile = at(order[i].x(), order[i].y());
        const double start = 3500 + 100 * i;
        ASSERT_TRUE(runUntil([&] { return stage().now() >= start - 20; }));
        EXPECT_EQ(tile->scaleX(), 0.1) << "tile " << i << " waits for its turn";
        EXPECT_NEAR(tile->alpha(), 0, 1e-9) << "tile " << i << " is not shown before its turn";
        ASSERT_TRUE(runUntil([&] { return stage().now() >= start + 40; }));
        EXPECT_GT(tile->scaleX(), 0.1) << "tile " << i << " has started";
        if (i + 1 < 6) {
            const TilePtr next = at(order[i + 1].x(), order[i + 1].y());
            EXPECT_EQ(next->scaleX(), 0.1);
        }
    }
    ASSERT_TRUE(runUntil([&] { return stage().now() >= 4550; }));
    EXPECT_EQ(showCompletes, 0);
    ASSERT_TRUE(runUntil([&] { return stage().now() >= 4640; }));
    EXPECT_EQ(showCompletes, 1);
    const TilePtr last = at(0, 1);
    EXPECT_EQ(last->scaleX(), 1);
    EXPECT_EQ(last->alpha(), 1);
    EXPECT_EQ(last->x(), 0);
    EXPECT_EQ(last->y(), last->rect->height());
}

TEST_F(LevelViewTest, FallStartsAreSpacedByCountWithFilledTilesAtTheirOwnTime)
{
    struct Case {
        const char* name;
        int rows, cols;
        double delay;
        QList<int> filled;        // tile numbers counted from 1 in row order
        QList<double> starts;     // expected start of every tile
        double total;
    };
    QList<double> sixteen;
    for (int n = 1; n <= 16; ++n)
        sixteen.append(0.15 * std::min(n - 1, 11));
    const Case cases[] = {
        {"16 tiles, none filled", 4, 4, 0, {}, sixteen, 2.45},
        // Filled tiles go at min(0.15 × 8, 1.8) = 1.2 s whatever the delay.
        {"8 tiles after a failure", 2, 4, 1, {1, 4, 5}, {1.2, 1.15, 1.3, 1.2, 1.2, 1.75, 1.9, 2.05}, 2.85},
    };
    for (const Case& c : cases) {
        build(plainGrid(c.rows, c.cols));
        std::vector<TilePtr> tiles = model->allTiles();
        for (int n : c.filled)
            tiles[static_cast<std::size_t>(n - 1)]->hasFilled = true;
        std::vector<double> y0;
        for (const auto& t : tiles)
            y0.push_back(t->y());

        const double t0 = stage().now();
        EXPECT_DOUBLE_EQ(view->hide(c.delay), c.total) << c.name;
        // Sample the fall (a quintic ease-in over 0.8 s) at a few moments.
        for (double at : {0.5, 1.0, 1.6, 2.0, 2.3, 2.6}) {
            ASSERT_TRUE(runUntil([&] { return stage().now() >= t0 + at * 1000; }));
            const double now = (stage().now() - t0) / 1000;
            for (std::size_t i = 0; i < tiles.size(); ++i) {
                const double p = std::clamp((now - c.starts[static_cast<qsizetype>(i)]) / 0.8, 0.0, 1.0);
                const double expected = y0[i] + (800 - y0[i]) * std::pow(p, 5);
                EXPECT_NEAR(tiles[i]->y(), expected, 0.5) << c.name << ": tile " << i + 1 << " at " << now << " s";
            }
        }
        // "hideComplete" 400 ms after the last tile, with the grid already empty.
        ASSERT_TRUE(runUntil([&] { return stage().now() >= t0 + (c.total + 0.38) * 1000; }));
        EXPECT_EQ(hideCompletes, 0) << c.name;
        EXPECT_GT(view->grid()->numChildren(), 0);
        ASSERT_TRUE(runUntil([&] { return stage().now() >= t0 + (c.total + 0.44) * 1000; }));
        EXPECT_EQ(hideCompletes, 1) << c.name;
        EXPECT_EQ(view->grid()->numChildren(), 0);

        hideCompletes = 0;
        view->shutdown();
        controller->shutdown();
        gameLayer->removeChild(view.get());
    }
}

TEST_F(LevelViewTest, PauseFadesTheGridOutAndResumeShowsItAtOnce)
{
    build(plainGrid(2, 2));
    startLevel();
    controller->pause();
    advance(600);
    EXPECT_FALSE(view->grid()->visible());
    EXPECT_EQ(view->grid()->alpha(), 0);
    controller->unpause();
    EXPECT_TRUE(view->grid()->visible());
    EXPECT_EQ(view->grid()->alpha(), 1);
}

// --- when input is taken -----------------------------------------------------------------------

// Source, two movers, a turner; a mover, a fixed pipe, the drain.
const Grid kBoard{{source(), mover(), mover(), turner()}, {mover(), fixed(), mover(), drain()}};

TEST_F(LevelViewTest, InputIsRefusedDuringThePopInAndTakenOncePlayHasStarted)
{
    build(kBoard);
    view->show(0);
    advance(300);
    clickTile(1, 0);
    EXPECT_FALSE(model->selectedTile);
    EXPECT_FALSE(at(1, 0)->selected());
    EXPECT_EQ(view->downTile(), nullptr);

    ASSERT_TRUE(runUntil([this] { return showCompletes > 0; }));
    controller->startLevel();
    clickTile(1, 0);
    EXPECT_EQ(model->selectedTile, at(1, 0));
    EXPECT_TRUE(at(1, 0)->selected());
}

TEST_F(LevelViewTest, TheLastTutorialStepTakesNoInputButItsTapCatcherStillGoesOn)
{
    build(kBoard, {TutorialMsgDef("first, select", {QPointF(1, 0)}, {}, QPointF(1, 0)), TutorialMsgDef("the end")});
    startLevel();
    // The first step waits for a selection: the grid takes the click.
    clickTile(1, 0);
    EXPECT_EQ(model->selectedTile, at(1, 0));
    ASSERT_TRUE(view->tutorial());
    EXPECT_TRUE(view->tutorial()->waitsForNothing()); // now on the last step
    EXPECT_FALSE(view->acceptsInput());

    // A tap lands on the catcher over the grid; the tiles hear nothing.
    auto* hit = stage().hitTest(centre(2, 0));
    EXPECT_EQ(hit, view->tutorial().get());
    // Even an event sent straight to a tile is ignored.
    const TilePtr other = at(2, 0);
    runtime::MouseEvent down(runtime::MouseEvent::MOUSE_DOWN);
    other->dispatchEvent(down);
    EXPECT_FALSE(other->selected());

    clickTile(2, 0);
    EXPECT_EQ(view->tutorial(), nullptr);
    EXPECT_TRUE(model->isStarted);
    EXPECT_TRUE(view->acceptsInput());
}

// --- the tutorial filters ----------------------------------------------------------------------

TEST_F(LevelViewTest, AStepWaitingForASwapWithoutDragTilesTakesOnlyTwoClicksLastListedFirst)
{
    build(kBoard, {TutorialMsgDef("swap these", {QPointF(1, 0)}, {QPointF(1, 0), QPointF(2, 0)}), TutorialMsgDef("done")});
    startLevel();
    ASSERT_TRUE(view->tutorial());
    EXPECT_FALSE(view->tutorial()->waitsForNothing());

    // A drag between the two listed tiles is refused at the release.
    const auto a = centre(2, 0), b = centre(1, 0);
    drag(a.x(), a.y(), b.x(), b.y());
    EXPECT_FALSE(swapping());
    EXPECT_FALSE(at(2, 0)->selected());

    // The first listed tile first is ignored; the last listed one is taken.
    clickTile(1, 0);
    EXPECT_FALSE(model->selectedTile);
    EXPECT_FALSE(at(1, 0)->selected()) << "an ignored click leaves no pressed look";
    clickTile(2, 0);
    EXPECT_EQ(model->selectedTile, at(2, 0));
    // Then the other one makes the swap.
    clickTile(1, 0);
    EXPECT_TRUE(swapping());
}

TEST_F(LevelViewTest, AStepWaitingForADragTakesPressesOnItsTilesOnly)
{
    build(kBoard, {TutorialMsgDef("drag", {QPointF(1, 0)}, {}, std::nullopt, {QPointF(1, 0), QPointF(2, 0)}),
                   TutorialMsgDef("done")});
    startLevel();
    pressTile(0, 1); // movable, but not listed
    EXPECT_EQ(view->downTile(), nullptr);
    EXPECT_FALSE(at(0, 1)->selected());
    releaseTile(0, 1);

    pressTile(1, 0);
    EXPECT_EQ(view->downTile(), at(1, 0));
    EXPECT_TRUE(at(1, 0)->selected());
    const TilePtr from = at(1, 0), to = at(2, 0);
    releaseTile(2, 0);
    ASSERT_TRUE(swapping());
    EXPECT_EQ(model->swappingTiles, (std::vector<TilePtr>{from, to}));
    EXPECT_FALSE(from->selected());
    EXPECT_EQ(view->downTile(), nullptr);
}

TEST_F(LevelViewTest, AStepWaitingForASelectionTakesOnlyThatTile)
{
    build(kBoard, {TutorialMsgDef("pick", {QPointF(2, 1)}, {}, QPointF(2, 1)), TutorialMsgDef("done")});
    startLevel();
    clickTile(1, 0);
    EXPECT_FALSE(model->selectedTile);
    pressTile(1, 0);
    EXPECT_EQ(view->downTile(), nullptr);
    releaseTile(1, 0);
    clickTile(2, 1);
    EXPECT_EQ(model->selectedTile, at(2, 1));
    EXPECT_EQ(model->tutorialMsgIndex, 2u); // the controller moved on to the last step
}

// --- presses, releases and clicks --------------------------------------------------------------

TEST_F(LevelViewTest, APressedTileIsRememberedAfterAReleaseOffTheGrid)
{
    build(kBoard);
    startLevel();
    pressTile(1, 0);
    release(-100, 20); // off the grid
    EXPECT_FALSE(at(1, 0)->selected());
    EXPECT_EQ(view->downTile(), at(1, 0));

    // A drag from the turner (its press is ignored) to the mover next to the remembered tile.
    const TilePtr remembered = at(1, 0), target = at(2, 0);
    const auto from = centre(3, 0), to = centre(2, 0);
    drag(from.x(), from.y(), to.x(), to.y());
    ASSERT_TRUE(swapping());
    EXPECT_EQ(model->swappingTiles, (std::vector<TilePtr>{remembered, target}));
    EXPECT_FALSE(at(3, 0)->isRotating);
}

TEST_F(LevelViewTest, ADragBetweenNeighboursAsksForTheSwapAndAClickSelects)
{
    build(kBoard);
    startLevel();
    const auto a = centre(1, 0), b = centre(2, 0);
    const TilePtr from = at(1, 0), to = at(2, 0);
    drag(a.x(), a.y(), b.x(), b.y());
    ASSERT_TRUE(swapping());
    EXPECT_EQ(model->swappingTiles, (std::vector<TilePtr>{from, to}));
    ASSERT_TRUE(runUntil([this] { return !swapping(); }));
    // The pointer stayed where the drag ended: the tile now there has the hover look, the one
    // that moved away from under it has not.
    EXPECT_EQ(at(2, 0), from);
    EXPECT_TRUE(from->hilighted());
    EXPECT_FALSE(to->hilighted());

    clickTile(0, 1);
    EXPECT_EQ(model->selectedTile, at(0, 1));
    clickTile(3, 0); // a turner turns
    EXPECT_TRUE(at(3, 0)->isRotating);
}

TEST_F(LevelViewTest, AClickTheControllerRefusesLeavesNoPressedLook)
{
    build(kBoard);
    startLevel();
    const auto a = centre(1, 0), b = centre(2, 0);
    drag(a.x(), a.y(), b.x(), b.y());
    ASSERT_TRUE(swapping());
    // While the swap runs the controller takes no click.
    clickTile(0, 1);
    EXPECT_FALSE(model->selectedTile);
    EXPECT_FALSE(at(0, 1)->selected());
}

// --- hover -------------------------------------------------------------------------------------

TEST_F(LevelViewTest, HoverSetsTheCursorAndTheHoverLook)
{
    build(kBoard);
    startLevel();
    struct Case {
        int x, y;
        QString cursor;
        bool hoverLook;
    };
    const Case cases[] = {{1, 0, "ArrowCursor", true}, {3, 0, "RotateCursor", true}, {1, 1, "StopCursor", false}};
    for (const Case& c : cases) {
        move(-100, 20);
        moveTo(c.x, c.y);
        EXPECT_EQ(ui().cursorRequest(), c.cursor) << c.x << "," << c.y;
        EXPECT_EQ(at(c.x, c.y)->hilighted(), c.hoverLook) << c.x << "," << c.y;
        EXPECT_FALSE(ui().isCursorWaiting());
        move(-100, 20);
        EXPECT_EQ(ui().cursorRequest(), "ArrowCursor");
        EXPECT_FALSE(at(c.x, c.y)->hilighted());
    }
}

TEST_F(LevelViewTest, HoverDuringASwapShowsTheWaitingForms)
{
    build(kBoard);
    startLevel();
    const auto a = centre(1, 0), b = centre(2, 0);
    drag(a.x(), a.y(), b.x(), b.y());
    ASSERT_TRUE(swapping());
    move(-100, 20);
    // Over a turner while another tile moves: the rotate cursor in its waiting form.
    moveTo(3, 0);
    EXPECT_EQ(ui().cursorRequest(), "RotateCursor");
    EXPECT_TRUE(ui().isCursorWaiting());
    EXPECT_TRUE(at(3, 0)->hilighted());

    // Over a tile that is moving: waiting, and no hover look.
    move(-100, 20);
    flumora::UIManager::getInstance().setCursorWaiting(false);
    const TilePtr moving = model->swappingTiles.front();
    const auto p = moving->localToGlobal(runtime::Point(moving->rect->width() / 2, moving->rect->height() / 2));
    move(p.x(), p.y());
    EXPECT_TRUE(ui().isCursorWaiting());
    EXPECT_FALSE(moving->hilighted());
}

TEST_F(LevelViewTest, PlayStartGivesTheTileUnderThePointerItsLook)
{
    build(kBoard);
    view->show(0);
    ASSERT_TRUE(runUntil([this] { return showCompletes > 0; }));
    moveTo(3, 0); // before the start: ignored
    EXPECT_FALSE(at(3, 0)->hilighted());
    controller->startLevel();
    EXPECT_TRUE(at(3, 0)->hilighted());
    EXPECT_EQ(ui().cursorRequest(), "RotateCursor");
}

TEST_F(LevelViewTest, TheHoverLookGoesWithThePointerWhileTheLastStepShows)
{
    // A step that waits for the turner's turn, then the last step, which takes no input.
    build(kBoard, {TutorialMsgDef("turn", {QPointF(3, 0)}, {QPointF(3, 0)}), TutorialMsgDef("done")});
    startLevel();
    moveTo(3, 0);
    ASSERT_TRUE(at(3, 0)->hilighted());
    clickTile(3, 0);
    ASSERT_TRUE(runUntil([this] { return model->tutorialMsgIndex == 2; }));
    // The pointer leaves the tile: its look goes, though the grid takes no input now ...
    move(-100, 20);
    EXPECT_FALSE(at(3, 0)->hilighted());
    // ... and it stays gone once play starts.
    click(-100, 20);
    controller->skipTutorial();
    ASSERT_TRUE(model->isStarted);
    EXPECT_FALSE(at(3, 0)->hilighted());
}

// --- tutorial display --------------------------------------------------------------------------

TEST_F(LevelViewTest, TutorialStepsComeAndGoWithTheControllerAndThePause)
{
    build(kBoard, {TutorialMsgDef("one", {QPointF(1, 0), QPointF(2, 1)}), TutorialMsgDef("two", {QPointF(3, 0)}),
                   TutorialMsgDef("three")});
    startLevel();
    ASSERT_TRUE(view->tutorial());
    EXPECT_EQ(view->tutorial()->bubbles().size(), 2u);

    controller->pause();
    EXPECT_FALSE(view->tutorial()->visible());
    controller->unpause();
    EXPECT_TRUE(view->tutorial()->visible());

    click(400, 300); // the tap catcher
    ASSERT_TRUE(view->tutorial());
    EXPECT_EQ(view->tutorial()->bubbles().size(), 1u);
    EXPECT_EQ(model->tutorialMsgIndex, 2u);

    controller->skipTutorial();
    EXPECT_EQ(view->tutorial(), nullptr);
    EXPECT_FALSE(model->hasActiveTutorial());
    EXPECT_TRUE(model->isStarted);
}

TEST_F(LevelViewTest, ShutdownStopsListeningAndRemovesTheTutorial)
{
    build(kBoard, {TutorialMsgDef("one", {QPointF(1, 0)}), TutorialMsgDef("two")});
    startLevel();
    const auto tutorial = view->tutorial();
    ASSERT_TRUE(tutorial);
    view->shutdown();
    EXPECT_EQ(view->tutorial(), nullptr);
    EXPECT_EQ(tutorial->parent(), nullptr);
    EXPECT_EQ(view->effectLayer(), nullptr);
    controller->pause();
    EXPECT_TRUE(view->grid()->visible()); // no longer hears the controller
}
