#include "runtime/Stage.h"
#include "vozevozeruvu/display/BitmapClip.h"
#include <gtest/gtest.h>

using namespace vozevozeruvu;

namespace {
// A strip of 26 frames of 128 × 128, frame n filled with a colour that encodes n.
runtime::BitmapDataPtr sheet(std::uint32_t base)
{
    auto data = std::make_shared<runtime::BitmapData>(26 * 128, 128, true, 0);
    for (int n = 1; n <= 26; ++n)
        data->fillRect(QRect((n - 1) * 128, 0, 128, 128), base | static_cast<std::uint32_t>(n));
    return data;
}
} // namespace

TEST(BitmapClip, PlaysFramesOneToTwentySixOnceAndStaysOnTheLast)
{
    auto stage = std::make_shared<runtime::Stage>();
    auto clip = std::make_shared<BitmapClip>(sheet(0xFF000000), QRect(0, 0, 128, 128), 26, true, 2);
    stage->addChild(clip);
    ASSERT_EQ(clip->totalFrames(), 26);

    std::vector<int> seen;
    clip->addEventListener(runtime::Event::ENTER_FRAME, [&](runtime::Event&) { seen.push_back(clip->currentFrame()); });
    clip->gotoAndPlay(1, false);
    EXPECT_EQ(clip->currentFrame(), 1);
    for (int i = 0; i < 200; ++i)
        stage->runFrame();

    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 1);
    for (size_t i = 1; i < seen.size(); ++i)
        ASSERT_GE(seen[i], seen[i - 1]) << "went back at display frame " << i;
    for (int n = 1; n <= 26; ++n)
        EXPECT_NE(std::find(seen.begin(), seen.end(), n), seen.end()) << "frame " << n << " skipped";
    EXPECT_EQ(seen.back(), 26);
    EXPECT_FALSE(clip->isPlaying());

    // It shows the last frame of the sheet, and a swapped-in sheet of the same layout at the same frame.
    QImage shot = stage->renderToImage();
    EXPECT_EQ(shot.pixel(64, 64), 0xFF00001Au);
    clip->setSpriteSheet(sheet(0xFF00FF00));
    shot = stage->renderToImage();
    EXPECT_EQ(shot.pixel(64, 64), 0xFF00FF1Au);
}

TEST(BitmapClip, FramesAreReadAcrossAGridSheet)
{
    // 4 cells per row: frame 6 is the second cell of the second row.
    auto grid = std::make_shared<runtime::BitmapData>(4 * 32, 7 * 32, true, 0);
    BitmapClip across(grid, QRect(0, 0, 32, 32), 26);
    EXPECT_EQ(across.frameSourceRect(6), QRect(32, 32, 32, 32));
    BitmapClip down(grid, QRect(0, 0, 32, 32), 26, false);
    EXPECT_EQ(down.frameSourceRect(9), QRect(32, 32, 32, 32));
    EXPECT_EQ(across.frameSourceRect(99), across.frameSourceRect(26));
}

TEST(BitmapClip, OnlyAPlayingClipKeepsAStillStageRunning)
{
    auto stage = std::make_shared<runtime::Stage>();
    auto clip = std::make_shared<BitmapClip>(sheet(0xFF000000), QRect(0, 0, 128, 128), 26, true, 2);
    stage->addChild(clip);
    EXPECT_EQ(stage->idleFramesAhead(10), 10) << "a clip that waits to be played";
    clip->gotoAndPlay(1, false);
    EXPECT_EQ(stage->idleFramesAhead(10), 0);
    for (int i = 0; i < 60; ++i)
        stage->runFrame();
    ASSERT_EQ(clip->currentFrame(), 26);
    EXPECT_EQ(stage->idleFramesAhead(10), 10) << "stopped on its last frame";
    // A listener of someone else's is work the clip does not know about.
    const auto id = clip->addEventListener(runtime::Event::ENTER_FRAME, [](runtime::Event&) {});
    EXPECT_EQ(stage->idleFramesAhead(10), 0);
    clip->removeEventListener(id);
    EXPECT_EQ(stage->idleFramesAhead(10), 10);
}
