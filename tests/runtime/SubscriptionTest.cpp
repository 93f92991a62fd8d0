// Owned listeners and life tokens: what goes when its owner goes, and what may outlive what.
#include "runtime/LifeToken.h"
#include "runtime/EventDispatcher.h"
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

using namespace runtime;

namespace {

// Checks who ends a listener's life and when, by counting how many dispatches still reach it.
// listen() hands back a Subscription that owns the listener: the tests end it by scope, reset,
// assignment, move or the dispatcher's own removal, then send an event and compare the count.
// Dispatchers and subscriptions are destroyed in either order, and also from inside a dispatch or
// a removal. The last test does the same for LifeToken, whose watches must notice when the life
// they were taken from is over.
struct Counting {
    int heard = 0;
    // The listener keeps a pointer to this object, so the object must not move or go while a
    // dispatch can still reach it. Listeners from one object share its count.
    Listener count()
    {
        return [this](Event&) { ++heard; };
    }
};

// Sends a plain Event, which is what the test of typed listeners needs for its mismatch.
void send(EventDispatcher& d, const QString& type)
{
    Event e(type);
    d.dispatchEvent(e);
}

TEST(Subscription, TheListenerGoesWithTheSubscriptionHoweverItEnds)
{
    EventDispatcher source;
    Counting c;
    {
        Subscription s = source.listen("ping", c.count());
        EXPECT_TRUE(s.active());
        send(source, "ping");
    }
    send(source, "ping");
    EXPECT_EQ(c.heard, 1) << "destroyed";
    EXPECT_FALSE(source.hasEventListener("ping"));

    Subscription s = source.listen("ping", c.count());
    s.reset();
    send(source, "ping");
    EXPECT_EQ(c.heard, 1) << "reset";

    s = source.listen("ping", c.count());
    // The old subscription must take its listener along when it is overwritten. If both stayed,
    // the next send would bring the count to 3 instead of 2.
    s = source.listen("ping", c.count());
    send(source, "ping");
    EXPECT_EQ(c.heard, 2) << "assigned over: only the new listener is left";
    EXPECT_EQ(source.listenerCount("ping"), 1);

    Subscription moved = std::move(s);
    EXPECT_FALSE(s.active());
    s.reset(); // the moved-from one owns nothing
    send(source, "ping");
    EXPECT_EQ(c.heard, 3) << "moved: the new owner keeps it";
}

TEST(Subscription, ADispatcherThatGoesFirstIsForgotten)
{
    Counting c;
    // Declared outside the block so that it outlives the dispatcher. It has to turn inactive
    // without a call on it.
    Subscription s;
    {
        EventDispatcher source;
        s = source.listen("ping", c.count());
    }
    EXPECT_FALSE(s.active());
    s.reset(); // must not touch the dispatcher that has gone (the sanitizers would tell)
    EXPECT_FALSE(s.active());
}

TEST(Subscription, AListenerRemovedByOtherMeansIsNoLongerActive)
{
    EventDispatcher source;
    Counting c;
    Subscription s = source.listen("ping", c.count());
    Subscription other = source.listen("ping", c.count());
    source.removeEventListeners("ping");
    EXPECT_FALSE(s.active());
    // A later listener with the same type is not taken down by the stale subscription.
    Subscription fresh = source.listen("ping", c.count());
    // Only the fresh listener may hear the next event. A removal that went by type alone would
    // take it too and leave the count at 0.
    s.reset();
    send(source, "ping");
    EXPECT_EQ(c.heard, 1);
}

TEST(Subscription, ResetDuringItsOwnDispatchStopsItThere)
{
    EventDispatcher source;
    int first = 0, second = 0;
    // Has to exist before the first listener is made, as that one refers to it. It is filled in
    // afterwards, so its listener is added second and its turn comes after the reset.
    Subscription later;
    Subscription s = source.listen("ping", [&](Event&) {
        ++first;
        later.reset();
    });
    later = source.listen("ping", [&](Event&) { ++second; });
    send(source, "ping");
    EXPECT_EQ(first, 1);
    // Zero means that a listener removed in the middle of a dispatch is not called, even though it
    // was there when the dispatch began.
    EXPECT_EQ(second, 0);
}

TEST(Subscription, TypedListenersHearOnlyTheirClass)
{
    struct Special : Event {
        using Event::Event;
        int value = 7;
        // Copies as Special, so a clone still counts as that class and keeps its value.
        std::shared_ptr<Event> clone() const override { return std::make_shared<Special>(*this); }
    };
    EventDispatcher source;
    int got = 0;
    Subscription s = source.listen<Special>("ping", [&](Special& e) { got += e.value; });
    send(source, "ping");
    Special sp("ping");
    source.dispatchEvent(sp);
    // Both events have the type name the listener asked for, but the plain one is passed over, so
    // 7 is added once.
    EXPECT_EQ(got, 7);
}

// What a listener keeps alive may hold that very listener's subscription (a latch that frees
// itself): when the listener is dropped, the subscription's removal comes back into the
// dispatcher while it is still taking the listener out (the sanitizers would tell).
TEST(Subscription, HeldByWhatItsOwnListenerKeepsAlive)
{
    // Closes a ring: the listener keeps the holder, the holder keeps the subscription, and the
    // subscription owns the listener.
    struct Holder {
        Subscription s;
    };
    const std::vector<std::pair<const char*, std::function<void(EventDispatcher&, Subscription&)>>> drops = {
        {"removed by type", [](EventDispatcher& d, Subscription&) { d.removeEventListeners("ping"); }},
        {"all removed", [](EventDispatcher& d, Subscription&) { d.removeAllEventListeners(); }},
        {"reset from outside", [](EventDispatcher&, Subscription& s) { s.reset(); }},
    };
    for (const auto& [how, drop] : drops) {
        EventDispatcher source;
        Counting c;
        Subscription before = source.listen("ping", c.count());
        std::weak_ptr<Holder> watch;
        // Neither the weak pointer nor the raw one keeps the holder alive. After the inner block
        // only the listener's capture does, so dropping the listener must free it.
        Subscription* held = nullptr;
        {
            auto holder = std::make_shared<Holder>();
            holder->s = source.listen("ping", [holder](Event&) {});
            watch = holder;
            held = &holder->s;
        }
        // Other listeners stand before and after the one being dropped, so the list has neighbours
        // to keep in order while the removal comes back in.
        Subscription between = source.listen("pong", [](Event&) {});
        Subscription after = source.listen("ping", c.count());
        // In the third case the subscription being reset is itself destroyed before its reset
        // returns, because the listener it drops was all that kept its holder.
        drop(source, *held);
        EXPECT_TRUE(watch.expired()) << how << ": the listener and what it kept are gone";
        send(source, "ping");
        // The two removals by the dispatcher also take the counting listeners before and after,
        // giving 0. The reset takes one listener and leaves those two, giving 2.
        EXPECT_EQ(c.heard, std::string(how) == "reset from outside" ? 2 : 0) << how;
    }
}

TEST(Subscriptions, ClearRemovesEveryListenerItHolds)
{
    EventDispatcher a, b;
    Counting c;
    // One collection holds listeners of two dispatchers and of two types, so clear() has to reach
    // each dispatcher separately.
    Subscriptions subs;
    subs += a.listen("ping", c.count());
    subs += b.listen("ping", c.count());
    subs += b.listen("pong", c.count());
    EXPECT_EQ(subs.size(), 3u);
    subs.clear();
    EXPECT_TRUE(subs.empty());
    send(a, "ping");
    send(b, "ping");
    send(b, "pong");
    EXPECT_EQ(c.heard, 0);
    EXPECT_FALSE(b.hasEventListener("pong"));
}

TEST(LifeToken, WatchesEndWithTheTokenOrItsRenewal)
{
    LifeToken token;
    LifeToken::Watch before = token.watch();
    EXPECT_TRUE(before.alive());
    token.renew();
    EXPECT_FALSE(before.alive()) << "a renewal ends the earlier life";
    LifeToken::Watch after = token.watch();
    EXPECT_TRUE(after.alive());
    token.end();
    EXPECT_FALSE(after.alive());
    // A watch taken after the end is dead from the start; only a renewal makes new watches live.
    EXPECT_FALSE(token.watch().alive()) << "ended until renewed";
    token.renew();
    EXPECT_TRUE(token.watch().alive());

    LifeToken::Watch orphan;
    {
        LifeToken scoped;
        orphan = scoped.watch();
        EXPECT_FALSE(scoped.owner().expired());
    }
    EXPECT_FALSE(orphan.alive()) << "destroyed";
    EXPECT_FALSE(LifeToken::Watch().alive()) << "a watch of nothing";
}

} // namespace
