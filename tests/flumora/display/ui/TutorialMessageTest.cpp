/*
 * Places tutorial bubbles over the tiles of a play view and checks where they stand, what they
 * cover and which taps go on to the next step. A message with no tiles to swap, drag or select
 * waits only for a tap, so it lays a catcher over the screen and reports "continue"; otherwise
 * taps pass through to the game. Bubbles are placed when the message is constructed, from the
 * tiles' positions at that moment, so the grid has to be in its final state first.
 */
#include "flumora/display/ui/TutorialMessage.h"
#include "support/PlayViewFixture.h"
#include "runtime/BitmapData.h"

using namespace playview_test;
using flumora::TilePtr;
using flumora::TutorialMessage;

class TutorialMessageTest : public PlayViewFixture {
protected:
    void SetUp() override
    {
        PlayViewFixture::SetUp();
        // Three rows of six columns. at() takes the column first and then the row, while a Grid is
        // indexed by row first.
        build(plainGrid(3, 6));
    }
    // Swaps the play view for one with another grid. The old view has to leave the layer before
    // build puts a new one in its place. Tiles fetched earlier belong to the old grid, so call
    // at() again afterwards.
    void rebuild(const Grid& grid)
    {
        view->shutdown();
        controller->shutdown();
        gameLayer->removeChild(view.get());
        build(grid);
    }
    // The bubble's box (grown in) in the play view's coordinates, and the tip of its pointer.
    static runtime::Rect box(const flumora::TutorialBubble& bubble)
    {
        // boxRect is relative to the bubble's own position, hence the shift. It is used instead of
        // the drawn bounds because those are still small while the bubble grows in.
        return bubble.boxRect().translated(bubble.x(), bubble.y());
    }
    static runtime::Point tip(const flumora::TutorialBubble& bubble)
    {
        return bubble.tipFor(bubble.pointing()) + runtime::Point(bubble.x(), bubble.y());
    }
    // A tile's absolute position is its centre. With a centre of (100, 100) and a width of 50, the
    // cell is the square from (75, 75) to (125, 125).
    static runtime::Rect cellOf(const flumora::Tile& tile)
    {
        const auto c = tile.getAbsolutePosition();
        const double half = tile.rect->width() / 2;
        return runtime::Rect(c.x() - half, c.y() - half, 2 * half, 2 * half);
    }
    static runtime::Rect signOf(const flumora::Tile& tile)
    {
        // signRect counts from the cell's top left corner, so the shift is the centre less half a
        // cell.
        const auto c = tile.getAbsolutePosition();
        const double half = tile.rect->width() / 2;
        return tile.signRect().translated(c.x() - half, c.y() - half);
    }
    // Adds a message to the view and collects the actions it reports. With swap, drag and select
    // left empty the step waits for a tap; filling one of them makes it wait for that move.
    std::shared_ptr<TutorialMessage> make(std::vector<TilePtr> tiles, std::vector<TilePtr> swap = {},
                                          std::vector<TilePtr> drag = {}, TilePtr select = nullptr,
                                          const QString& text = "Now click here")
    {
        auto m = std::make_shared<TutorialMessage>(text, tiles, swap, drag, select);
        view->addChild(m);
        m->addEventListener(flumora::UIEvent::BUTTON_SELECT, [this](runtime::Event& e) {
            actions.append(static_cast<flumora::UIEvent&>(e).action);
        });
        return m;
    }
    QStringList actions;
};

TEST_F(TutorialMessageTest, OneBubbleOverEachTileBelowItsCentre)
{
    const auto m = make({at(4, 0), at(2, 1)});
    ASSERT_EQ(m->bubbles().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto tile = i == 0 ? at(4, 0) : at(2, 1);
        const auto centre = tile->getAbsolutePosition();
        EXPECT_EQ(m->bubbles()[i]->x(), centre.x());
        EXPECT_EQ(m->bubbles()[i]->y(), centre.y() + 25);
        // The text passed in says "click", and the bubble shows "touch" in its place.
        EXPECT_EQ(m->bubbles()[i]->text(), "Now touch here");
        EXPECT_TRUE(m->bubbles()[i]->isTap());
    }
}

TEST_F(TutorialMessageTest, AStepWaitingForNothingHasACatcherOverTheDesignArea)
{
    const auto m = make({});
    EXPECT_TRUE(m->bubbles().empty());
    ASSERT_TRUE(m->blocker());
    // The catcher is the lowest child, so bubbles in the same message lie above it.
    EXPECT_EQ(m->getChildAt(0), m->blocker());
    EXPECT_EQ(m->blocker()->getBounds(view.get()), runtime::Rect(0, 0, 800, 600));
    EXPECT_EQ(ui().cursorRequest(), "ArrowCursor");
    // It draws nothing: even a faint tint would show its edges as seams over a light backdrop.
    runtime::BitmapData drawn(800, 600, true, 0);
    drawn.draw(*m);
    // The top eight bits are the alpha. The bitmap starts fully transparent, so a value above 0
    // would mean that the catcher had painted something.
    EXPECT_EQ(drawn.getPixel32(400, 300) >> 24, 0u);

    // Taps outside 0..800 reach what lies below; inside they are one tap on the display.
    click(-100, 300);
    click(850, 300);
    EXPECT_TRUE(actions.isEmpty());
    click(400, 300);
    EXPECT_EQ(actions, QStringList{"continue"});
}

