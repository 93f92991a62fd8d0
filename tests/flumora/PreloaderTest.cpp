/*
 * Runs the preloader on a test stage, frame by frame, with a factory that counts how often the
 * application is made and a progress value the tests can change. While the progress is short of
 * its total, each frame updates the text and the bar. Once it is complete, the next frame drops
 * the loading display, makes the application a single time and leaves it as the only child.
 */
#include "flumora/Preloader.h"
#include "flumora/AppContext.h"
#include "flumora/display/FontLibrary.h"
#include "runtime/Stage.h"
#include "support/Screenshot.h"
#include "support/StageFixture.h"
#include <QColor>
#include <gtest/gtest.h>

using flumora::Preloader;

namespace {

// Stands in for the application controller.
class FakeApplication : public runtime::Sprite {};

class PreloaderTest : public testsupport::StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        flumora::FontLibrary::registerFonts();
    }

    // Without a progress source the preloader takes everything as loaded. The factory captures the
    // fixture, so made and app can be read from a test after the hand-over.
    std::shared_ptr<Preloader> addPreloader(Preloader::ProgressSource progress = {})
    {
        auto preloader = std::make_shared<Preloader>(
            [this]() -> runtime::DisplayObjectPtr {
                ++made;
                app = std::make_shared<FakeApplication>();
                return app;
            },
            std::move(progress));
        stage().addChild(preloader);
        return preloader;
    }

    int made = 0;
    std::shared_ptr<FakeApplication> app;
    // Starts incomplete, so a test that passes it on stays in the loading phase until it sets the
    // value itself.
    Preloader::Progress progress{10, 100};
};

} // namespace

TEST_F(PreloaderTest, WithEverythingLoadedItHandsOverOnTheFirstFrame)
{
    auto preloader = addPreloader();
    // Taken before the hand-over, since the pixels are checked for disposal once the preloader has
    // let go of its display.
    const runtime::BitmapDataPtr loadingPixels = preloader->loadingPicture()->bitmapData();
    EXPECT_EQ(preloader->loadingPicture()->x(), -115);
    EXPECT_EQ(made, 0);

    frames(1);

    EXPECT_TRUE(preloader->isHandedOver());
    EXPECT_EQ(made, 1);
    ASSERT_EQ(preloader->numChildren(), 1);
    EXPECT_EQ(preloader->getChildAt(0), app);
    EXPECT_TRUE(preloader->graphics().isEmpty());
    EXPECT_TRUE(loadingPixels->isDisposed());
    EXPECT_EQ(preloader->loadingText(), nullptr);
    EXPECT_EQ(preloader->progressBar(), nullptr);

    frames(100); // the frame step is over
    EXPECT_EQ(made, 1);
}

TEST_F(PreloaderTest, TheTextCyclesEveryEightyNineFramesAndKeepsItsPlace)
{
    // The lambda reads the member on each call, so assigning progress later in the test reaches
    // the running preloader.
    auto preloader = addPreloader([this] { return progress; });
    const auto& text = preloader->loadingText();
    EXPECT_EQ(text->text(), QStringLiteral("Loading..."));
    // The text is centred on x 400 while it holds all three dots. The position must then stay
    // fixed, or the word would jump as the dots change.
    const double x = text->x();
    EXPECT_DOUBLE_EQ(x, 400 - text->width() / 2);
    EXPECT_DOUBLE_EQ(text->y(), 400 - text->height() / 2);

    struct Case {
        int framesRun;
        const char* text;
    };
    // After n frames the counter has been n - 1 at the last step.
    const Case cases[] = {{1, "Loading."}, {30, "Loading."}, {31, "Loading.."}, {60, "Loading.."},
                          {61, "Loading..."}, {89, "Loading..."}, {90, "Loading."}, {120, "Loading.."}};
    int run = 0;
    for (const Case& c : cases) {
        // The cases give total frame counts, so they must stay in ascending order; only the
        // difference is run.
        frames(c.framesRun - run);
        run = c.framesRun;
        EXPECT_EQ(text->text(), QString::fromLatin1(c.text)) << "after " << c.framesRun << " frames";
        EXPECT_DOUBLE_EQ(text->x(), x);
    }
    EXPECT_EQ(preloader->frameCounter(), 120u - 89u);
    EXPECT_FALSE(preloader->isHandedOver());
    EXPECT_EQ(made, 0);

    progress = {100, 100};
    frames(1);
    EXPECT_TRUE(preloader->isHandedOver());
    EXPECT_EQ(made, 1);
}

TEST_F(PreloaderTest, TheBarFillsByTheShareLoaded)
{
    progress = {50, 100};
    auto preloader = addPreloader([this] { return progress; });
    frames(1);
    EXPECT_EQ(preloader->progressBar()->x(), 340);
    EXPECT_EQ(preloader->progressBar()->y(), 420);

    // Moves the left edge of the image to stage x -115, which is why the sample points below add
    // 115.
    stage().setVisibleRect(flumora::AppContext::screenRect());
    const QImage image = stage().renderToImage();
    testsupport::Screenshot::save(image, QStringLiteral("preloader"));
    // Image x = stage x + 115; the bar runs from stage x 340 to 460, its fill to 400.
    const QColor filled = image.pixelColor(340 + 30 + 115, 422);
    const QColor empty = image.pixelColor(340 + 90 + 115, 422);
    EXPECT_GT(filled.red(), 100);
    EXPECT_LT(empty.red(), filled.red() - 60);
}
