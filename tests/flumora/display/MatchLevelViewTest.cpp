/*
 * Builds match levels on a stage whose clock the test moves itself, shows them through the view
 * and checks tiles, goal preview, sound and controller state against what a player would meet. A
 * test builds a board first, then calls show, which makes the goal preview, and only after that
 * reads goal tiles. Input counts once the pop-in is over and the controller has started the level.
 * Times are milliseconds on the stage's clock, while show and hide deal in seconds.
 */
#include "flumora/display/MatchLevelView.h"
#include "support/MatchViewFixture.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/events/ScoreEvent.h"
#include "runtime/Filters.h"
#include "runtime/MouseEvent.h"
#include "runtime/Random.h"
#include "vozevozeruvu/utils/SoundManager.h"

using namespace matchview_test;
using namespace playview_test;
using flumora::MatchLevelGenerator;
using flumora::MatchLevelPreview;
using flumora::TilePtr;

namespace {

// The first generated level of each grid size.
int firstLevelOf(int n)
{
    switch (n) {
    case 3: return 0;
    case 4: return 5;
    case 5: return 15;
    case 6: return 30;
    // Size 7 lands here, and so does any size without a case. The layout test would notice a wrong
    // one, because it compares the model's row count with the size it asked for.
    default: return 50;
    }
}

// Source, two movers; a mover, a turner, a mover; a fixed pipe, a mover, the drain.
const Grid kBoard{{source(), mover("Elbow", 0), mover("Straight", 1)},
                  {mover("Cross", 0), turner("Elbow", 0), mover("Elbow", 2)},
                  {fixed("Straight", 1), mover("Straight", 0), drain()}};

} // namespace

class MatchLevelViewTest : public MatchViewFixture {
protected:
    void SetUp() override
    {
        MatchViewFixture::SetUp();
        // The seed is set before a test body builds its level, so whatever is then drawn from
        // runtime::Random repeats from run to run.
        runtime::Random::seed(7);
    }
};

// --- layout ------------------------------------------------------------------------------------

TEST_F(MatchLevelViewTest, PlayerGridAndGoalAreFittedToTheirRectangles)
{
    struct Case {
        int n;
        double side, gridX, gridY;
        double goalSide, goalX, goalY; // 0: not checked
    };
    // The numbers hang together: sides are whole pixels and each grid is centred on the same
    // point. For the player, 3 × 128 = 384 gives 323 + 192 = 515, and 7 × 72 = 504 gives 263 + 252
    // = 515; vertically the centre is 292.5. The goal is centred on (130, 192): 31 + 3 × 66 / 2 =
    // 130 and 30 + 5 × 40 / 2 = 130. A changed side therefore needs a changed origin.
    const Case cases[] = {
        {3, 128, 323, 100.5, 66, 31, 93}, {4, 127, 261, 38.5, 0, 0, 0}, {5, 102, 260, 37.5, 40, 30, 92},
        {6, 85, 260, 37.5, 0, 0, 0},      {7, 72, 263, 40.5, 28, 32, 94},
    };
    for (const Case& c : cases) {
        build(MatchLevelGenerator::generateLevel(firstLevelOf(c.n)));
        ASSERT_EQ(model->rows, static_cast<unsigned>(c.n));
        EXPECT_EQ(view->grid()->x(), c.gridX) << c.n;
        EXPECT_EQ(view->grid()->y(), c.gridY) << c.n;
        // The bottom right tile stands for the whole grid: its rectangle is local and starts at 0,
        // while its position is in grid coordinates, for example 128 × 2 = 256 on a 3 × 3 board.
        const TilePtr last = at(c.n - 1, c.n - 1);
        EXPECT_EQ(*last->rect, runtime::Rect(0, 0, c.side, c.side)) << c.n;
        EXPECT_EQ(last->x(), c.side * (c.n - 1));

        view->show(1.5);
        const auto& preview = view->preview();
        ASSERT_TRUE(preview);
        // Above the player's grid.
        EXPECT_EQ(view->getChildAt(0), view->grid());
        // Later children are drawn over earlier ones, so being last puts the preview on top.
        EXPECT_EQ(view->getChildAt(view->numChildren() - 1), preview);
        ASSERT_EQ(preview->grid()->numChildren(), c.n * c.n);
        // Sizes 4 and 6 carry a goal side of 0, so for them only the preview's presence, its place
        // among the children and its tile count are checked.
        if (c.goalSide > 0) {
            EXPECT_EQ(preview->grid()->x(), c.goalX) << c.n;
            EXPECT_EQ(preview->grid()->y(), c.goalY) << c.n;
            EXPECT_EQ(preview->grid()->scaleX(), 1);
            const TilePtr goalLast = goalAt(c.n - 1, c.n - 1);
            EXPECT_EQ(*goalLast->rect, runtime::Rect(0, 0, c.goalSide, c.goalSide)) << c.n;
            EXPECT_EQ(goalLast->x(), c.goalSide * (c.n - 1));
            EXPECT_EQ(goalLast->y(), c.goalSide * (c.n - 1));
        }
    }
}

