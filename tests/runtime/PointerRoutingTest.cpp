// The stage routes the pointer to the top-most object hit: over/out/roll, press, release, click,
// hit-test rules, focus.
#include "runtime/FocusEvent.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/MouseEvent.h"
#include "runtime/Sprite.h"
#include "runtime/TextField.h"
#include "support/StageFixture.h"
#include <QStringList>

using namespace runtime;

namespace {

// The fill starts at the sprite's own origin and the position is set apart from it. Inside an
// unmoved parent, a point's local coordinates are therefore its stage coordinates less x and y.
// The name is what the logs print.
SpritePtr box(const QString& name, double x, double y, double w, double h)
{
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    s->graphics().beginFill(0x336699);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->setPosition(x, y);
    return s;
}

// The cast to Stage is tried before the name is read, so the stage logs as "stage" whatever it is
// called. A null pointer, or a dispatcher that is no display object, logs as "?".
QString nameOf(EventDispatcher* d)
{
    auto* o = dynamic_cast<DisplayObject*>(d);
    return !o ? "?" : dynamic_cast<Stage*>(o) ? "stage" : o->name();
}

// All recorded listeners of a test append to one log, so a comparison checks the order across
// objects as well as what each of them heard.
class PointerRoutingTest : public testsupport::StageFixture {
protected:
    // Logs "<listener>:<type>:<target>".
    void record(const SpritePtr& s, std::initializer_list<QString> types, bool capture = false)
    {
        // One listener is added for each type. With capture set, its entries carry a ^ after the
        // listener's name, as in "T^:mouseOver:L".
        for (const QString& t : types)
            s->addEventListener(t, [this, capture](Event& e) {
                log << nameOf(e.currentTarget()) + (capture ? "^" : "") + ":" + e.type() + ":" + nameOf(e.target());
            }, capture);
    }
    // Empties the log as it hands it over, so an expectation covers only what happened since the
    // last take().
    QStringList take()
    {
        QStringList out = log;
        log.clear();
        return out;
    }
    QStringList log;
};

TEST_F(PointerRoutingTest, OverOutAndRollFollowThePointer)
{
    auto p = box("P", 0, 0, 100, 100);
    auto c = box("C", 50, 50, 20, 20);
    auto q = box("Q", 200, 0, 50, 50);
    stage().addChild(p);
    p->addChild(c);
    stage().addChild(q);
    const std::initializer_list<QString> kinds = {MouseEvent::MOUSE_OVER, MouseEvent::MOUSE_OUT, MouseEvent::ROLL_OVER,
                                                  MouseEvent::ROLL_OUT};
    record(p, kinds);
    record(c, kinds);
    record(q, kinds);

    // The steps share one stage and run in order, so what a step expects depends on where the one
    // before left the pointer.
    struct Step {
        double x, y;
        QStringList expected;
    } steps[] = {
        {10, 10, {"P:rollOver:P", "P:mouseOver:P"}},
        {20, 10, {}},
        {55, 55, {"P:mouseOut:P", "C:rollOver:C", "C:mouseOver:C", "P:mouseOver:C"}},
        {210, 10, {"C:mouseOut:C", "P:mouseOut:C", "C:rollOut:C", "P:rollOut:P", "Q:rollOver:Q", "Q:mouseOver:Q"}},
        {500, 500, {"Q:mouseOut:Q", "Q:rollOut:Q"}},
    };
    // At (55, 55) the pointer goes from P to its child C. P hears its own mouseOut but no rollOut,
    // as C lies inside P, and then hears C's mouseOver bubbling up. At (210, 10) both are left:
    // mouseOut bubbles from C to P, while rollOut is sent to each as its own target, the child
    // first.
    for (const Step& s : steps) {
        move(s.x, s.y);
        EXPECT_EQ(take(), s.expected) << "moving to " << s.x << ", " << s.y;
    }
}

TEST_F(PointerRoutingTest, AStillPointerNoticesWhatMovesUnderIt)
{
    auto a = box("A", 0, 0, 50, 50);
    auto b = box("B", 100, 0, 50, 50);
    stage().addChild(a);
    stage().addChild(b);
    const std::initializer_list<QString> kinds = {MouseEvent::ROLL_OVER, MouseEvent::ROLL_OUT};
    record(a, kinds);
    record(b, kinds);

    move(10, 10);
    EXPECT_EQ(take(), QStringList({"A:rollOver:A"}));
    // B slides under the pointer and A away, without the pointer moving.
    b->setX(0);
    a->setX(300);
    // The change of target is noticed with the frame. The frame after it logs nothing, because the
    // same object is still under the pointer.
    frames(1);
    EXPECT_EQ(take(), QStringList({"A:rollOut:A", "B:rollOver:B"}));
    frames(1);
    EXPECT_TRUE(take().isEmpty());
    // Nothing moves, but B stops taking the pointer: noticed too.
    b->setMouseEnabled(false);
    frames(1);
    EXPECT_EQ(take(), QStringList({"B:rollOut:B"}));

    // Once the pointer has left the window, nothing is under it any more.
    stage().pointerLeave();
    // Drops whatever the leaving itself logged; the check below is about the frame that follows.
    take();
    // A now covers (10, 10), the last place the pointer was moved to. A stage that still went by
    // that position would log a rollOver here.
    a->setX(0);
    frames(1);
    EXPECT_TRUE(take().isEmpty());
}

TEST_F(PointerRoutingTest, OverAndOutBetweenPartsCanBeTakenInTheCapturePhase)
{
    auto tile = std::make_shared<Sprite>();
    tile->setName("T");
    auto left = box("L", 0, 0, 50, 50);
    auto right = box("R", 50, 0, 50, 50);
    tile->addChild(left);
    tile->addChild(right);
    stage().addChild(tile);
    // Only the tile listens. It draws nothing itself, so the events it hears are aimed at L and R,
    // and it gets them on their way down.
    record(tile, {MouseEvent::MOUSE_OVER, MouseEvent::MOUSE_OUT}, true);
    move(10, 10);
    move(60, 10);
    move(300, 300);
    // Crossing from L to R gives an out and then an over, although the pointer stays within the
    // tile.
    EXPECT_EQ(take(), QStringList({"T^:mouseOver:L", "T^:mouseOut:L", "T^:mouseOver:R", "T^:mouseOut:R"}));
}

TEST_F(PointerRoutingTest, RelatedObjectNamesTheOtherSide)
{
    auto a = box("A", 0, 0, 50, 50);
    auto b = box("B", 50, 0, 50, 50);
    stage().addChild(a);
    stage().addChild(b);
    // Both start as null, so a listener that is not called fails the checks at the end.
    DisplayObject* outRelated = nullptr;
    DisplayObject* overRelated = nullptr;
    a->on<MouseEvent>(MouseEvent::MOUSE_OUT, [&](MouseEvent& e) { outRelated = e.relatedObject; });
    b->on<MouseEvent>(MouseEvent::MOUSE_OVER, [&](MouseEvent& e) { overRelated = e.relatedObject; });
    move(10, 10);
    move(60, 10);
    // For an out event the related object is the one the pointer goes to; for an over event it is
    // the one it came from.
    EXPECT_EQ(outRelated, b.get());
    EXPECT_EQ(overRelated, a.get());
}

// One row: the input played in order, and the complete log expected from it. The name becomes the
// end of the test's name, so it must be unique and hold only letters, digits and underscores.
struct ClickCase {
    const char* name;
    std::vector<std::pair<char, QPointF>> input; // 'p' press, 'm' move, 'r' release
    QStringList expected;
};

// The fixture base gives the parameterised tests the same stage, log and pointer helpers as the
// plain ones.
class ClickTest : public PointerRoutingTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickTest, ClickOnlyWhenPressAndReleaseHitTheSameObject)
{
    auto a = box("A", 0, 0, 50, 50);
    auto b = box("B", 100, 0, 50, 50);
    stage().addChild(a);
    stage().addChild(b);
    for (const auto& s : {a, b})
        record(s, {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK});
    for (const auto& [kind, pt] : GetParam().input) {
        if (kind == 'p')
            press(pt.x(), pt.y());
        else if (kind == 'r')
            release(pt.x(), pt.y());
        else
            move(pt.x(), pt.y());
    }
    EXPECT_EQ(take(), GetParam().expected);
}