TEST_F(TutorialMessageTest, ATapOnABubbleOfATapStepGoesOnToo)
{
    const auto m = make({at(0, 0)});
    const auto bubble = m->bubbles().front();
    // hitTest expects stage coordinates, so the bubble's inner origin is converted first. The hit
    // is the message and not the bubble, so a tap here counts as a tap on the step.
    const auto p = bubble->inner()->localToGlobal(runtime::Point(0, 0));
    EXPECT_EQ(stage().hitTest(p), m.get());
}

TEST_F(TutorialMessageTest, AStepThatWaitsForAMoveLetsTapsThrough)
{
    const auto m = make({at(1, 0)}, {at(1, 0), at(2, 0)});
    EXPECT_FALSE(m->blocker());
    EXPECT_FALSE(m->bubbles().front()->isTap());
    EXPECT_FALSE(m->bubbles().front()->textField()->text().contains("continue"));
    const auto bubble = m->bubbles().front();
    const auto p = bubble->inner()->localToGlobal(runtime::Point(0, 0));
    const auto* hit = stage().hitTest(p);
    EXPECT_NE(hit, m.get());
    // The same point reported "continue" in a step that waits for nothing. Here the player has to
    // make the swap.
    click(400, 300);
    EXPECT_TRUE(actions.isEmpty());

    // A drag alone or a selection alone is enough to make a step wait, just as a swap is.
    for (const auto& other : {make({}, {}, {at(0, 0)}), make({}, {}, {}, at(0, 0))})
        EXPECT_FALSE(other->waitsForNothing());
}

TEST_F(TutorialMessageTest, ShutdownTakesEverythingOut)
{
    const auto m = make({at(0, 0), at(1, 0)});
    // Held so that the bubble can be checked after the message has dropped it: shutdown empties
    // the bubbles as well as the message.
    const auto first = m->bubbles().front();
    m->shutdown();
    EXPECT_EQ(m->numChildren(), 0);
    EXPECT_EQ(first->numChildren(), 0);
    click(400, 300);
    EXPECT_TRUE(actions.isEmpty());
}

TEST_F(TutorialMessageTest, ABubbleWithNoRoomAboveItsTileHangsBelowIt)
{
    rebuild(plainGrid(8, 8));
    // A long text makes a tall box, which does not fit above a tile in row 0 but does above one in
    // row 4.
    const QString text = "Path done early? Touch FASTFORWARD at the bottom left to rush the flow home.";
    struct Case {
        int row;
        bool up;
    };
    for (const Case c : {Case{0, true}, Case{4, false}}) {
        SCOPED_TRACE(c.row);
        const TilePtr tile = at(5, c.row);
        auto m = std::make_shared<TutorialMessage>(text, std::vector<TilePtr>{tile}, std::vector<TilePtr>{},
                                                   std::vector<TilePtr>{}, nullptr);
        view->addChild(m);
        const auto bubble = m->bubbles().front();
        const auto centre = tile->getAbsolutePosition();
        EXPECT_EQ(bubble->pointsUp(), c.up);
        EXPECT_EQ(bubble->x(), centre.x());
        // Whole on the screen, the text inside the box (measured unscaled: the bubble grows in).
        EXPECT_GE(bubble->y() + bubble->boxTop(), 0);
        EXPECT_LE(bubble->y() + bubble->boxBottom(), 600);
        const auto& field = bubble->textField();
        // The field's y is relative to inner, so inner's own y is added to compare it with the box
        // edges.
        const double textTop = bubble->inner()->y() + field->y();
        EXPECT_GE(textTop, bubble->boxTop());
        EXPECT_LE(textTop + field->textHeight(), bubble->boxBottom());
        if (c.up) {
            // The pointer reaches up from the box to the tile's centre.
            EXPECT_NEAR(bubble->inner()->y() + bubble->picture()->y(), 0, 0.5);
            // The picture's top lies at about 0, which is the tile's centre, and the box starts
            // more than a fifth of the bubble's width lower. A bubble 200 wide has over 40 px of
            // pointer above its box.
            EXPECT_LT(bubble->inner()->y() + bubble->picture()->y(), bubble->boxTop() - bubble->bubbleWidth() / 5);
            EXPECT_NEAR(bubble->y(), centre.y(), 1e-9);
            EXPECT_EQ(bubble->inner()->getChildAt(0), bubble->picture()); // under the text
        } else {
            EXPECT_EQ(bubble->y(), centre.y() + TutorialMessage::BUBBLE_DROP); // where it always was
        }
        m->shutdown();
        view->removeChild(m.get());
    }
}