TEST_F(MatchLevelViewTest, PreviewIsTitledAndItsTilesTakeNoInput)
{
    build(kBoard);
    view->show(1.5);
    const auto& preview = view->preview();
    EXPECT_EQ(preview->title()->text(), "MATCH THIS:");
    EXPECT_EQ(preview->title()->x(), 39);
    EXPECT_EQ(preview->title()->y(), 57);
    // The outline belongs to the preview, so a filter here as well would outline the title twice.
    EXPECT_TRUE(preview->title()->filters().empty());
    // The preview as a whole wears the dark outline; its tiles hear nothing and no controller
    // knows them.
    ASSERT_EQ(preview->filters().size(), 1u);
    // The cast gives null for any other kind of filter, and the assertion after it ends the test
    // before the pointer is used.
    const auto outline = std::dynamic_pointer_cast<runtime::GlowFilter>(preview->filters()[0]);
    ASSERT_TRUE(outline);
    EXPECT_EQ(outline->color, 0x000040u);
    EXPECT_EQ(outline->blurX, 8);
    for (const TilePtr& tile : controller->getGoalModel()->allTiles()) {
        EXPECT_FALSE(tile->hasEventListener(runtime::MouseEvent::CLICK));
        EXPECT_FALSE(tile->hasEventListener(runtime::MouseEvent::MOUSE_DOWN));
    }
    EXPECT_FALSE(preview->grid()->mouseEnabled());
}

TEST_F(MatchLevelViewTest, MirrorModeFlipsTheGoalInPlace)
{
    build(MatchLevelGenerator::generateLevel(0));
    view->show(1.5, false);
    // Bounds are measured in the view's space, where position and scale both count, and kept by
    // value because the second show replaces this preview and its tiles.
    const runtime::Rect plain = view->preview()->grid()->getBounds(view.get());
    const double plainLeft = goalAt(0, 1)->getBounds(view.get()).x();

    view->show(1.5, true);
    const auto& preview = view->preview();
    ASSERT_TRUE(preview->mirrorMode());
    EXPECT_EQ(preview->title()->text(), "MIRROR THIS:");
    EXPECT_EQ(preview->grid()->scaleX(), -1);
    // A scale of -1 draws the grid leftwards from its origin, so the origin has to move to the
    // right edge: 31 + 198 = 229. Column 0 then covers 163 to 229 and column 2 covers 31 to 97,
    // which keeps the whole within the plain grid's bounds.
    EXPECT_EQ(preview->grid()->x(), 31 + 3 * 66);
    EXPECT_EQ(view->numChildren(), 2) << "the old preview gives way";
    // Same place on screen, columns swapped: the leftmost column is drawn rightmost.
    const runtime::Rect mirrored = preview->grid()->getBounds(view.get());
    EXPECT_NEAR(mirrored.x(), plain.x(), 1e-9);
    EXPECT_NEAR(mirrored.width(), plain.width(), 1e-9);
    const runtime::Rect left = goalAt(0, 1)->getBounds(view.get());
    const runtime::Rect right = goalAt(2, 1)->getBounds(view.get());
    EXPECT_NEAR(left.x(), 31 + 2 * 66, 1e-9);
    EXPECT_NEAR(right.x(), 31, 1e-9);
    EXPECT_NEAR(plainLeft, 31, 1e-9);
}

