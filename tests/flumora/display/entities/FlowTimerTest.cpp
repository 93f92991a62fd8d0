/*
 * Checks a countdown watch that ticks once a second, warns near its end with beeps, colour changes
 * and pulses, and reports its end with a COMPLETE event. Each test builds a timer through the
 * fixture, which counts those events and notes the time of the latest. Time moves only when a test
 * advances the stage, so the count, the sounds and the events can be checked at exact moments.
 * Pausing, hiding and shutting down are tried before, during and after a count, since each affects
 * differently whether COMPLETE is sent.
 */
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/entities/FlowTimer.h"
#include "support/StageFixture.h"
#include "vozevozeruvu/utils/SoundManager.h"

using flumora::FlowTimer;

namespace {

class FlowTimerTest : public testsupport::StageFixture {
protected:
    // The listener is attached before the countdown can start, so even a completion sent from
    // within startCountdown() is counted. It writes to the fixture, so timers made in the same
    // test share one count.
    std::shared_ptr<FlowTimer> makeTimer(unsigned seconds, unsigned warning)
    {
        auto timer = std::make_shared<FlowTimer>();
        timer->init(seconds, warning);
        timer->addEventListener(runtime::Event::COMPLETE, [this](runtime::Event&) {
            ++completions;
            completedAt = stage().now();
        });
        stage().addChild(timer);
        return timer;
    }

    // The sound manager is a single shared instance and its total carries on from test to test, so
    // only differences between two readings mean anything.
    static std::uint64_t beeps() { return vozevozeruvu::SoundManager::getInstance().soundsStarted(); }