// Where the usual place would hide a sign, the source, the drain, another tile the step names or
// the path lit by the last move, the bubble moves the least that keeps them in sight: it slides
// along its tile, hangs below it or stands beside it, its pointer's tip always inside the tile.
TEST_F(TutorialMessageTest, ABubbleMovesTheLeastThatKeepsWhatMattersInSight)
{
    using Pointing = flumora::TutorialBubble::Pointing;
    // Points are column and row. The bubble's tile may also be the source or the drain, as in the
    // first and third cases. `lit` is a tile whose pipe is lit before the message is made, and
    // `sideways` tells whether the bubble must end up beside its tile.
    struct Case {
        const char* what;
        QPoint source, drain, bubble;
        std::vector<QPoint> drags;
        std::optional<QPoint> lit;
        bool sideways;
    };
    const Case cases[] = {
        {"a drain on the bottom row: the bubble rises clear of its goal sign", {0, 0}, {2, 2}, {2, 2}, {}, {}, false},
        {"a drag onto the tile above: the bubble slides down its own tile", {2, 0}, {2, 2}, {0, 2}, {{0, 2}, {0, 1}}, {},
         false},
        {"the drain right above the source on the bottom row: beside it", {1, 2}, {1, 1}, {1, 2}, {}, {}, true},
        {"the pipe above lit by the last move", {0, 0}, {2, 0}, {1, 2}, {}, QPoint(1, 1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Grid grid = plainGrid(3, 3);
        // The two corners are fixed first so that the source and the drain can replace them. In
        // the first case they take both corners, while in the third both corners stay fixed.
        grid[0][0] = grid[2][2] = fixed();
        grid[c.source.y()][c.source.x()] = source();
        grid[c.drain.y()][c.drain.x()] = drain();
        rebuild(grid);
        // Comes after rebuild, because at() has to return a tile of the new grid, and before the
        // message is made, because the lit path affects where the bubble goes.
        if (c.lit)
            at(c.lit->x(), c.lit->y())->hilightPath(flumora::Side::RIGHT, 1, true);
        std::vector<TilePtr> drags;
        for (const QPoint& d : c.drags)
            drags.push_back(at(d.x(), d.y()));
        const TilePtr tile = at(c.bubble.x(), c.bubble.y());
        const auto m = make({tile}, {}, drags, nullptr, "Drag this pipe up onto its neighbour to swap them, then go on.");
        ASSERT_EQ(m->bubbles().size(), 1u);
        const auto& bubble = *m->bubbles().front();

        const runtime::Rect b = box(bubble);
        EXPECT_TRUE(flumora::AppContext::screenRect().contains(b));
        EXPECT_TRUE(cellOf(*tile).contains(tip(bubble)));
        // Lists the tiles that must stay visible: the source, the drain, the dragged tiles and the
        // lit one. The bubble's own tile is among them when it has one of these roles.
        std::vector<TilePtr> inSight{at(c.source.x(), c.source.y()), at(c.drain.x(), c.drain.y())};
        inSight.insert(inSight.end(), drags.begin(), drags.end());
        if (c.lit)
            inSight.push_back(at(c.lit->x(), c.lit->y()));
        for (const TilePtr& t : inSight) {
            // Covering part of a tile is allowed as long as its centre stays free. A sign has the
            // stricter rule: the box may not touch it at all.
            EXPECT_FALSE(b.contains(t->getAbsolutePosition())) << t->gridPosition.x() << "," << t->gridPosition.y();
            if (t->attachment()) {
                EXPECT_FALSE(b.intersects(signOf(*t))) << "the sign of " << t->type.toStdString();
            }
        }
        EXPECT_EQ(bubble.pointing() == Pointing::Left || bubble.pointing() == Pointing::Right, c.sideways);
        if (!c.sideways) {
            // A bubble still above or below its tile must have left the usual height, or the case
            // would not show that it gave way.
            EXPECT_NE(bubble.y(), tile->getAbsolutePosition().y() + TutorialMessage::BUBBLE_DROP) << "it moved";
        }
        m->shutdown();
        view->removeChild(m.get());
    }

    // Areas the caller keeps clear (the HUD's buttons) are left in sight too, where the bubble can.
    rebuild(plainGrid(3, 6));
    const TilePtr tile = at(3, 1);
    const auto usual = make({tile});
    // An undisturbed message shows where the bubble usually stands. That same box is then given as
    // the area to keep clear, so the second bubble has to go elsewhere.
    const runtime::Rect usualBox = box(*usual->bubbles().front());
    auto m = std::make_shared<TutorialMessage>("Now click here", std::vector<TilePtr>{tile}, std::vector<TilePtr>{},
                                               std::vector<TilePtr>{}, nullptr, std::vector<runtime::Rect>{usualBox});
    // The second message was never added to the view, and its bubble already has its final place.
    EXPECT_FALSE(box(*m->bubbles().front()).intersects(usualBox));
}
