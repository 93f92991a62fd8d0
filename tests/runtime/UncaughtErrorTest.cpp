// Callbacks of the program that throw: the runtime reports one line each and carries on with the
// rest of the dispatch, the frame and the frames after it, its own bookkeeping intact.
#include "runtime/EventDispatcher.h"
#include "runtime/MovieClip.h"
#include "runtime/Sprite.h"
#include "runtime/Timer.h"
#include "runtime/TimerEvent.h"
#include "runtime/Tween.h"
#include "runtime/UncaughtError.h"
#include "support/StageFixture.h"
#include <QStringList>
#include <stdexcept>

using namespace runtime;

namespace {

// The list log collects what the callbacks that work have done, and reported the lines the runtime
// wrote for those that threw. Comparing the two shows that nothing after a throw was lost.
class UncaughtErrorTest : public testsupport::StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        UncaughtError::setHandler([this](const QString& line) { reported << line; });
    }
    void TearDown() override
    {
        // The handler captures this fixture, which gtest destroys after the test. Left in place, a
        // later report would write to a dead list.
        UncaughtError::setHandler({});
        StageFixture::TearDown();
    }
    static void boom(const char* what) { throw std::runtime_error(what); }

    QStringList log;
    QStringList reported;
};

// Timeouts, timer listeners, delayed calls and enterFrame listeners come in pairs, one that throws
// and then one that logs. All are due in the first frame, so the expected log also fixes the order
// of the steps within a frame.
TEST_F(UncaughtErrorTest, EveryStepOfAFrameGoesOnPastACallbackThatThrows)
{
    auto obj = std::make_shared<Sprite>();
    auto other = std::make_shared<Sprite>();
    stage().addChild(obj);
    stage().addChild(other);
    obj->addEventListener(Event::ENTER_FRAME, [](Event&) { boom("enterFrame"); });
    other->addEventListener(Event::ENTER_FRAME, [this](Event&) { log << "enterFrame"; });
    auto clip = std::make_shared<MovieClip>(5);
    clip->setFrameHandler([this](int f) {
        // The first runFrame brings the clip to frame 2, which throws before its log line; that is
        // why no clip2 stands in the expected list.
        if (f == 2)
            boom("clip");
        log << QString("clip%1").arg(f);
    });
    stage().addChild(clip);
    TweenVars v;
    v.x = 100;
    v.onUpdate = [] { boom("tween"); };
    Tween::to(obj, 1, v);
    Tween::delayedCall(0.01, [] { boom("delayedCall"); });
    Tween::delayedCall(0.01, [this] { log << "delayedCall"; });
    auto timer = std::make_shared<Timer>(20, 1);
    timer->addEventListener(TimerEvent::TIMER, [](Event&) { boom("timer"); });
    timer->addEventListener(TimerEvent::TIMER, [this](Event&) { log << "timer"; });
    timer->start();
    Timer::setTimeout(10, [] { boom("timeout"); });
    Timer::setTimeout(10, [this] { log << "timeout"; });
    // Drops anything the set-up itself has logged, so the list below holds the lines of the frame
    // alone.
    log.clear();

    stage().runFrame();
    EXPECT_EQ(log, QStringList({"timeout", "timer", "delayedCall", "enterFrame"}));
    // Six callbacks throw in this frame: timeout, timer, tween update, delayed call, clip and
    // enterFrame, with one line for each. The indices used below depend on that order.
    ASSERT_EQ(reported.size(), 6) << reported.join('\n').toStdString();
    EXPECT_TRUE(reported[0].contains("a delayed call") && reported[0].contains("timeout"));
    EXPECT_TRUE(reported[1].contains("\"timer\"") && reported[1].contains(": timer"));
    EXPECT_TRUE(reported[2].contains("a tween's update"));
    EXPECT_TRUE(reported[5].contains("\"enterFrame\""));

    // The next frame runs whole: the tween moves on, the clip plays, every listener hears it.
    log.clear();
    const double x = obj->x();
    // The timeouts, the delayed calls and the one-shot timer are spent, so the clip and the
    // enterFrame listener are left to log. The tween's onUpdate throws again, yet x must still
    // grow.
    stage().runFrame();
    EXPECT_EQ(log, QStringList({"clip3", "enterFrame"}));
    EXPECT_GT(obj->x(), x);
    EXPECT_EQ(stage().frameCount(), 2u);
    EXPECT_EQ(EventDispatcher::activeDispatches(), 0);
}

