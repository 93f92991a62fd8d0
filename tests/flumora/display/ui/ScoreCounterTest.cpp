/*
 * Checks how the score counter shows a number, set at once or counted up over time, and where the
 * digits sit when aligned right or centred. The expected positions come from a text field built
 * here with the placeholder text, so they follow the real font measurements. The animated test
 * moves the clock in steps, and each step adds to the time already passed.
 */
#include "flumora/display/ui/ScoreCounter.h"
#include "flumora/display/FontLibrary.h"
#include "support/StageFixture.h"
#include "vozevozeruvu/display/TextFactory.h"
#include <cmath>
#include <gtest/gtest.h>

using flumora::ScoreCounter;

namespace {

class ScoreCounterTest : public testsupport::StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        flumora::FontLibrary::registerFonts();
    }
};

// The width the placeholder takes in the counter's face and size, measured from the origin.
double placeholderWidth(double size)
{
    auto field = vozevozeruvu::TextFactory::createTextField(
        vozevozeruvu::TextFactory::getHtmlText(QStringLiteral("hi there"), size, 0xEAEAEA, true, false,
                                               QString(flumora::FontLibrary::neuropol), QStringLiteral("right")),
        size, 0xEAEAEA, true, false);
    return field->width();
}

double rightEdge(const runtime::TextField& f)
{
    return f.x() + f.width();
}

} // namespace

TEST_F(ScoreCounterTest, JumpsToItsValueWhenNotAnimated)
{
    auto counter = std::make_shared<ScoreCounter>();
    stage().addChild(counter);
    EXPECT_EQ(counter->text(), QStringLiteral("0"));
    EXPECT_FALSE(counter->mouseEnabled());
    EXPECT_TRUE(counter->textField()->cacheAsBitmap());

    // Three seconds are asked for, but a counter built without animation has the value before any
    // time passes.
    counter->setScore(250, 3, 5.6);
    EXPECT_EQ(counter->text(), QStringLiteral("250"));
    EXPECT_EQ(counter->score, 250);
    EXPECT_EQ(counter->goalScore(), 250);
    EXPECT_FALSE(counter->isCounting());

    counter->shutdown();
    EXPECT_EQ(counter->numChildren(), 0);
    EXPECT_EQ(counter->text(), QString());
}

TEST_F(ScoreCounterTest, RightAlignedNumbersEndWhereThePlaceholderEnded)
{
    auto counter = std::make_shared<ScoreCounter>();
    const double edge = placeholderWidth(ScoreCounter::DEFAULT_SIZE);
    ASSERT_GT(edge, 30);
    // The number grows from one digit to five and shrinks back to one; the right edge must hold
    // both ways.
    for (int value : {7, 12345, 0}) {
        counter->setScore(value, 0);
        EXPECT_NEAR(rightEdge(*counter->textField()), edge, 0.5) << value;
    }
    // The loop ended on a single digit. A field this narrow shows that the box shrinks to its
    // number and is moved to keep the edge.
    EXPECT_LT(counter->textField()->width(), edge / 2);

    // Centred, the number keeps the placeholder's centre instead.
    auto centred = std::make_shared<ScoreCounter>(0xFFFFFF, 18, QStringLiteral("center"));
    centred->setScore(12345, 0);
    const double middle = centred->textField()->x() + centred->textField()->width() / 2;
    centred->setScore(7, 0);
    EXPECT_NEAR(centred->textField()->x() + centred->textField()->width() / 2, middle, 0.5);
    EXPECT_NEAR(middle, edge / 2, 0.5);
}

TEST_F(ScoreCounterTest, AnimatedCounterCountsUpSlowlyAtFirst)
{
    auto counter = std::make_shared<ScoreCounter>(ScoreCounter::DEFAULT_COLOR, 18, ScoreCounter::DEFAULT_ALIGN,
                                                  ScoreCounter::ANIMATION_ENABLED);
    stage().addChild(counter);
    EXPECT_FALSE(counter->textField()->cacheAsBitmap());
    counter->setScore(100, 2);
    EXPECT_EQ(counter->text(), QStringLiteral("0"));
    advance(1000);
    // Quintic ease-in: half the time gives 0.5^5 of the way.
    EXPECT_LE(counter->score, 5);
    EXPECT_EQ(counter->text(), QString::number(counter->score));
    counter->setScore(100, 2); // the same goal again: the count goes on as it was
    advance(500);
    // 1500 of 2000 ms is 0.75 of the time, and 0.75^5 is about 0.237, so the score is near 24. Had
    // the second call restarted the count, it would still be under 10.
    EXPECT_NEAR(counter->score, 100 * std::pow(0.75, 5), 3);
    advance(600);
    EXPECT_EQ(counter->score, 100);
    EXPECT_EQ(counter->text(), QStringLiteral("100"));
    EXPECT_FALSE(counter->isCounting());

    // A new goal during a count replaces it; shutting down ends it.
    counter->setScore(500, 2);
    advance(200);
    counter->setScore(40, 0);
    EXPECT_EQ(counter->text(), QStringLiteral("40"));
    // Long enough for the replaced count towards 500 to overwrite the 40 if it were still running.
    advance(3000);
    EXPECT_EQ(counter->score, 40);
    counter->setScore(900, 1);
    counter->shutdown();
    advance(2000);
    EXPECT_EQ(counter->score, 40);
}
