// The window paints only what changed, frame by frame, through real scenes of the game; at every
// few frames the picture so kept must equal a full repaint to the pixel, and it must have cost
// less than repainting everything.
#include "support/ApplicationHarness.h"
#include "flumora/display/StoryScreen.h"
#include "support/RepaintCheck.h"
#include <memory>

using namespace apptest;

namespace {

class RepaintScenario : public ApplicationHarness {
protected:
    // Runs frames one at a time as the window does, painting what changed after each, and
    // compares with a full repaint every third frame. Returns the differing pixels found.
    int watch(int frames, const QString& name)
    {
        if (!m_check)
            m_check = std::make_unique<testsupport::RepaintCheck>(stage());
        int differing = 0;
        for (int i = 1; i <= frames; ++i) {
            stage().runFrame();
            m_check->paintChanges();
            ++m_frames;
            if (i % 3 == 0 || i == frames)
                differing += m_check->paintAndCompare(QStringLiteral("repaint-%1-%2").arg(name).arg(i));
        }
        return differing;
    }
    // Share of the full-screen pixels painted per frame since the watch began.
    double paintedShare() const
    {
        return m_frames ? static_cast<double>(m_check->paintedPixels()) / (1024.0 * 600.0 * m_frames) : 0;
    }

    std::unique_ptr<testsupport::RepaintCheck> m_check;
    long long m_frames = 0;
};

TEST_F(RepaintScenario, TitleAndStoryPageTurns)
{
    launch();
    ASSERT_TRUE(advanceUntil([&] { return app().titleScreen() != nullptr; }));
    EXPECT_EQ(watch(240, "title-entrance"), 0) << "hills rising, title art assembling, menu sliding in";
    EXPECT_EQ(watch(60, "title-ticker"), 0) << "the credits ticker alone";
    startNewGame(); // the first campaign level has a story page before it
    ASSERT_TRUE(advanceUntil([&] { return app().storyScreen() != nullptr; }));
    EXPECT_EQ(watch(150, "story-opens"), 0) << "the page turns open";
    ASSERT_TRUE(advanceUntil([&] { return skipStoryIfShown(); }));
    EXPECT_EQ(watch(90, "story-closes"), 0) << "the page turns away";
    EXPECT_LT(paintedShare(), 0.9);
}

TEST_F(RepaintScenario, TurningTileRunningLiquidAndADialogOverTheLevel)
{
    useLevels(turnOneLevels(2, 1));
    launch();
    startNewGame();
    ASSERT_TRUE(waitForLevelStart());
    EXPECT_EQ(watch(30, "level-stands"), 0);
    clickTile(1, 0);
    EXPECT_EQ(watch(30, "tile-turns"), 0);
    EXPECT_EQ(watch(150, "liquid-runs"), 0);
    app().pause();
    EXPECT_EQ(watch(90, "pause-menu"), 0) << "the menu over the dimming level";
    ASSERT_TRUE(app().pauseMenu());
    ASSERT_TRUE(advanceUntil([&] { return app().pauseMenu()->btnMenu()->parent() != nullptr; }));
    clickOn(*app().pauseMenu()->btnMenu());
    EXPECT_EQ(watch(60, "question"), 0) << "the question over the menu";
    EXPECT_LT(paintedShare(), 0.9);
}

// Once a screen stands still, nothing is painted at all.
TEST_F(RepaintScenario, AStillBoardPaintsNothing)
{
    useLevels(turnOneLevels(2, 100));
    launch();
    startNewGame(QStringLiteral("relaxed (easy)")); // the liquid waits for fast-forward
    ASSERT_TRUE(waitForLevelStart());
    advance(8000); // the entrance and the banner are over
    testsupport::RepaintCheck check(stage());
    long long painted = 0;
    for (int i = 0; i < 60; ++i) {
        stage().runFrame();
        painted += testsupport::areaOf(check.paintChanges());
    }
    // The HUD clock ticks once a second: at most two strips of it in two seconds.
    EXPECT_LT(painted, 2 * 1024 * 60);
}

} // namespace