TEST_F(UncaughtErrorTest, TheRestOfADispatchThroughTheTreeRuns)
{
    auto parent = std::make_shared<Sprite>();
    auto child = std::make_shared<Sprite>();
    stage().addChild(parent);
    parent->addChild(child);
    parent->addEventListener("ping", [this](Event&) { log << "capture"; }, true);
    // Priority 10 puts the throwing listener ahead of the one that logs "target", so that line
    // proves the dispatch went on past the throw.
    child->addEventListener("ping", [](Event&) { boom("first"); }, false, 10);
    child->addEventListener("ping", [this](Event&) { log << "target"; });
    // An int is not a std::exception and has no what() to quote, so the second report carries a
    // fixed text in place of a message.
    parent->addEventListener("ping", [](Event&) { throw 42; });
    parent->addEventListener("ping", [this](Event&) { log << "bubble"; });

    Event e("ping", true);
    child->dispatchEvent(e);
    EXPECT_EQ(log, QStringList({"capture", "target", "bubble"}));
    EXPECT_EQ(e.eventPhase(), Event::Phase::None);
    EXPECT_EQ(EventDispatcher::activeDispatches(), 0);
    EXPECT_EQ(reported, QStringList({"uncaught error in a listener of \"ping\": first; going on",
                                     "uncaught error in a listener of \"ping\": an exception of unknown type; going on"}));

    // The same event can go out again: nothing of the failed dispatch sticks to it.
    log.clear();
    child->dispatchEvent(e);
    EXPECT_EQ(log, QStringList({"capture", "target", "bubble"}));
}

TEST_F(UncaughtErrorTest, ATimerKeepsItsCountWhenItsListenerThrows)
{
    int ticks = 0, completes = 0;
    auto timer = std::make_shared<Timer>(100, 3);
    timer->addEventListener(TimerEvent::TIMER, [&](Event&) {
        ++ticks;
        boom("tick");
    });
    timer->addEventListener(TimerEvent::TIMER_COMPLETE, [&](Event&) { ++completes; });
    timer->start();
    // Time for ten ticks of 100 ms. The repeat count of 3 must still stop the timer and send one
    // completion, although each tick ended in an exception.
    advance(1000);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(timer->currentCount(), 3);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(timer->running());
    EXPECT_EQ(reported.size(), 3);
}

TEST_F(UncaughtErrorTest, ATweenWhoseCallbacksThrowStillEndsAtItsValues)
{
    auto a = std::make_shared<Sprite>();
    auto b = std::make_shared<Sprite>();
    double custom = 0;
    TweenVars va;
    va.x = 50;
    va.onStart = [] { boom("start"); };
    va.onComplete = [] { boom("complete"); };
    // This setter throws whenever the tween writes the property. How often depends on the number
    // of frames, so the check at the end asks for more than none. The x of the same tween must
    // arrive all the same.
    va.props.push_back({[&] { return custom; }, [&](double) { boom("setter"); }, 5});
    const TweenHandle ta = Tween::to(a, 0.5, va);
    bool bDone = false;
    TweenVars vb;
    vb.x = 20;
    vb.onComplete = [&] { bDone = true; };
    const TweenHandle tb = Tween::to(b, 0.5, vb);

    advance(600);
    EXPECT_DOUBLE_EQ(a->x(), 50);
    EXPECT_FALSE(ta->isActive());
    EXPECT_FALSE(Tween::isTweening(a.get()));
    EXPECT_TRUE(bDone);
    EXPECT_DOUBLE_EQ(b->x(), 20);
    EXPECT_EQ(Tween::activeCount(), 0);
    // The start callback runs before the first write and the completion after the last, so their
    // reports frame all the others.
    EXPECT_TRUE(reported.front().contains("a tween's start"));
    EXPECT_TRUE(reported.back().contains("a tween's completion"));
    EXPECT_TRUE(reported.filter("a tweened property").size() > 0);
}

TEST_F(UncaughtErrorTest, KillingWithCompletionCompletesEveryTweenEvenWhenOneThrows)
{
    auto target = std::make_shared<Sprite>();
    TweenVars first;
    first.x = 10;
    first.onComplete = [] { boom("first"); };
    TweenVars second;
    second.y = 30;
    bool secondDone = false;
    second.onComplete = [&] { secondDone = true; };
    const TweenHandle t1 = Tween::to(target, 2, first);
    const TweenHandle t2 = Tween::to(target, 2, second);
    // One frame of a two-second tween leaves both far from their ends, so the 10 and 30 checked
    // below come from the kill.
    stage().runFrame();

    Tween::killTweensOf(target.get(), true);
    EXPECT_FALSE(t1->isActive());
    EXPECT_FALSE(t2->isActive());
    EXPECT_DOUBLE_EQ(target->x(), 10);
    EXPECT_DOUBLE_EQ(target->y(), 30);
    EXPECT_TRUE(secondDone);
    EXPECT_EQ(reported.size(), 1);
}

} // namespace
