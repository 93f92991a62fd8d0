// What runs inside a frame, in which order, and how the clock turns wall time into frames.
#include "runtime/MovieClip.h"
#include "runtime/Sprite.h"
#include "runtime/Timer.h"
#include "runtime/TimerEvent.h"
#include "runtime/Tween.h"
#include "support/StageFixture.h"
#include <QStringList>

using namespace runtime;

namespace {

// Shared base of the frame order tests. Callbacks append a word to log as they run, and the test
// then compares the whole list, which checks order, repeats and absences at once. GoogleTest
// builds a new fixture object for each test, so log starts empty.
class FrameOrderTest : public testsupport::StageFixture {
protected:
    QStringList log;
};

TEST_F(FrameOrderTest, OneFrameRunsTimersThenTweensThenClipsThenEnterFrame)
{
    // The enterFrame listener is registered first yet expected last, so the order checked comes
    // from the frame's phases and not from registration.
    auto obj = std::make_shared<Sprite>();
    stage().addChild(obj);
    obj->addEventListener(Event::ENTER_FRAME, [this](Event&) { log << "enterFrame"; });
    auto clip = std::make_shared<MovieClip>(5);
    clip->setFrameHandler([this](int f) { log << QString("clip%1").arg(f); });
    stage().addChild(clip);
    TweenVars v;
    v.x = 100;
    v.onUpdate = [this] { log << "tween"; };
    Tween::to(obj, 1, v);
    // The delay of 10 ms, the 20 ms timer and the 10 ms timeout all fall inside the first frame of
    // 33.3 ms, so a single runFrame must deliver each of them. Within the timer phase the earlier
    // due time wins, which puts the timeout before the timer although it was set later.
    Tween::delayedCall(0.01, [this] { log << "delayedCall"; });
    auto timer = std::make_shared<Timer>(20, 1);
    timer->addEventListener(TimerEvent::TIMER, [this](Event&) { log << "timer"; });
    timer->start();
    Timer::setTimeout(10, [this] { log << "timeout"; });
    log.clear(); // the frame handler reported frame 1 when it was set

    stage().runFrame();
    EXPECT_EQ(log, QStringList({"timeout", "timer", "tween", "delayedCall", "clip2", "enterFrame"}));
    EXPECT_NEAR(stage().now(), 1000.0 / 30, 1e-9);
}

TEST_F(FrameOrderTest, DueTimersFireByDueTimeThenByCreation)
{
    // This timer and timeout@10 are due at the same moment. The timer is started after that
    // timeout was set, so its place in front of it can only come from having been created first.
    auto early = std::make_shared<Timer>(10, 1); // made first, started last
    early->addEventListener(TimerEvent::TIMER, [this](Event&) { log << "timer@10"; });
    Timer::setTimeout(10, [this] { log << "timeout@10"; });
    Timer::setTimeout(5, [this] { log << "timeout@5"; });
    early->start();
    // Due at 1 ms, this would head the list if clearing it had no effect.
    const auto cancelled = Timer::setTimeout(1, [this] { log << "cancelled"; });
    Timer::clearTimeout(cancelled);
    stage().runFrame();
    EXPECT_EQ(log, QStringList({"timeout@5", "timer@10", "timeout@10"}));
}

TEST_F(FrameOrderTest, RepeatingTimerKeepsItsCadenceAndCompletes)
{
    // A weak pointer watches the timer without keeping it alive, so the last check can tell
    // whether the runtime has let go of it.
    std::weak_ptr<Timer> weak;
    int ticks = 0, completes = 0;
    {
        auto t = std::make_shared<Timer>(100, 3);
        t->addEventListener(TimerEvent::TIMER, [&](Event&) { ++ticks; });
        t->addEventListener(TimerEvent::TIMER_COMPLETE, [&](Event&) { ++completes; });
        t->start();
        weak = t;
    } // a running timer keeps itself alive
    // Three frames of 33.3 ms reach 100 ms and the first tick. At 250 ms in total only the tick at
    // 200 ms has been added. The last advance passes 300 ms and far beyond, where the count of 3
    // must end the ticking and report completion once.
    advance(100);
    EXPECT_EQ(ticks, 1);
    advance(150);
    EXPECT_EQ(ticks, 2);
    advance(1000);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(weak.expired()); // stopped, so nothing holds it any more
}

TEST_F(FrameOrderTest, TimerStoppedByItsListenerStaysStopped)
{
    // Without a count the timer repeats on its own; in 1000 ms it would tick many times, so a
    // single entry in the log proves that the stop from inside its own listener held.
    auto t = std::make_shared<Timer>(50);
    t->addEventListener(TimerEvent::TIMER, [&](Event&) {
        log << "tick";
        t->stop();
    });
    t->start();
    advance(1000);
    EXPECT_EQ(log, QStringList({"tick"}));
    EXPECT_FALSE(t->running());
    t->reset();
    EXPECT_EQ(t->currentCount(), 0);
}

TEST_F(FrameOrderTest, AdvanceRunsWholeFramesAndCarriesTheRest)
{
    struct Step {
        double ms;
        // Total frames so far, not frames per step. 20 ms is short of one frame; 40 ms gives one
        // and carries 6.7 ms; 1040 ms gives 31 and again carries 6.7 ms; two more whole frames
        // make 33.
        std::uint64_t frames;
    } steps[] = {{20, 0}, {20, 1}, {1000, 31}, {1000.0 / 30 * 2, 33}};
    for (const Step& s : steps) {
        advance(s.ms);
        EXPECT_EQ(stage().frameCount(), s.frames) << "after advancing " << s.ms;
    }
    stage().setFrameRate(1); // about 6.7 ms are still carried
    // At one frame a second, 6.7 + 990 = 996.7 ms is still too little, and the next 10 ms
    // completes the frame. Had the change of rate dropped the carried time, the total would be
    // exactly 1000 ms, so the 33 in between matters as much as the final 34.
    advance(990);
    EXPECT_EQ(stage().frameCount(), 33u);
    advance(10);
    EXPECT_EQ(stage().frameCount(), 34u);
}

TEST_F(FrameOrderTest, WallClockCatchUpIsCapped)
{
    // A minute holds 1800 frames at 30 a second, but the second argument limits one call to 10. If
    // the surplus were kept, the 1 ms call would run another 10. The final 100 ms yields three
    // frames, so normal pacing resumes after the stall.
    stage().advanceWallClock(60'000, 10);
    EXPECT_EQ(stage().frameCount(), 10u);
    stage().advanceWallClock(1, 10); // the stall was dropped, not kept for later
    EXPECT_EQ(stage().frameCount(), 10u);
    stage().advanceWallClock(100, 10);
    EXPECT_EQ(stage().frameCount(), 13u);
}

TEST_F(FrameOrderTest, EnterFrameReachesObjectsOffTheListAndStopsWhenTheyGo)
{
    int heard = 0;
    auto loose = std::make_shared<Sprite>();
    const auto id = loose->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++heard; });
    frames(2);
    EXPECT_EQ(heard, 2);
    loose->removeEventListener(id);
    frames(1);
    EXPECT_EQ(heard, 2);
    // The lambda captures only heard and not the sprite. Capturing the shared pointer by value
    // would make the object own itself through its listener, and the reset below would not destroy
    // it.
    loose->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++heard; });
    loose.reset();
    frames(1);
    EXPECT_EQ(heard, 2);
}

