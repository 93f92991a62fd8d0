// Dispatch through the display tree: phases, priorities, stopping, cloning, listener changes.
#include "runtime/MouseEvent.h"
#include "runtime/Sprite.h"
#include "support/StageFixture.h"
#include <QStringList>

using namespace runtime;

namespace {

// Builds the chain stage, A, B, C that the tests send events through. The listeners write to log,
// so the order of its entries is the order of the calls.
class EventDispatchTest : public testsupport::StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        a = std::make_shared<Sprite>();
        b = std::make_shared<Sprite>();
        c = std::make_shared<Sprite>();
        a->setName("A");
        b->setName("B");
        c->setName("C");
        stage().addChild(a);
        a->addChild(b);
        b->addChild(c);
    }
    QString nameOf(EventDispatcher* d) const
    {
        // The stage is compared by address and gets a fixed label, whatever name it carries. The
        // const_cast is there because stage() cannot be called from a const method.
        if (d == &const_cast<EventDispatchTest*>(this)->stage())
            return "stage";
        auto* o = dynamic_cast<DisplayObject*>(d);
        return o ? o->name() : "?";
    }
    // Logs "<listener's object>:<phase>" for every object on the path, capture and bubble.
    void listenEverywhere(const QString& type)
    {
        // The casts give the four objects one common type, which the braced list needs to be
        // iterated.
        for (DisplayObject* o : {static_cast<DisplayObject*>(&stage()), static_cast<DisplayObject*>(a.get()),
                                 static_cast<DisplayObject*>(b.get()), static_cast<DisplayObject*>(c.get())}) {
            o->addEventListener(type, [this](Event& e) { log << nameOf(e.currentTarget()) + ":capture"; }, true);
            // One listener serves both the target and the bubble phase, as both go to listeners
            // added without the capture flag. The event's phase at the time of the call tells them
            // apart.
            o->addEventListener(type, [this](Event& e) {
                log << nameOf(e.currentTarget()) + (e.eventPhase() == Event::Phase::AtTarget ? ":target" : ":bubble");
            });
        }
    }
    // These pointers own the sprites alongside the tree, so a test that wants one freed has to
    // take it out of its parent and reset the pointer too.
    std::shared_ptr<Sprite> a, b, c;
    QStringList log;
};

TEST_F(EventDispatchTest, RunsCaptureDownTargetThenBubbleUp)
{
    listenEverywhere("ping");
    Event e("ping", true);
    c->dispatchEvent(e);
    // C has a capture listener as well, but an object that is itself the target does not run it,
    // so there is no C:capture entry.
    EXPECT_EQ(log, QStringList({"stage:capture", "A:capture", "B:capture", "C:target", "B:bubble", "A:bubble", "stage:bubble"}));
    EXPECT_EQ(e.target(), c.get());
    // The target stays readable after the dispatch, while the current target and the phase are
    // reset.
    EXPECT_EQ(e.currentTarget(), nullptr);
    EXPECT_EQ(e.eventPhase(), Event::Phase::None);
}

TEST_F(EventDispatchTest, NonBubblingEventStillCapturesButDoesNotBubble)
{
    listenEverywhere("ping");
    Event e("ping", false);
    c->dispatchEvent(e);
    EXPECT_EQ(log, QStringList({"stage:capture", "A:capture", "B:capture", "C:target"}));
}

// The stage is the exception to the rule that a target skips its own capture listeners: here they
// run first, followed by its ordinary ones. It has no parent, so nothing bubbles after that.
TEST_F(EventDispatchTest, CaptureListenersOfTheStageHearEventsAimedAtTheStage)
{
    listenEverywhere("ping");
    Event e("ping", true);
    stage().dispatchEvent(e);
    EXPECT_EQ(log, QStringList({"stage:capture", "stage:target"}));
}

TEST_F(EventDispatchTest, HigherPriorityFirstThenOrderOfAdding)
{
    const std::pair<const char*, int> listeners[] = {{"a", 0}, {"b", 10}, {"c", 0}, {"d", -5}, {"e", 10}, {"f", 1000}};
    // Each listener keeps its own copy of the name, because it is called after the loop variable
    // is gone.
    for (const auto& [name, prio] : listeners)
        c->addEventListener("ping", [this, n = QString(name)](Event&) { log << n; }, false, prio);
    Event e("ping");
    c->dispatchEvent(e);
    // Priority 1000 comes first, then b and e at 10 in the order they were added, then a and c at
    // 0, and d at -5 last.
    EXPECT_EQ(log, QStringList({"f", "b", "e", "a", "c", "d"}));
}

