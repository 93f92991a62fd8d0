/*
 * Checks that a latch runs its callback for one event of its type and then stops listening. Each
 * test uses a new dispatcher and drops the result of create(), so a latch has to stay alive
 * without its maker holding it.
 */
#include "runtime/EventDispatcher.h"
#include "vozevozeruvu/utils/EventLatch.h"
#include <gtest/gtest.h>

using namespace vozevozeruvu;

TEST(EventLatch, RunsOnceOnTheFirstEventOfItsTypeAndRemovesItself)
{
    auto dispatcher = std::make_shared<runtime::EventDispatcher>();
    int runs = 0;
    EventLatch::create(*dispatcher, QStringLiteral("hideComplete"), [&] { ++runs; }); // result not kept

    runtime::Event other(QStringLiteral("showComplete"));
    dispatcher->dispatchEvent(other);
    EXPECT_EQ(runs, 0);

    runtime::Event first(QStringLiteral("hideComplete"));
    runtime::Event second(QStringLiteral("hideComplete"));
    dispatcher->dispatchEvent(first);
    dispatcher->dispatchEvent(second);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(dispatcher->hasEventListener(QStringLiteral("hideComplete")));
}

TEST(EventLatch, TwoLatchesOnOneEventEachRunOnce)
{
    auto dispatcher = std::make_shared<runtime::EventDispatcher>();
    int a = 0, b = 0;
    EventLatch::create(*dispatcher, QStringLiteral("showComplete"), [&] { ++a; });
    EventLatch::create(*dispatcher, QStringLiteral("showComplete"), [&] { ++b; });
    // Both latches leave during the first dispatch, and the removal of one must not make the
    // dispatcher skip the other. The two further events must then find neither.
    for (int i = 0; i < 3; ++i) {
        runtime::Event e(QStringLiteral("showComplete"));
        dispatcher->dispatchEvent(e);
    }
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

TEST(EventLatch, ALatchMadeInsideAnotherLatchWaitsForTheNextEvent)
{
    auto dispatcher = std::make_shared<runtime::EventDispatcher>();
    int inner = 0;
    // The inner latch is added while the first event is still being delivered, and that event must
    // not reach it. By the second event the outer latch is gone, so no further inner latch is made
    // and the count ends at 1.
    EventLatch::create(*dispatcher, QStringLiteral("hideComplete"), [&] {
        EventLatch::create(*dispatcher, QStringLiteral("hideComplete"), [&] { ++inner; });
    });
    runtime::Event first(QStringLiteral("hideComplete"));
    dispatcher->dispatchEvent(first);
    EXPECT_EQ(inner, 0);
    runtime::Event second(QStringLiteral("hideComplete"));
    dispatcher->dispatchEvent(second);
    EXPECT_EQ(inner, 1);
}
