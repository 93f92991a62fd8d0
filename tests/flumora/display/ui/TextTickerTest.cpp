/*
 * Runs a ticker frame by frame and checks the x of its scroll window against the width of the
 * baked text picture. The picture exists as soon as the constructor returns, so a test reads its
 * width first and works out its frame counts from it. Text that fits the window stays still, and
 * shutdown ends the movement for good.
 */
#include "flumora/display/ui/TextTicker.h"
#include "flumora/display/FontLibrary.h"
#include "support/StageFixture.h"
#include <gtest/gtest.h>

using flumora::TextTicker;

namespace {

class TextTickerTest : public testsupport::StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        // Tickers bake their text in the constructor, so the fonts are registered before a test
        // body builds one.
        flumora::FontLibrary::registerFonts();
    }
};

} // namespace

TEST_F(TextTickerTest, ScrollsOnePixelAFrameAndStartsAgainAtTheEnd)
{
    auto ticker = std::make_shared<TextTicker>(200, QStringLiteral("   Made by the Flumora team   "));
    stage().addChild(ticker);
    const int pictureWidth = ticker->bmpInfo()->bitmapData()->width();
    ASSERT_GT(pictureWidth, 300);
    EXPECT_EQ(ticker->scrollWindow(), runtime::Rect(0, 0, 200, ticker->bmpInfo()->bitmapData()->height()));
    EXPECT_FALSE(ticker->mouseEnabled());

    frames(10);
    EXPECT_EQ(ticker->scrollWindow().x(), 10);
    EXPECT_EQ(ticker->bmpInfo()->scrollRect(), ticker->scrollWindow());
    // For a picture 350 px wide, last is 150: x runs from 0 to 149, and the next frame shows 0
    // again.
    const int last = pictureWidth - 200; // the window's x never reaches this
    frames(last - 1 - 10);
    EXPECT_EQ(ticker->scrollWindow().x(), last - 1);
    frames(1);
    EXPECT_EQ(ticker->scrollWindow().x(), 0);
    frames(1);
    EXPECT_EQ(ticker->scrollWindow().x(), 1);

    ticker->setText(QStringLiteral("ignored"));
    ticker->shutdown();
    EXPECT_EQ(ticker->numChildren(), 0);
    frames(5); // no frame work after shutdown
    EXPECT_EQ(ticker->scrollWindow().x(), 1);
}

TEST_F(TextTickerTest, TextNoWiderThanItsWindowNeverMoves)
{
    auto ticker = std::make_shared<TextTicker>(600, QStringLiteral("Hi"));
    ASSERT_LE(ticker->bmpInfo()->bitmapData()->width(), 600);
    for (int i = 0; i < 3; ++i) {
        frames(1);
        EXPECT_EQ(ticker->scrollWindow().x(), 0);
    }
    ticker->shutdown();
}

// A line baked ahead gives every later ticker of that text the same picture, each its own copy:
// one ticker's shutdown leaves the next one whole.
TEST_F(TextTickerTest, ALineBakedAheadIsTheSameLineInEachTicker)
{
    const QString text = QStringLiteral("   baked ahead for the title   ");
    // Taken before bakeAhead sees this text, as the reference for both later tickers. The QImage
    // is held by value, so it outlives the temporary ticker.
    const QImage own = std::make_shared<TextTicker>(200, text)->bmpInfo()->bitmapData()->image();
    TextTicker::bakeAhead(text);
    auto first = std::make_shared<TextTicker>(200, text);
    EXPECT_EQ(first->bmpInfo()->bitmapData()->image(), own);
    first->shutdown();
    auto second = std::make_shared<TextTicker>(200, text);
    ASSERT_FALSE(second->bmpInfo()->bitmapData()->isDisposed());
    EXPECT_EQ(second->bmpInfo()->bitmapData()->image(), own);
    second->shutdown();
}