TEST_F(FrameOrderTest, ObjectDroppedDuringAFrameLivesUntilItsEnd)
{
    auto holder = std::make_shared<Sprite>();
    stage().addChild(holder);
    std::weak_ptr<Sprite> weak;
    {
        // After this block the holder has the only strong reference to the child, so removing it
        // leaves nothing but the runtime to keep it alive.
        auto child = std::make_shared<Sprite>();
        weak = child;
        holder->addChild(child);
    }
    bool aliveLaterInFrame = false;
    // Timers run before enterFrame within a frame, so the child is removed first and the listener
    // looks at it later in the same frame. It must still exist then, and be gone once frames
    // returns.
    Timer::setTimeout(1, [&] { holder->removeChildren(); });
    holder->addEventListener(Event::ENTER_FRAME, [&](Event&) { aliveLaterInFrame = !weak.expired(); });
    frames(1);
    EXPECT_TRUE(aliveLaterInFrame);
    EXPECT_TRUE(weak.expired());
}

struct ClipCase {
    const char* name;
    bool loop;
    std::vector<int> expectedFrames; // after each of five frames
};

class ClipTest : public FrameOrderTest, public ::testing::WithParamInterface<ClipCase> {};

// A clip of three frames is stepped five times, enough to pass its end. Looping gives 2, 3, 1, 2,
// 3; otherwise it stays on 3 and stops playing, which is why isPlaying must equal the loop flag at
// the end.
TEST_P(ClipTest, PlayingClipAdvancesWithTheFrames)
{
    auto clip = std::make_shared<MovieClip>(3);
    clip->setLoop(GetParam().loop);
    clip->gotoAndPlay(1);
    stage().addChild(clip);
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        stage().runFrame();
        seen.push_back(clip->currentFrame());
    }
    EXPECT_EQ(seen, GetParam().expectedFrames);
    EXPECT_EQ(clip->isPlaying(), GetParam().loop);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClipTest,
                         ::testing::Values(ClipCase{"loops", true, {2, 3, 1, 2, 3}}, ClipCase{"once", false, {2, 3, 3, 3, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameOrderTest, ClipOffTheStageDoesNotAdvance)
{
    auto clip = std::make_shared<MovieClip>(3);
    // The clip is playing throughout, so only its place on or off the stage can hold it back. Of
    // the four frames run, just the one spent on the stage counts, taking it from 1 to 2.
    clip->gotoAndPlay(1);
    frames(2);
    EXPECT_EQ(clip->currentFrame(), 1);
    stage().addChild(clip);
    frames(1);
    stage().removeChild(clip.get());
    frames(1);
    EXPECT_EQ(clip->currentFrame(), 2);
}

TEST(StageLifetime, DestroyingTheStageEndsTimersAndTweens)
{
    int fired = 0;
    {
        // Timers and tweens are created without naming a stage, so leftovers could carry over into
        // the next one. The second stage therefore runs 2000 ms, well past the 10 ms timeout and
        // the 0.5 s tween, and neither callback may fire.
        auto first = std::make_shared<Stage>();
        Timer::setTimeout(10, [&] { ++fired; });
        auto obj = std::make_shared<Sprite>();
        TweenVars v;
        v.x = 10;
        v.onComplete = [&] { ++fired; };
        Tween::to(obj, 0.5, v);
        EXPECT_EQ(Tween::activeCount(), 1);
    }
    auto second = std::make_shared<Stage>();
    EXPECT_EQ(Tween::activeCount(), 0);
    second->advance(2000);
    EXPECT_EQ(fired, 0);
}

// A screen that takes its parts down on its way out, as the game's screens do in shutdown().
class PartingScreen : public Sprite {
public:
    // Letting go of children here means that new objects are dropped while the stage is already
    // releasing its own, which is the case the next test needs.
    ~PartingScreen() override { removeChildren(); }
};

TEST(StageLifetime, WhatObjectsLetGoOnTheirWayOutWithTheStageIsReleasedToo)
{
    std::vector<std::weak_ptr<DisplayObject>> parts;
    {
        auto stage = std::make_shared<Stage>();
        for (int i = 0; i < 40; ++i) {
            auto screen = std::make_shared<PartingScreen>();
            auto part = std::make_shared<Sprite>();
            screen->addChild(part);
            // Once this pass of the loop ends, the part is owned by its screen, and the screen by
            // whatever the stage keeps for the end of the frame. No frame runs, so both must go
            // when the stage is destroyed: first the screens, then the parts their destructors
            // drop.
            parts.push_back(part);
            stage->addChild(screen);
            stage->removeChild(screen.get()); // kept for the end of a frame that never comes
        }
    }
    for (const auto& part : parts)
        EXPECT_TRUE(part.expired());
}

} // namespace