TEST_F(MatchLevelViewTest, ColourBlindModeReachesTheGoalTiles)
{
    build(kBoard);
    view->setColorBlindMode(true); // before show: only the player's tiles
    view->show(1.5);
    const TilePtr goalMover = goalAt(1, 0);
    // Counts the text fields that are direct children of a tile; fields nested deeper are not
    // seen.
    const auto letters = [](const TilePtr& t) {
        int n = 0;
        for (int i = 0; i < t->numChildren(); ++i)
            n += std::dynamic_pointer_cast<runtime::TextField>(t->getChildAt(i)) ? 1 : 0;
        return n;
    };
    // The goal tiles made by show do not take over a mode that was set earlier, so a caller has to
    // set it again after show.
    EXPECT_EQ(letters(goalMover), 0);
    EXPECT_GT(letters(at(1, 0)), 0);
    // The value is the same as before, yet the call must still do its work: returning early on an
    // unchanged mode would leave the goal tiles without letters.
    view->setColorBlindMode(true);
    EXPECT_GT(letters(goalMover), 0);
    view->setColorBlindMode(false);
    EXPECT_EQ(letters(goalMover), 0);
    EXPECT_EQ(letters(at(1, 0)), 0);
}

// --- timing ------------------------------------------------------------------------------------

TEST_F(MatchLevelViewTest, PreviewFadesInFromOneSecondAndTilesPopFromOneAndAHalf)
{
    build(MatchLevelGenerator::generateLevel(0));
    auto& sound = vozevozeruvu::SoundManager::getInstance();
    const double t0 = stage().now();
    view->show(1.5);
    const auto& preview = view->preview();
    // The first tile in pop-in order is the top left one; the last (3 × 3, serpentine) is (2, 2).
    const TilePtr first = at(0, 0);
    // The sound manager is shared by the whole process and its count keeps running, so pops are
    // counted from this reading and not from zero.
    const std::uint64_t soundsAtShow = sound.soundsStarted();

    runTo(t0 + 950);
    EXPECT_NEAR(preview->alpha(), 0, 1e-9);
    runTo(t0 + 1440);
    EXPECT_GT(preview->alpha(), 0.5);
    EXPECT_LT(preview->alpha(), 0.9);
    EXPECT_EQ(first->scaleX(), 0.1) << "the first tile waits for 1.5 s";
    EXPECT_EQ(sound.soundsStarted(), soundsAtShow) << "no pop before the first tile";
    // The checks stand on either side of an expected moment with room for a frame: 1440 and 1540
    // around the first pop at 1.5 s, 2840 and 2940 around the end at 2.9 s. The last start follows
    // from eight gaps of 0.1 s, 1.5 + 0.8 = 2.3, and each pop takes 0.6 s.
    runTo(t0 + 1540);
    EXPECT_GT(first->scaleX(), 0.1);
    EXPECT_EQ(sound.soundsStarted(), soundsAtShow + 1);
    EXPECT_EQ(sound.lastSound(), &flumora::AssetLibrary::PopTwoSound);
    runTo(t0 + 2020);
    EXPECT_EQ(preview->alpha(), 1);

    // Nine tiles: the last starts at 2.3 s and stands at 2.9 s, one pop each.
    runTo(t0 + 2840);
    EXPECT_EQ(showCompletes, 0);
    runTo(t0 + 2940);
    EXPECT_EQ(showCompletes, 1);
    EXPECT_EQ(sound.soundsStarted(), soundsAtShow + 9);
    EXPECT_EQ(at(2, 2)->scaleX(), 1);
}