// (10, 10) lies on A, (110, 10) on B and (300, 300) on neither. A release is reported to whatever
// it hits, with or without a press before it, but a click follows only if the press hit that
// object too. What the pointer crossed in between does not matter, as "awayAndBack" shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClickTest,
    ::testing::Values(ClickCase{"same", {{'p', {10, 10}}, {'r', {40, 40}}}, {"A:mouseDown:A", "A:mouseUp:A", "A:click:A"}},
                      ClickCase{"other", {{'p', {10, 10}}, {'r', {110, 10}}}, {"A:mouseDown:A", "B:mouseUp:B"}},
                      ClickCase{"awayAndBack", {{'p', {10, 10}}, {'m', {300, 300}}, {'r', {20, 20}}},
                                {"A:mouseDown:A", "A:mouseUp:A", "A:click:A"}},
                      ClickCase{"releaseOnly", {{'r', {10, 10}}}, {"A:mouseUp:A"}},
                      ClickCase{"pressOnNothing", {{'p', {300, 300}}, {'r', {10, 10}}}, {"A:mouseUp:A"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerRoutingTest, HitTestRules)
{
    // Three stacks side by side, each 100 wide; the point tested is the middle of each.
    auto plain = box("plain", 0, 0, 100, 100);
    auto inner = box("inner", 25, 25, 50, 50);
    plain->addChild(inner);

    auto closed = box("closed", 100, 0, 100, 100); // mouseChildren false: its children's hits are its own
    closed->addChild(box("closedChild", 25, 25, 50, 50));
    closed->setMouseChildren(false);

    auto under = box("under", 200, 0, 100, 100);
    auto glass = box("glass", 200, 0, 100, 100); // mouseEnabled false: lets the pointer through
    glass->setMouseEnabled(false);

    auto hidden = box("hidden", 0, 0, 100, 100); // invisible: not hit
    hidden->setVisible(false);

    // The order matters, since later children lie on top. glass covers under, and hidden covers
    // plain, so each would take the hit if its flag were not looked at.
    for (auto s : {plain, closed, under, glass, hidden})
        stage().addChild(s);

    EXPECT_EQ(stage().hitTest({50, 50}), inner.get());
    EXPECT_EQ(stage().hitTest({5, 5}), plain.get());
    EXPECT_EQ(stage().hitTest({150, 50}), closed.get());
    EXPECT_EQ(stage().hitTest({250, 50}), under.get());
    // This point is to the right of all the boxes. The hit test gives null there, not the stage.
    EXPECT_EQ(stage().hitTest({350, 50}), nullptr);

    // A container that takes neither the pointer nor lets its children take it is transparent.
    closed->setMouseEnabled(false);
    // Nothing else lies behind closed at this point, so the hit falls through to null.
    EXPECT_EQ(stage().hitTest({150, 50}), nullptr);
}

TEST_F(PointerRoutingTest, HitAreaStandsInForTheSprite)
{
    auto button = std::make_shared<Sprite>(); // draws nothing itself
    button->setName("button");
    button->setPosition(100, 100);
    auto art = box("art", 0, 0, 200, 200); // much larger than the hit area
    button->addChild(art);
    button->setMouseChildren(false);
    auto area = box("area", 0, 0, 40, 20);
    // An invisible sprite still serves as a hit area, although it could not be hit in its own
    // right.
    area->setVisible(false);
    button->addChild(area);
    button->setHitArea(area);
    stage().addChild(button);

    // On the stage the area spans 100 to 140 across and 100 to 120 down. (110, 110) is inside it,
    // while (250, 250) lies on the art only and so hits nothing.
    EXPECT_EQ(stage().hitTest({110, 110}), button.get());
    EXPECT_EQ(stage().hitTest({250, 250}), nullptr);

    // Off the display list the hit area lies in the sprite's own space.
    button->removeChild(area.get());
    area->setPosition(50, 50);
    // The area's position now adds to the button's: 100 + 50 puts it at 150 to 190 across and 150
    // to 170 down. (160, 160) is inside and (110, 110) no longer is.
    EXPECT_EQ(stage().hitTest({160, 160}), button.get());
    EXPECT_EQ(stage().hitTest({110, 110}), nullptr);
}

TEST_F(PointerRoutingTest, ScrollRectangleClipsAndShifts)
{
    auto view = std::make_shared<Sprite>();
    view->setPosition(100, 0);
    auto content = box("content", 0, 0, 200, 50);
    view->addChild(content);
    // Columns 50 to 100 of the content show at the view's x of 100, so on the stage the window
    // spans 100 to 150.
    view->setScrollRect(Rect(50, 0, 50, 50));
    stage().addChild(view);

    EXPECT_EQ(stage().hitTest({110, 10}), content.get());
    EXPECT_EQ(stage().hitTest({160, 10}), nullptr); // clipped away
    // Kept only to tell that the listener ran. The event belongs to the dispatch, so the pointer
    // must not be followed afterwards.
    MouseEvent* seen = nullptr;
    double localX = -1;
    content->on<MouseEvent>(MouseEvent::MOUSE_DOWN, [&](MouseEvent& e) {
        seen = &e;
        localX = e.localX;
    });
    press(110, 10);
    ASSERT_NE(seen, nullptr);
    // Stage x 110, less the view's 100, plus the rectangle's 50, gives 60.
    EXPECT_DOUBLE_EQ(localX, 60); // the rectangle's left edge shows at the view's origin
}

TEST_F(PointerRoutingTest, ListenerThatRemovesItsTargetDuringAClick)
{
    auto parent = std::make_shared<Sprite>();
    parent->setName("parent");
    stage().addChild(parent);
    // Watches the button without owning it, so expired() can tell later whether the last owner has
    // let go.
    std::weak_ptr<Sprite> weak;
    {
        auto button = box("button", 0, 0, 50, 50);
        weak = button;
        parent->addChild(button);
    } // only the tree owns it now
    bool laterListenerRan = false;
    weak.lock()->addEventListener(MouseEvent::CLICK, [&](Event& e) {
        // The button is taken from the event. A shared pointer captured here would be held by the
        // button's own listener and keep it alive.
        auto* self = dynamic_cast<DisplayObject*>(e.currentTarget());
        // This drops the tree's reference while the button's listener is still running. The next
        // line uses the button again, so the dispatch has to keep it alive until it is done.
        self->parent()->removeChild(self);
        self->removeAllEventListeners();
    });
    // The lower priority puts this listener after the one that removes everything.
    weak.lock()->addEventListener(MouseEvent::CLICK, [&](Event&) { laterListenerRan = true; }, false, -1);
    record(parent, {MouseEvent::CLICK});
    click(10, 10);
    EXPECT_FALSE(laterListenerRan); // removed by the first listener's removeAllEventListeners
    EXPECT_EQ(take(), QStringList({"parent:click:button"})); // the path was fixed when the dispatch began
    EXPECT_TRUE(weak.expired());
    move(20, 20); // the stage no longer routes anything to it
    click(20, 20);
    EXPECT_TRUE(take().isEmpty());
}

TEST_F(PointerRoutingTest, StageCaptureHearsEveryReleaseBeforeTheTarget)
{
    auto a = box("A", 0, 0, 50, 50);
    stage().addChild(a);
    QStringList order;
    stage().addEventListener(MouseEvent::MOUSE_UP, [&](Event& e) { order << "stage^:" + nameOf(e.target()); }, true);
    a->addEventListener(MouseEvent::MOUSE_UP, [&](Event&) { order << "A"; });
    release(10, 10);
    release(400, 400);
    // The release at (400, 400) hits no object, so the stage itself is the target, and its capture
    // listener hears that one too.
    EXPECT_EQ(order, QStringList({"stage^:A", "A", "stage^:stage"}));
}

TEST_F(PointerRoutingTest, PriorityListenerCanSwallowRealClicksButNotSyntheticOnes)
{
    auto a = box("A", 0, 0, 50, 50);
    stage().addChild(a);
    // The high priority runs this ahead of the recorder on the same object. Plain stopPropagation
    // would not do, as it still lets the other listeners of that object run.
    a->on<MouseEvent>(MouseEvent::CLICK, [](MouseEvent& e) {
        if (!e.synthetic)
            e.stopImmediatePropagation();
    }, false, 1000);
    record(a, {MouseEvent::CLICK});
    click(10, 10);
    EXPECT_TRUE(take().isEmpty());
    MouseEvent synthetic(MouseEvent::CLICK);
    synthetic.synthetic = true;
    // Sent straight to A without a press or release, so the flag alone decides whether the
    // recorder hears it.
    a->dispatchEvent(synthetic);
    EXPECT_EQ(take(), QStringList({"A:click:A"}));
}

TEST_F(PointerRoutingTest, PressingAnInputFieldFocusesItAndKeysGoThere)
{
    auto field = std::make_shared<TextField>();
    field->setType(TextField::Type::Input);
    field->setWidth(200);
    field->setHeight(30);
    field->setPosition(10, 10);
    stage().addChild(field);
    auto other = box("other", 300, 0, 50, 50);
    stage().addChild(other);
    QStringList events;
    field->addEventListener(FocusEvent::FOCUS_IN, [&](Event&) { events << "in"; });
    field->addEventListener(FocusEvent::FOCUS_OUT, [&](Event&) { events << "out"; });
    // Key events bubble, so one listener on the stage hears them in both cases, and the target
    // tells whether the field or the stage was given the key.
    stage().addEventListener(KeyboardEvent::KEY_DOWN, [&](Event& e) { events << "key@" + QString(e.target() == field.get() ? "field" : "stage"); });

    click(20, 20);
    EXPECT_EQ(stage().focus(), field.get());
    KeyboardEvent key(KeyboardEvent::KEY_DOWN, true, false, 'a', 65);
    key.text = "a";
    stage().keyDown(key);
    EXPECT_EQ(field->text(), "a");

    // Pressing something that takes no text clears the focus. The next key then goes to the stage
    // and the field's text stays as it was.
    click(310, 10);
    EXPECT_EQ(stage().focus(), nullptr);
    KeyboardEvent again(KeyboardEvent::KEY_DOWN, true, false, 'b', 66);
    again.text = "b";
    stage().keyDown(again);
    EXPECT_EQ(field->text(), "a");
    EXPECT_EQ(events, QStringList({"in", "key@field", "out", "key@stage"}));
}

TEST_F(PointerRoutingTest, HandCursorOverButtonModeSprites)
{
    auto button = box("button", 0, 0, 50, 50);
    button->setButtonMode(true);
    stage().addChild(button);
    move(10, 10);
    EXPECT_EQ(stage().cursorShape(), Qt::PointingHandCursor);
    button->setUseHandCursor(false);
    // The pointer has not moved since the last check; the cursor follows the changed setting by
    // itself.
    EXPECT_EQ(stage().cursorShape(), Qt::ArrowCursor);
    button->setUseHandCursor(true);
    // A hidden system cursor wins over the hand that the button asks for.
    stage().setSystemCursorVisible(false);
    EXPECT_EQ(stage().cursorShape(), Qt::BlankCursor);
    stage().setSystemCursorVisible(true);
    move(200, 200);
    EXPECT_EQ(stage().cursorShape(), Qt::ArrowCursor);
}

} // namespace
