// The window's frame loop on a manual wall clock: frames that would do nothing pass on the game
// clock without running, so a still stage sleeps until its next timer or tween is due, and the
// game sees the same frames at the same clock times as when every frame runs.
#include "runtime/FrameLoop.h"
#include "runtime/MovieClip.h"
#include "runtime/Random.h"
#include "runtime/SpareTime.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "runtime/Timer.h"
#include "runtime/TimerEvent.h"
#include "runtime/Tween.h"
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace runtime;

namespace {

constexpr double kFrame = 1000.0 / 30;

QString at(const Stage& s)
{
    return QString::asprintf("frame %llu at %.6f", static_cast<unsigned long long>(s.frameCount()), s.now());
}

// Timers, delays and tweens that start one another, with long still stretches between them.
void buildScenario(Stage& stage, QStringList& log)
{
    auto sprite = std::make_shared<Sprite>();
    stage.addChild(sprite);
    auto timer = std::make_shared<Timer>(700, 4);
    timer->addEventListener(TimerEvent::TIMER, [&stage, &log, sprite](Event&) {
        log << "timer " + at(stage);
        TweenVars v;
        v.x = sprite->x() + 10;
        v.delay = 0.2;
        v.onUpdate = [&stage, &log, sprite] { log << QString::asprintf("x %.6f ", sprite->x()) + at(stage); };
        Tween::to(sprite, 0.3, std::move(v));
    });
    timer->start();
    Timer::setTimeout(2300, [&stage, &log] {
        log << "timeout " + at(stage);
        Tween::delayedCall(1.1, [&stage, &log] { log << "delayed call " + at(stage); });
    });
    TweenVars fade;
    fade.alpha = 0.5;
    fade.delay = 1.5;
    fade.onUpdate = [&stage, &log, sprite] { log << QString::asprintf("alpha %.6f ", sprite->alpha()) + at(stage); };
    Tween::to(sprite, 0.4, std::move(fade));
    TweenVars held;
    held.y = 100;
    Tween::to(sprite, 1, std::move(held))->pause(); // paused: never a reason to run a frame
}

// Runs the loop as the window does: wake when asked, a little late, and once in a while late by
// a few milliseconds; input at the given wall times brings the clock up first. Returns the
// number of wake-ups.
int runLikeTheWindow(Stage& stage, FrameLoop& loop, double untilMs, const std::vector<std::pair<double, std::function<void()>>>& input = {})
{
    Random::seed(11);
    double now = 0;
    loop.start(now);
    int wakeUps = 0;
    size_t next = 0;
    while (now < untilMs) {
        double wake = loop.nextWake();
        if (next < input.size() && input[next].first < wake) {
            now = std::max(now, input[next].first);
            loop.catchUp(now);
            input[next++].second();
            continue;
        }
        ++wakeUps;
        now = std::max(now, wake) + Random::next() * 0.8 + (wakeUps % 50 == 0 ? 3 : 0);
        loop.catchUp(now);
    }
    return wakeUps;
}

TEST(FrameLoopTest, AStillStageSleepsAndItsTimersAndTweensSeeTheSameFramesAsEveryFrameRun)
{
    QStringList everyFrame, sleeping;
    {
        auto stage = std::make_shared<Stage>();
        buildScenario(*stage, everyFrame);
        for (int i = 0; i < 6 * 30; ++i)
            stage->runFrame();
    }
    int framesRun = 0, wakeUps = 0;
    {
        auto stage = std::make_shared<Stage>();
        buildScenario(*stage, sleeping);
        FrameLoop loop(*stage);
        loop.afterFrame = [&] { ++framesRun; };
        wakeUps = runLikeTheWindow(*stage, loop, 6000);
        EXPECT_GE(stage->now(), 6000 - kFrame);
    }
    ASSERT_GT(everyFrame.size(), 40);
    EXPECT_EQ(sleeping, everyFrame);
    // Only the frames with something in them ran: the tweens' steps and the timers' frames.
    EXPECT_LT(framesRun, 70);
    EXPECT_LT(wakeUps, 80);
}

TEST(FrameLoopTest, InputBringsTheClockUpToTheBeatBeforeItActs)
{
    auto stage = std::make_shared<Stage>();
    auto sprite = std::make_shared<Sprite>();
    stage->addChild(sprite);
    FrameLoop loop(*stage);
    double clockAtInput = -1, startedAt = -1;
    int framesRun = 0;
    loop.afterFrame = [&] { ++framesRun; };
    // Nothing is due: the loop sleeps, and a press comes 2.5 s in.
    runLikeTheWindow(*stage, loop, 3000, {{2510, [&] {
                                               clockAtInput = stage->now();
                                               TweenVars v;
                                               v.x = 100;
                                               v.onStart = [&] { startedAt = stage->now(); };
                                               Tween::to(sprite, 0.2, std::move(v));
                                           }}});
    EXPECT_NEAR(clockAtInput, 75 * kFrame, 1e-6) << "the clock at the last beat before the press";
    EXPECT_NEAR(startedAt, 76 * kFrame, 1e-6) << "the tween starts in the next frame";
    EXPECT_EQ(sprite->x(), 100);
    EXPECT_LE(framesRun, 8) << "six frames of tween, then sleep again";
}

// Spare-time work for as long as the test holds it.
struct SpareWork {
    explicit SpareWork(std::function<void()> work) : id(SpareTime::add(std::move(work))) {}
    ~SpareWork() { SpareTime::remove(id); }
    SpareTime::Id id;
};

// Work that no frame waits for: at the end of each frame on the manual clock; in a window after
// the frame (and its paint), and only while the next frame is not close, so it never delays one.
TEST(FrameLoopTest, SpareTimeWorkRunsAfterTheFrameAndOnlyWithTimeToSpare)
{
    auto stage = std::make_shared<Stage>();
    QStringList log;
    auto sprite = std::make_shared<Sprite>();
    sprite->addEventListener(Event::ENTER_FRAME, [&](Event&) { log << QStringLiteral("frame"); });
    SpareWork work([&] { log << QStringLiteral("spare"); });
    stage->runFrame();
    stage->runFrame();
    EXPECT_EQ(log.join(' '), "frame spare frame spare");

    log.clear();
    struct HeldForWindow {
        HeldForWindow() { SpareTime::setHeldForWindow(true); }
        ~HeldForWindow() { SpareTime::setHeldForWindow(false); }
    } held;
    FrameLoop loop(*stage);
    loop.start(0);
    struct Step {
        double wakeLate; // ms after the beat the window wakes
        double paintMs;  // the frame's paint
        const char* expected;
    };
    for (const Step& step : {Step{0.5, 3, "frame spare"}, Step{0.5, 20, "frame spare"}, Step{1, 21, "frame"},
                             Step{25, 0.5, "frame"}}) {
        SCOPED_TRACE(step.expected);
        log.clear();
        const double woke = loop.nextWake() + step.wakeLate;
        ASSERT_EQ(loop.catchUp(woke), 1);
        EXPECT_EQ(log.join(' '), "frame") << "nothing of it inside the frame";
        loop.spareTime(woke + step.paintMs);
        EXPECT_EQ(log.join(' '), step.expected);
    }
}

TEST(FrameLoopTest, WhatGivesTheNextFrameWork)
{
    struct Case {
        const char* name;
        std::function<void(Stage&, std::vector<std::shared_ptr<void>>&)> setUp;
        long long idle; // of the next 100 frames
    };
    const Case cases[] = {
        {"nothing", [](Stage&, auto&) {}, 100},
        {"an enterFrame listener, on the display list or not",
         [](Stage&, auto& keep) {
             auto s = std::make_shared<Sprite>();
             s->addEventListener(Event::ENTER_FRAME, [](Event&) {});
             keep.push_back(s);
         },
         0},
        {"a playing clip on the stage",
         [](Stage& st, auto&) { st.addChild(std::make_shared<MovieClip>(5)); }, 0},
        {"a stopped clip on the stage",
         [](Stage& st, auto&) {
             auto clip = std::make_shared<MovieClip>(5);
             clip->stop();
             st.addChild(clip);
         },
         100},
        {"a running tween",
         [](Stage& st, auto&) {
             auto s = std::make_shared<Sprite>();
             st.addChild(s);
             TweenVars v;
             v.x = 5;
             Tween::to(s, 1, std::move(v));
         },
         0},
        {"a paused tween",
         [](Stage& st, auto&) {
             auto s = std::make_shared<Sprite>();
             st.addChild(s);
             TweenVars v;
             v.x = 5;
             Tween::to(s, 1, std::move(v))->pause();
         },
         100},
        {"a delayed call due at 1000 ms (frame 30)", [](Stage&, auto&) { Tween::delayedCall(1, [] {}); }, 29},
        {"a timer due at 100 ms (frame 3)",
         [](Stage&, auto& keep) {
             auto t = std::make_shared<Timer>(100);
             t->start();
             keep.push_back(t);
         },
         2},
        {"a focused input field",
         [](Stage& st, auto&) {
             auto field = std::make_shared<TextField>();
             field->setType(TextField::Type::Input);
             st.addChild(field);
             st.setFocus(field.get());
         },
         0},
        {"the tree changed under a pointer over the stage",
         [](Stage& st, auto&) {
             st.pointerMove(Point(10, 10));
             st.addChild(std::make_shared<Sprite>());
         },
         0},
        {"spare-time work waiting",
         [](Stage&, auto& keep) {
             keep.push_back(std::make_shared<SpareWork>([] {}));
         },
         0},
        {"a child dropped outside a frame, not yet released",
         [](Stage& st, auto&) {
             auto s = std::make_shared<Sprite>();
             st.addChild(s);
             st.removeChild(s.get());
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto stage = std::make_shared<Stage>();
        std::vector<std::shared_ptr<void>> keep;
        c.setUp(*stage, keep);
        EXPECT_EQ(stage->idleFramesAhead(100), c.idle);
        // Letting them pass moves the clock by whole frames, as running them would.
        const double before = stage->now();
        EXPECT_EQ(stage->passIdleFrames(100), c.idle);
        EXPECT_NEAR(stage->now(), before + c.idle * kFrame, 1e-9);
        EXPECT_EQ(stage->frameCount(), static_cast<std::uint64_t>(c.idle));
    }
}

TEST(FrameLoopTest, FramesWithWorkKeepTheBeatAndANewRateTakesItsBeatFromTheLastFrame)
{
    auto stage = std::make_shared<Stage>();
    auto sprite = std::make_shared<Sprite>();
    sprite->addEventListener(Event::ENTER_FRAME, [&](Event&) { sprite->setX(sprite->x() + 1); });
    stage->addChild(sprite);
    FrameLoop loop(*stage);
    std::vector<double> frames;
    double now = 0;
    loop.afterFrame = [&] { frames.push_back(now); };
    loop.start(0);
    Random::seed(5);
    for (int i = 0; i < 300; ++i) {
        now = loop.nextWake() + Random::next() * 0.8;
        loop.catchUp(now);
    }
    ASSERT_EQ(frames.size(), 300u);
    int onBeat = 0;
    for (size_t i = 1; i < frames.size(); ++i)
        onBeat += frames[i] - frames[i - 1] >= 31 && frames[i] - frames[i - 1] <= 35;
    EXPECT_GE(onBeat, 299 * 0.99);

    // The window goes to the background: one frame a second from the last frame's beat on.
    const double lastBeat = loop.pacer().dueAfter(0);
    stage->setFrameRate(1);
    EXPECT_LE(loop.nextWake(), now) << "a new rate is taken up at once";
    loop.catchUp(now);
    now = loop.nextWake();
    EXPECT_NEAR(now, lastBeat + 1000, 1e-6);
    loop.catchUp(now);
    EXPECT_EQ(frames.size(), 301u);
}

} // namespace
