/*
 * Checks the time text, the fixed right edge of the field and the animated roll to a new time.
 * Times are in milliseconds, while setTime takes its duration and delay in seconds, so the tests
 * pair them with advance calls in milliseconds. A duration of 0 applies the time at once.
 */
#include "flumora/display/ui/TimeCounter.h"
#include "flumora/display/FontLibrary.h"
#include "support/StageFixture.h"
#include "vozevozeruvu/display/TextFactory.h"
#include <gtest/gtest.h>

using flumora::TimeCounter;

namespace {

class TimeCounterTest : public testsupport::StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        flumora::FontLibrary::registerFonts();
    }
};

} // namespace

TEST(TimeCounterFormat, MinutesAndTwoDigitSeconds)
{
    // Part seconds are cut off, not rounded: 9999 ms is 9 whole seconds. Minutes run on past the
    // hour, so 3659999 ms gives 3659 s, or 60:59, and a negative time shows as zero.
    const struct {
        int ms;
        const char* text;
    } cases[] = {{0, "0:00"},         {999, "0:00"},           {9999, "0:09"},   {65000, "1:05"},
                 {600000, "10:00"},   {3600000, "60:00"},      {3659999, "60:59"}, {-500, "0:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(TimeCounter::formatTime(c.ms), QString::fromLatin1(c.text)) << c.ms;
}

TEST_F(TimeCounterTest, ShowsTimeAtOnceAndKeepsItsRightEdge)
{
    auto counter = std::make_shared<TimeCounter>();
    stage().addChild(counter);
    EXPECT_EQ(counter->text(), QStringLiteral("0:00"));
    const double edge = counter->textField()->x() + counter->textField()->width();
    // The texts 0:07, 60:00 and 1:05 differ in length, so the field has to shift its x to hold the
    // edge.
    for (int ms : {7000, 3600000, 65000}) {
        counter->setTime(ms, 0);
        EXPECT_NEAR(counter->textField()->x() + counter->textField()->width(), edge, 0.5) << ms;
    }
    EXPECT_EQ(counter->text(), QStringLiteral("1:05"));
    EXPECT_EQ(counter->time, 65000);

    // One object under the pointer, with the hand.
    counter->setPosition(300, 300);
    const runtime::Rect b = counter->getBounds(&stage());
    move(b.center().x(), b.center().y());
    EXPECT_EQ(stage().hitTest(b.center()), counter.get());
    EXPECT_EQ(stage().cursorShape(), Qt::PointingHandCursor);
}

TEST_F(TimeCounterTest, RollsDownToZeroOverTheDuration)
{
    auto counter = std::make_shared<TimeCounter>();
    stage().addChild(counter);
    counter->setTime(65000, 0);
    counter->setTime(0, 1);
    advance(500);
    // Less than 5000 of the 65000 ms may be gone after half of the one-second roll.
    EXPECT_GT(counter->time, 60000) << "strong ease-in: little has moved at half time";
    EXPECT_EQ(counter->text(), TimeCounter::formatTime(counter->time));
    // 500 + 600 ms passes the full second, so the roll has ended.
    advance(600);
    EXPECT_EQ(counter->time, 0);
    EXPECT_EQ(counter->text(), QStringLiteral("0:00"));

    counter->setTime(0, 1); // the same goal: nothing starts
    EXPECT_FALSE(counter->isCounting());

    counter->setTime(30000, 1, 0.5);
    advance(400);
    EXPECT_EQ(counter->time, 0) << "waits for its delay";
    // Shut down 400 ms into a 500 ms delay: the roll still waiting must be dropped, not started
    // later.
    counter->shutdown();
    advance(2000);
    EXPECT_EQ(counter->time, 0);
    EXPECT_EQ(counter->numChildren(), 0);
}
