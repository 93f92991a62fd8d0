/*
 * Checks a stopwatch that adds up its running spans by the stage clock. The fixture owns that
 * stage and moves its time by hand, so start, stop and elapsed values are exact milliseconds.
 */
#include "flumora/utils/TimeManager.h"
#include "runtime/Stage.h"
#include <gtest/gtest.h>
#include <functional>
#include <stdexcept>

using namespace flumora;

namespace {

// A stage whose clock moves in whole milliseconds.
class TimeManagerTest : public ::testing::Test {
protected:
    TimeManagerTest() { stage.setFrameRate(1000); }
    // Takes a point in time, not a length: only the gap from the current clock is advanced, so
    // calls must go forward.
    void advanceTo(double ms) { stage.advance(ms - stage.now()); }
    runtime::Stage stage;
};

std::string messageOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::logic_error& e) {
        // Other exception types are not caught here and fail the calling test.
        return e.what();
    }
    return "(nothing thrown)";
}

} // namespace

TEST_F(TimeManagerTest, CountsRunningSpansOnly)
{
    TimeManager meter;
    EXPECT_EQ(meter.getElapsedTime(), 0);
    advanceTo(100);
    meter.start();
    advanceTo(400);
    meter.stop();
    advanceTo(700);
    meter.start();
    advanceTo(950);
    // The closed span gives 400 - 100 = 300 and the open one 950 - 700 = 250; a running span
    // counts up to now.
    EXPECT_EQ(meter.getElapsedTime(), 550);
    EXPECT_TRUE(meter.isRunning());
    advanceTo(990);
    meter.stop();
    EXPECT_EQ(meter.getElapsedTime(), 590);
    advanceTo(5000);
    EXPECT_EQ(meter.getElapsedTime(), 590);
    EXPECT_EQ(meter.intervals(), (QList<int>{100, 400, 700, 990}));

    meter.reset();
    EXPECT_EQ(meter.getElapsedTime(), 0);
    EXPECT_FALSE(meter.isRunning());
}

TEST_F(TimeManagerTest, MisuseThrowsAndChangesNothing)
{
    TimeManager meter;
    EXPECT_EQ(messageOf([&] { meter.stop(); }), "[TimeManager] can't 'stop' a timer that's not running.");
    EXPECT_TRUE(meter.intervals().isEmpty());

    advanceTo(10);
    meter.start();
    advanceTo(30);
    EXPECT_EQ(messageOf([&] { meter.start(); }), "[TimeManager] can't 'start' a timer that's already running.");
    EXPECT_EQ(meter.intervals(), QList<int>{10});
    EXPECT_TRUE(meter.isRunning());
    EXPECT_EQ(meter.getElapsedTime(), 20);

    // Called while running, so it must also end the open span, or the start below would throw.
    meter.reset();
    meter.reset(); // harmless in any state
    EXPECT_NO_THROW(meter.start());
}