    int completions = 0;
    // Stays negative until a first completion.
    double completedAt = -1;
};

TEST_F(FlowTimerTest, CountsDownThirtySecondsWithAWarningAtThree)
{
    auto timer = makeTimer(30, 3);
    EXPECT_FALSE(timer->visible());
    const double start = stage().now();
    timer->startCountdown();
    EXPECT_TRUE(timer->visible());
    EXPECT_EQ(timer->countText().toStdString(), "0:30");
    EXPECT_EQ(timer->countColor(), FlowTimer::REGULAR_COLOR);

    const std::uint64_t before = beeps();
    // At 0:03 the pulse has begun, but the count is still in its regular colour and silent; beeps
    // and colours start with the next tick.
    advance(27000);
    EXPECT_EQ(timer->countText().toStdString(), "0:03");
    EXPECT_EQ(timer->countColor(), FlowTimer::REGULAR_COLOR);
    EXPECT_EQ(beeps(), before);
    EXPECT_EQ(timer->pulseCount(), 1);

    struct Step {
        const char* text;
        std::uint32_t color;
    };
    // The colour alternates from tick to tick, starting with the warning colour, and the tick to
    // zero beeps too.
    const Step steps[] = {{"0:02", FlowTimer::WARNING_COLOR}, {"0:01", FlowTimer::REGULAR_COLOR},
                          {"0:00", FlowTimer::WARNING_COLOR}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        const std::uint64_t beforeTick = beeps();
        EXPECT_EQ(completions, 0);
        advance(1000);
        EXPECT_EQ(timer->countText().toStdString(), s.text);
        EXPECT_EQ(timer->countColor(), s.color);
        EXPECT_EQ(beeps(), beforeTick + 1);
        EXPECT_EQ(vozevozeruvu::SoundManager::getInstance().lastSound(), &flumora::AssetLibrary::AlarmBeepSound);
    }
    EXPECT_EQ(completions, 1);
    // Time advances in frames, so the end can be off by up to one frame.
    EXPECT_NEAR(completedAt - start, 30000, stage().frameInterval());
    EXPECT_FALSE(timer->isCounting());
    // Leaves time for the watch to disappear, which must not send a second completion.
    advance(1500);
    EXPECT_FALSE(timer->visible());
    EXPECT_EQ(completions, 1);
}

TEST_F(FlowTimerTest, TheWarningPulsesOncePerSixteenHundredthsOfItsLength)
{
    struct Case {
        unsigned seconds, warning;
        int pulses;
    };
    // One pulse per 1.6 s of warning, rounded down: 3 / 1.6 gives 1, 8 / 1.6 gives 5 and 1 / 1.6
    // gives none.
    for (const Case& c : {Case{30, 3, 1}, Case{30, 8, 5}, Case{10, 1, 0}}) {
        SCOPED_TRACE(std::to_string(c.warning));
        auto timer = makeTimer(c.seconds, c.warning);
        timer->startCountdown();
        advance((c.seconds - c.warning) * 1000.0);
        EXPECT_EQ(timer->pulseCount(), c.pulses);
        if (c.pulses > 0) {
            // A pulse grows and shrinks again, so the largest scale over the frames is kept
            // instead of the last one.
            double peak = 0;
            for (int f = 0; f < 30; ++f) {
                stage().runFrame();
                peak = std::max(peak, timer->scaleX());
            }
            EXPECT_GT(peak, 1.1) << "the first pulse grows the watch";
        }
        timer->shutdown();
    }
}

TEST_F(FlowTimerTest, ACountdownShorterThanItsWarningBeepsFromItsFirstDisplayAndNeverPulses)
{
    auto timer = makeTimer(2, 3);
    const std::uint64_t before = beeps();
    timer->startCountdown();
    EXPECT_EQ(timer->countText().toStdString(), "0:02");
    EXPECT_EQ(beeps(), before + 1);
    // Adds beeps for 0:01 and 0:00 to the one at the start, three in all.
    advance(2000);
    EXPECT_EQ(beeps(), before + 3);
    EXPECT_EQ(timer->pulseCount(), 0);
    EXPECT_EQ(completions, 1);
}

TEST_F(FlowTimerTest, PausedSecondsAreAddedToTheCountdown)
{
    auto timer = makeTimer(30, 3);
    const double start = stage().now();
    timer->startCountdown();
    // The pause begins between two ticks, at 10.2 s, and lasts until 12.7 s. Ticks keep to whole
    // seconds from the start, so two are lost and the end moves to 32 s, not 32.5 s.
    advance(10200);
    timer->pause();
    advance(2500); // the ticks at 11 s and 12 s are skipped
    EXPECT_EQ(timer->countText().toStdString(), "0:20");
    timer->unpause();
    advance(17000);
    EXPECT_EQ(completions, 0);
    advance(3000);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(completedAt - start, 32000, stage().frameInterval());

    // A pause shorter than a second skips at most one tick.
    auto brief = makeTimer(5, 0);
    brief->startCountdown();
    // The pause from 1.5 to 1.9 s contains no tick, so the one at 2 s still comes on time.
    advance(1500);
    brief->pause();
    advance(400);
    brief->unpause();
    EXPECT_EQ(brief->countText().toStdString(), "0:04");
    advance(700);
    EXPECT_EQ(brief->countText().toStdString(), "0:03");
}

TEST_F(FlowTimerTest, ACountdownStartedWhilePausedStartsPaused)
{
    auto timer = makeTimer(5, 3);
    timer->pause();
    timer->startCountdown();
    // Longer than the whole countdown, so any tick that got through would show in the text.
    advance(8000);
    EXPECT_EQ(timer->countText().toStdString(), "0:05");
    EXPECT_EQ(completions, 0);
    timer->unpause();
    advance(5000);
    EXPECT_EQ(completions, 1);
}

TEST_F(FlowTimerTest, HideCompletesAtOnceAndOnlyOnce)
{
    auto timer = makeTimer(5, 3);
    timer->startCountdown();
    advance(1000);
    // Completion is sent during the call itself; no time has to pass.
    timer->hide();
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(timer->isCounting());
    timer->hide();
    advance(10000);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(timer->visible());
}

TEST_F(FlowTimerTest, ACompletedCountdownIsNotRunAgain)
{
    // Cut short by a fast-forward before its fill began: when the fill starts later, the
    // countdown lets it go at once instead of counting again.
    auto timer = makeTimer(5, 3);
    timer->hide();
    ASSERT_EQ(completions, 1);
    timer->startCountdown();
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(timer->isCounting());
    EXPECT_FALSE(timer->visible());
    advance(6000);
    EXPECT_EQ(completions, 2);
}

TEST_F(FlowTimerTest, AZeroSecondCountdownCompletesAtOnce)
{
    auto timer = makeTimer(0, 3);
    timer->startCountdown();
    EXPECT_EQ(completions, 1);
    // No tick may follow: counting below zero would make an unsigned index wrap to a huge number.
    EXPECT_EQ(timer->counterIndex, 0u);
    EXPECT_FALSE(timer->isCounting());
    advance(3000);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(timer->counterIndex, 0u);
}

TEST(FlowTimerText, MinutesAndTwoDigitSeconds)
{
    struct Case {
        unsigned seconds;
        const char* text;
    };
    // Seconds are padded to two digits and minutes are not: 90 is 1 * 60 + 30, and 5 becomes
    // "0:05".
    for (const Case& c : {Case{90, "1:30"}, Case{30, "0:30"}, Case{5, "0:05"}, Case{0, "0:00"}, Case{600, "10:00"}})
        EXPECT_EQ(FlowTimer::formatCount(c.seconds).toStdString(), c.text);
}

TEST_F(FlowTimerTest, InitPlacesTheHiddenWatchOnTheTileAndShutdownEmptiesIt)
{
    auto timer = makeTimer(12, 3);
    EXPECT_EQ(timer->x(), 20);
    EXPECT_EQ(timer->y(), 20);
    EXPECT_EQ(timer->countText().toStdString(), "0:12");
    EXPECT_FALSE(timer->visible());
    timer->startCountdown();
    timer->shutdown();
    EXPECT_EQ(timer->numChildren(), 0);
    // Longer than the twelve seconds left, to show that shutdown ends the countdown without ever
    // reporting it complete.
    advance(15000);
    EXPECT_EQ(completions, 0);
}

} // namespace