TEST_F(MatchLevelViewTest, HideFadesThePreviewAndLetsTheTilesFall)
{
    build(MatchLevelGenerator::generateLevel(0));
    startLevel();
    runTo(stage().now() + 200);
    // The fade-out below is judged from full opacity, so the test stops here if the preview has
    // not finished fading in.
    ASSERT_EQ(view->preview()->alpha(), 1);

    const double t0 = stage().now();
    // Nine tiles 0.15 s apart, the last falling for 0.8 s from 1.2 s.
    EXPECT_DOUBLE_EQ(view->hide(), 2.0);
    runTo(t0 + 500);
    EXPECT_GT(view->preview()->alpha(), 0);
    EXPECT_LT(view->preview()->alpha(), 0.5);
    EXPECT_GT(at(0, 0)->y(), 128 * 0) << "the first tile is on its way";
    runTo(t0 + 1020);
    EXPECT_EQ(view->preview()->alpha(), 0);
    runTo(t0 + 2340);
    EXPECT_EQ(hideCompletes, 0);
    EXPECT_NEAR(at(2, 2)->y(), 800, 1e-9);
    runTo(t0 + 2440);
    EXPECT_EQ(hideCompletes, 1);
    EXPECT_EQ(view->grid()->numChildren(), 0);
}

// --- input -------------------------------------------------------------------------------------

TEST_F(MatchLevelViewTest, InputWaitsForPlayToStart)
{
    build(kBoard);
    view->show(1.5);
    // Two seconds falls in the middle of the pop-in, which ends at about 2.9 s for nine tiles.
    runTo(stage().now() + 2000);
    clickTile(1, 0);
    pressTile(2, 0);
    EXPECT_FALSE(model->selectedTile);
    EXPECT_FALSE(at(2, 0)->selected());
    EXPECT_EQ(view->downTile(), nullptr);
    EXPECT_FALSE(view->acceptsInput());

    ASSERT_TRUE(runUntil([this] { return showCompletes > 0; }));
    EXPECT_FALSE(view->acceptsInput()) << "popped in, but not started";
    controller->startLevel();
    EXPECT_TRUE(view->acceptsInput());
    // This is the same click that was ignored above, which shows that the earlier one was refused
    // for its timing and not because it missed the tile.
    clickTile(1, 0);
    EXPECT_EQ(model->selectedTile, at(1, 0));
    EXPECT_TRUE(at(1, 0)->selected());
}

TEST_F(MatchLevelViewTest, ClicksAndDragsGoToTheMatchController)
{
    build(kBoard);
    startLevel();
    int moves = 0;
    controller->addEventListener(flumora::ScoreEvent::MAKE_MOVE, [&](runtime::Event&) { ++moves; });

    // A click on a tile that turns turns it.
    const TilePtr turner = at(1, 1);
    clickTile(1, 1);
    EXPECT_TRUE(turner->isRotating);
    // The move is reported when the turn has finished, not at the click, so the clock has to run
    // before the count and the new direction can be checked.
    ASSERT_TRUE(runUntil([&] { return moves == 1; }));
    EXPECT_EQ(turner->direction, 1u);

    // A drag between two movable neighbours swaps them; neither keeps its pressed look.
    const TilePtr a = at(1, 0);
    const TilePtr b = at(2, 0);
    pressTile(1, 0);
    EXPECT_EQ(view->downTile(), a);
    EXPECT_TRUE(a->selected());
    releaseTile(2, 0);
    // The grid positions change at once on release, while the move is counted only after the clock
    // has run on.
    EXPECT_EQ(a->gridPosition, QPoint(2, 0));
    EXPECT_EQ(b->gridPosition, QPoint(1, 0));
    EXPECT_FALSE(a->selected());
    EXPECT_FALSE(b->selected());
    EXPECT_EQ(view->downTile(), nullptr);
    ASSERT_TRUE(runUntil([&] { return moves == 2; }));

    // A press and release on one tile is a click: it selects; a second click deselects.
    clickTile(2, 0);
    EXPECT_EQ(model->selectedTile, a);
    EXPECT_TRUE(a->selected());
    clickTile(2, 0);
    EXPECT_FALSE(model->selectedTile);
    EXPECT_FALSE(a->selected()) << "the pressed look goes with the selection";
}

TEST_F(MatchLevelViewTest, APressedTileIsRememberedAfterAReleaseAwayFromTheGrid)
{
    build(kBoard);
    startLevel();
    const TilePtr pressed = at(2, 1);
    pressTile(2, 1);
    release(-100, 580); // off the grid
    EXPECT_FALSE(pressed->selected());
    // A release on a tile clears the remembered one, as the drag above shows. Off the grid only
    // the pressed look goes.
    EXPECT_EQ(view->downTile(), pressed);

    // A drag that begins on the turner (not a press the grid takes) and ends on a movable
    // neighbour of the remembered tile swaps the two.
    const TilePtr target = at(2, 0);
    const auto from = centre(at(1, 1));
    const auto to = centre(target);
    press(from.x(), from.y());
    release(to.x(), to.y());
    EXPECT_EQ(pressed->gridPosition, QPoint(2, 0));
    EXPECT_EQ(target->gridPosition, QPoint(2, 1));
}

