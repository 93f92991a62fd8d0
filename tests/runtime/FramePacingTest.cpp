// Frames on a deadline: the window's loop on a manual wall clock. Each wake-up comes when its
// timer asks (whole milliseconds), a fraction of a millisecond late and, once in 200 wake-ups, a
// few milliseconds late; the frames it runs take time of their own. The frames still keep an even
// beat: lateness never carries over into the frames after it.
#include "runtime/FramePacer.h"
#include "runtime/Random.h"
#include <gtest/gtest.h>
#include <vector>

using runtime::FramePacer;

namespace {

struct Workload {
    const char* name;
    double frameMs;  // the usual frame's work (update and paint)
    double heavyMs;  // every 90th frame is heavier (a screen being built, a full repaint)
};

// Runs the loop for `seconds` of wall time and returns the wall times at which frames ran.
std::vector<double> runLoop(FramePacer& pacer, double& now, double seconds, const Workload& w, double intervalMs)
{
    std::vector<double> frames;
    int wakeUps = 0;
    const double end = now + seconds * 1000;
    while (now < end) {
        pacer.setInterval(intervalMs);
        const int due = pacer.takeDue(now);
        for (int i = 0; i < due; ++i) {
            frames.push_back(now);
            now += frames.size() % 90 == 0 ? w.heavyMs : w.frameMs;
        }
        ++wakeUps;
        now += pacer.msUntilNext(now) + runtime::Random::next() * 0.5 + (wakeUps % 200 == 0 ? 3 : 0);
    }
    return frames;
}

double shareOfGapsWithin(const std::vector<double>& frames, double lo, double hi)
{
    int good = 0;
    for (size_t i = 1; i < frames.size(); ++i)
        good += frames[i] - frames[i - 1] >= lo && frames[i] - frames[i - 1] <= hi;
    return frames.size() > 1 ? static_cast<double>(good) / (frames.size() - 1) : 0;
}

TEST(FramePacingTest, NinetyNinePercentOfGapsWithinTwoMillisecondsOfTheBeat)
{
    const Workload workloads[] = {{"title", 1.5, 12}, {"level", 4, 25}};
    for (const auto& w : workloads) {
        SCOPED_TRACE(w.name);
        runtime::Random::seed(7);
        FramePacer pacer;
        double now = 5;
        pacer.start(now, 1000.0 / 30);
        const auto frames = runLoop(pacer, now, 60, w, 1000.0 / 30);
        EXPECT_NEAR(static_cast<double>(frames.size()), 60 * 30, 2) << "no frame lost, none doubled";
        EXPECT_GE(shareOfGapsWithin(frames, 31, 35), 0.99);
    }
}

TEST(FramePacingTest, BackgroundRateAndStalls)
{
    runtime::Random::seed(3);
    FramePacer pacer;
    double now = 0;
    pacer.start(now, 1000.0 / 30);
    const Workload light{"light", 1, 1};
    runLoop(pacer, now, 1, light, 1000.0 / 30);
    // In the background: one frame a second, on its own beat.
    const auto slow = runLoop(pacer, now, 5, light, 1000);
    ASSERT_GE(slow.size(), 4u);
    EXPECT_GE(shareOfGapsWithin(slow, 998, 1004), 0.99);
    // Back in front, the next frame comes within a frame's time.
    pacer.setInterval(1000.0 / 30);
    EXPECT_LE(pacer.msUntilNext(now), 34);
    // A stall of half a second runs at most the catch-up frames, then keeps a fresh beat.
    now += 500;
    EXPECT_EQ(pacer.takeDue(now), 10);
    EXPECT_EQ(pacer.takeDue(now + 1), 0);
    EXPECT_NEAR(pacer.nextDue(), now + 1000.0 / 30, 1e-9);
}

} // namespace