TEST_F(FlowTimerTest, TheCountStaysOnTheWatchFace)
{
    // Counts from the shortest to the longest the levels ask for, and one past a minute.
    for (unsigned seconds : {5u, 38u, 60u, 90u, 600u}) {
        auto timer = makeTimer(seconds, 3);
        timer->startCountdown();
        advance(1000); // a tick redraws the count
        const auto& text = timer->textField();
        // Both bounds are taken in the timer's coordinates, which makes them comparable although
        // the text has a scale of its own.
        const runtime::Rect watch = timer->watch()->getBounds(timer.get());
        const runtime::Rect count = text->getBounds(timer.get());
        SCOPED_TRACE(timer->countText().toStdString());
        // The white face is 47 pixels across, centred in the watch's width.
        EXPECT_GE(count.left(), watch.center().x() - 23.5);
        EXPECT_LE(count.right(), watch.center().x() + 23.5);
        EXPECT_NEAR(count.center().x(), watch.center().x(), 1);
        // Still narrowed and stretched in the same proportion.
        EXPECT_NEAR(text->scaleY() / text->scaleX(), 1.5, 1e-9);
    }
}

TEST_F(FlowTimerTest, AWatchFittedToASmallCellPopsInAndPulsesAtItsSize)
{
    auto timer = makeTimer(5, 3);
    // Replaces the default place of 20, 20 and halves the watch.
    timer->fitCell(0.5, runtime::Point(10, 12));
    EXPECT_EQ(timer->x(), 10);
    EXPECT_EQ(timer->y(), 12);
    timer->startCountdown();
    double peak = 0;
    // The warning begins at 5 - 3 = 2 s, so the frames must run beyond that to catch its pulse.
    for (int f = 0; f < 30 * 4; ++f) {
        stage().runFrame();
        peak = std::max(peak, timer->scaleX());
    }
    // Half of the 1.1 that a full-sized watch exceeds when it pulses.
    EXPECT_GT(peak, 0.55) << "the pulse grows the watch";
    EXPECT_LT(peak, 0.7) << "from its own size, not the art's";
    timer->shutdown();
}