struct StopCase {
    const char* name;
    const char* stopAt; // "<object>:<phase>" whose first listener stops
    // Tells the two ways of stopping apart: a plain stop still lets the second listener on the
    // same object run, an immediate one does not.
    bool immediate;
    QStringList expected;
};

class StopTest : public EventDispatchTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopTest, StopsWhereAsked)
{
    const StopCase& tc = GetParam();
    // The stage gets no listeners here, so the logs begin at A.
    for (auto* o : {static_cast<DisplayObject*>(a.get()), static_cast<DisplayObject*>(b.get()), static_cast<DisplayObject*>(c.get())}) {
        for (bool capture : {true, false}) {
            for (int i = 1; i <= 2; ++i) {
                o->addEventListener("ping", [this, capture, i, &tc](Event& e) {
                    const QString where = nameOf(e.currentTarget()) + (capture ? ":capture" : e.eventPhase() == Event::Phase::AtTarget ? ":target" : ":bubble");
                    log << where + QString::number(i);
                    // Only the first of the two listeners stops the event, so whether the second
                    // one is logged shows which kind of stop took effect.
                    if (i == 1 && where == tc.stopAt) {
                        if (tc.immediate)
                            e.stopImmediatePropagation();
                        else
                            e.stopPropagation();
                    }
                }, capture);
            }
        }
    }
    Event e("ping", true);
    c->dispatchEvent(e);
    // Stopping at A:capture plainly gives A:capture1 and A:capture2 but nothing from B or C;
    // stopping there immediately gives A:capture1 alone.
    EXPECT_EQ(log, tc.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StopTest,
    ::testing::Values(
        StopCase{"captureStop", "A:capture", false, {"A:capture1", "A:capture2"}},
        StopCase{"captureImmediate", "A:capture", true, {"A:capture1"}},
        StopCase{"targetStop", "C:target", false, {"A:capture1", "A:capture2", "B:capture1", "B:capture2", "C:target1", "C:target2"}},
        StopCase{"bubbleImmediate", "B:bubble", true,
                 {"A:capture1", "A:capture2", "B:capture1", "B:capture2", "C:target1", "C:target2", "B:bubble1"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The last constructor argument makes an event cancelable. dispatchEvent() returns false just when
// the default was prevented, so the same listener has no effect on the plain event.
TEST_F(EventDispatchTest, PreventDefaultOnlyWhenCancelable)
{
    c->addEventListener("ping", [](Event& e) { e.preventDefault(); });
    Event cancelable("ping", true, true);
    Event plain("ping", true, false);
    EXPECT_FALSE(c->dispatchEvent(cancelable));
    EXPECT_TRUE(cancelable.isDefaultPrevented());
    EXPECT_TRUE(c->dispatchEvent(plain));
}

TEST_F(EventDispatchTest, ListenersAddedOrRemovedDuringDispatch)
{
    // Declared ahead of the first listener, which refers to it, and filled in when the second one
    // is added. That happens before the dispatch, so the id is valid once it is used.
    ListenerId second = 0;
    c->addEventListener("ping", [&](Event&) {
        log << "first";
        c->removeEventListener(second);
        // The log has one entry only during the first dispatch, so the extra listener is added
        // once.
        if (log.size() == 1)
            c->addEventListener("ping", [this](Event&) { log << "added"; });
    });
    second = c->addEventListener("ping", [this](Event&) { log << "second"; });
    Event e1("ping");
    c->dispatchEvent(e1);
    // A listener removed before its turn is not called any more, and one added during the dispatch
    // waits for the next.
    EXPECT_EQ(log, QStringList({"first"}));
    Event e2("ping");
    c->dispatchEvent(e2);
    EXPECT_EQ(log, QStringList({"first", "first", "added"}));
}

TEST_F(EventDispatchTest, RedispatchingSendsACloneWithTheSubclassFields)
{
    // Compared by address only once the dispatch is over, as the clone need not outlive it; the
    // values to check are copied out inside the listener.
    MouseEvent* heard = nullptr;
    double heardX = 0;
    bool heardSynthetic = false;
    a->on<MouseEvent>("poke", [&](MouseEvent& m) {
        heard = &m;
        heardX = m.localX;
        heardSynthetic = m.synthetic;
        EXPECT_EQ(m.target(), a.get());
    });
    c->addEventListener("poke", [&](Event& e) { a->dispatchEvent(e); });
    // It does not bubble, so A can hear it only through the dispatch made by C's listener. The
    // synthetic flag is set after construction, so a clone built from the constructor's arguments
    // alone would lose it.
    MouseEvent original("poke", false, false, 12.5, 3);
    original.synthetic = true;
    c->dispatchEvent(original);
    ASSERT_NE(heard, nullptr);
    EXPECT_NE(heard, &original);
    EXPECT_EQ(heardX, 12.5);
    EXPECT_TRUE(heardSynthetic);
    // Sending the clone to A leaves the event still on its way at C with its own target.
    EXPECT_EQ(original.target(), c.get());
}

// The path is settled when the dispatch begins: B hears the bubble although C stopped being its
// child in the middle of it.
TEST_F(EventDispatchTest, RemovingTheTargetMidDispatchKeepsThePathAlive)
{
    std::weak_ptr<Sprite> weakC = c;
    bool secondSawIt = false;
    c->addEventListener("ping", [&](Event&) {
        b->removeChild(c.get());
        c.reset(); // the last owner outside the tree lets go
    });
    // Looks through the weak pointer so that the check does not itself keep the sprite alive.
    c->addEventListener("ping", [&](Event&) { secondSawIt = !weakC.expired(); });
    b->addEventListener("ping", [this](Event&) { log << "B heard the bubble"; });
    Event e("ping", true);
    weakC.lock()->dispatchEvent(e);
    EXPECT_TRUE(secondSawIt);
    EXPECT_EQ(log, QStringList({"B heard the bubble"}));
    EXPECT_FALSE(weakC.expired()); // code of its own may still run after the dispatch returns
    // The hold on a removed object lasts until a frame has run.
    frames(1);
    EXPECT_TRUE(weakC.expired());
}

TEST_F(EventDispatchTest, AddAndRemoveSendTreeEvents)
{
    auto d = std::make_shared<Sprite>();
    d->addEventListener(Event::ADDED, [this](Event&) { log << "added"; });
    d->addEventListener(Event::ADDED_TO_STAGE, [this](Event&) { log << "addedToStage"; });
    d->addEventListener(Event::REMOVED, [this](Event&) { log << "removed"; });
    d->addEventListener(Event::REMOVED_FROM_STAGE, [this](Event&) { log << "removedFromStage"; });
    auto offStage = std::make_shared<Sprite>();
    offStage->addChild(d);
    // The parent is not on the stage yet, so there is no addedToStage.
    EXPECT_EQ(log, QStringList({"added"}));
    c->addChild(offStage); // d reaches the stage with its parent
    EXPECT_EQ(log, QStringList({"added", "addedToStage"}));
    b->addChild(d); // moving it: out of the old parent, into the new
    EXPECT_EQ(log, QStringList({"added", "addedToStage", "removed", "removedFromStage", "added", "addedToStage"}));
    EXPECT_EQ(d->parent(), b.get());
    EXPECT_EQ(offStage->numChildren(), 0);
}

// Goes through the three situations in turn: a parent on the stage, no parent, and a parent off
// the stage.
TEST_F(EventDispatchTest, RemoveFromParentTakesAnObjectOffWhateverHoldsIt)
{
    std::weak_ptr<Sprite> weakC = c;
    c->addEventListener(Event::REMOVED, [this](Event&) { log << "removed"; });
    c->addEventListener(Event::REMOVED_FROM_STAGE, [this](Event&) { log << "removedFromStage"; });
    c->removeFromParent(); // from a parent on the stage: the events of removeChild
    EXPECT_EQ(log, QStringList({"removed", "removedFromStage"}));
    EXPECT_EQ(c->parent(), nullptr);
    EXPECT_EQ(b->numChildren(), 0);
    c->removeFromParent(); // without a parent: nothing
    EXPECT_EQ(log.size(), 2);

    auto holder = std::make_shared<Sprite>(); // a container that is not shown
    holder->addChild(c);
    log.clear();
    c->removeFromParent();
    // The sprite was not on the stage, so leaving this holder sends no removedFromStage.
    EXPECT_EQ(log, QStringList({"removed"}));
    EXPECT_EQ(holder->numChildren(), 0);

    // Like removeChild, it keeps the object alive to the end of the frame: code of its own may
    // be running.
    holder->addChild(c);
    // The holder is off the stage, so the object is kept to the end of the frame even when it was
    // never shown there.
    c->removeFromParent();
    c.reset();
    EXPECT_FALSE(weakC.expired());
    frames(1);
    EXPECT_TRUE(weakC.expired());
}

// A already holds C through B. Making it a child of C, or of itself, would close a loop in which a
// walk up the parents never ends. The call returns null and leaves A where it was.
TEST_F(EventDispatchTest, RefusesToMakeCycles)
{
    EXPECT_EQ(c->addChild(a), nullptr);
    EXPECT_EQ(a->addChild(a), nullptr);
    EXPECT_EQ(a->parent(), &stage());
}

} // namespace