TEST_F(MatchLevelViewTest, HoverSetsTheCursorAndTheHoverLook)
{
    build(kBoard);
    startLevel();
    struct Case {
        int x, y;
        const char* cursor;
        bool look;
    };
    // The cells are a mover, the turner and a fixed pipe. The arrow is also the resting cursor, so
    // for the mover it is the hover look that proves the hover arrived.
    const Case cases[] = {{1, 0, "ArrowCursor", true}, {1, 1, "RotateCursor", true}, {0, 2, "StopCursor", false}};
    for (const Case& c : cases) {
        moveTo(c.x, c.y);
        EXPECT_EQ(ui().cursorRequest(), c.cursor) << c.x << "," << c.y;
        EXPECT_EQ(at(c.x, c.y)->hilighted(), c.look) << c.x << "," << c.y;
        move(-100, 580);
        EXPECT_FALSE(at(c.x, c.y)->hilighted());
        EXPECT_EQ(ui().cursorRequest(), "ArrowCursor");
    }
}

// --- pause -------------------------------------------------------------------------------------

TEST_F(MatchLevelViewTest, PauseHidesTheGridAndThePreviewAndResumeShowsBoth)
{
    build(kBoard);
    view->show(1.5);
    // At 300 ms the preview has not begun to fade in and the level is not started, so pausing has
    // to work on a view that is still being shown.
    advance(300); // before play has started
    controller->pause();
    // The time lets the hiding finish; resuming, by contrast, is checked without moving the clock
    // and so must show both at once.
    advance(600);
    EXPECT_FALSE(view->grid()->visible());
    EXPECT_FALSE(view->preview()->visible());
    controller->unpause();
    EXPECT_TRUE(view->grid()->visible());
    EXPECT_EQ(view->grid()->alpha(), 1);
    EXPECT_TRUE(view->preview()->visible());

    // A view that has been shut down no longer follows the controller.
    view->shutdown();
    controller->pause();
    // Waits as long as the first pause needed, so a view that still listened would be hidden by
    // now.
    advance(600);
    EXPECT_TRUE(view->grid()->visible());
    EXPECT_TRUE(view->preview()->visible());
}

TEST_F(MatchLevelViewTest, APreviewMadeBehindThePauseMenuWaitsForTheResume)
{
    build(kBoard);
    // The pause comes before the preview exists and no second one follows, so show itself has to
    // take the paused state into account.
    controller->pause();
    view->show(1.5);
    EXPECT_FALSE(view->preview()->visible());
    controller->unpause();
    EXPECT_TRUE(view->preview()->visible());
}

TEST_F(MatchLevelViewTest, TheGoalsSignsReadTheRightWayAndKeepBelowTheTitle)
{
    // The source on the top row: its sign would reach up into the title.
    for (const bool mirror : {false, true}) {
        SCOPED_TRACE(mirror ? "mirrored" : "plain");
        build(kBoard);
        view->show(1.5, mirror);
        const auto& preview = view->preview();
        const runtime::Rect title = preview->title()->getBounds(view.get());
        // The source at (0, 0) and the drain at (2, 2) are the goal tiles with a sign. In the
        // mirrored pass the grid's scale of -1 carries down to the sign, which needs a flip of its
        // own to bring the combined horizontal scale, m11, back above zero.
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{2, 2}}) {
            const TilePtr tile = goalAt(x, y);
            ASSERT_TRUE(tile->attachment());
            EXPECT_FALSE(tile->attachment()->getBounds(view.get()).intersects(title));
            EXPECT_FALSE(title.contains(centre(tile)));
            // Its word is drawn left to right, whichever way the grid is drawn.
            EXPECT_GT(tile->attachment()->concatenatedMatrix().m11(), 0);
        }
    }
}
