#include "flumora/display/StoryScreen.h"
#include "flumora/AppContext.h"
#include "flumora/Application.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/FontLibrary.h"
#include "flumora/display/story/StoryPage.h"
#include "flumora/display/ui/TextButton.h"
#include "flumora/events/AdEvent.h"
#include "runtime/Shape.h"
#include "runtime/Tween.h"
#include "support/FakeHostBridge.h"
#include "support/Screenshot.h"
#include "support/StageFixture.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include <QFile>
#include <QImage>
#include <QStringList>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <memory>

using flumora::StoryPage;
using flumora::StoryScreen;

namespace {

constexpr double kFrameMs = 1000.0 / 30;

// Colours of the screen beneath the story, so the turning pictures can be told apart.
constexpr std::uint32_t kLeftColour = 0xFFD03030;   // screen x −115..397
constexpr std::uint32_t kRightColour = 0xFF3050D0;  // screen x 397..909
constexpr std::uint32_t kStripeColour = 0xFF30C040; // screen x −115..−100, far left
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

class StoryScreenTest : public testsupport::StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        flumora::FontLibrary::registerFonts();
        stage().setVisibleRect(flumora::AppContext::screenRect());
        auto scene = std::make_shared<runtime::Shape>();
        auto& g = scene->graphics();
        g.beginFill(kLeftColour & 0xFFFFFF, 1);
        g.drawRect(-115, 0, 512, 600);
        g.endFill();
        g.beginFill(kRightColour & 0xFFFFFF, 1);
        g.drawRect(397, 0, 512, 600);
        g.endFill();
        g.beginFill(kStripeColour & 0xFFFFFF, 1);
        g.drawRect(-115, 0, 15, 600);
        g.endFill();
        stage().addChild(scene);
        vozevozeruvu::SoundManager::getInstance().setSoundVolume(1);
    }
    void TearDown() override
    {
        if (screen)
            screen->shutdown();
        screen.reset();
        flumora::Application::setNw(nullptr);
        vozevozeruvu::SoundManager::getInstance().stopNarration();
        vozevozeruvu::SoundManager::getInstance().setSoundVolume(1);
        StageFixture::TearDown();
    }

    // As the owner does: construct, listen, show at once.
    void show(int index, std::optional<flumora::LevelDef> next = std::nullopt)
    {
        screen = std::make_shared<StoryScreen>(index, std::move(next));
        screen->addEventListener(StoryScreen::CLOSE, [this](runtime::Event& e) {
            EXPECT_FALSE(e.bubbles());
            ++closes;
        });
        stage().addChild(screen);
    }
    void openFully() { advance(StoryScreen::TURN_SECONDS * 1000 + kFrameMs); }
    // Frames until the closing turn starts (bounded).
    int framesUntilClosing(int limit = 2000)
    {
        int n = 0;
        while (!screen->isClosing() && n < limit) {
            frames(1);
            ++n;
        }
        return n;
    }
    void clickSkip()
    {
        const runtime::Rect r = screen->btnSkip()->getBounds(&stage());
        click(r.center().x(), r.center().y());
    }

    std::shared_ptr<StoryScreen> screen;
    int closes = 0;
};

TEST_F(StoryScreenTest, GeometryAndStoryIndices)
{
    show(1);
    EXPECT_EQ(screen->centerX(), 397);
    EXPECT_EQ(screen->centerY(), 300);
    EXPECT_EQ(screen->singlePageWidth(), 512);
    EXPECT_EQ(screen->twoPageWidth(), 1024);
    EXPECT_EQ(screen->pageHeight(), 600);

    const std::pair<int, int> table[] = {{0, 0}, {25, 1}, {55, 2}, {100, 3}, {-1, -1}, {1, -1}, {24, -1},
                                         {26, -1}, {54, -1}, {56, -1}, {99, -1}, {101, -1}};
    for (auto [level, story] : table)
        EXPECT_EQ(StoryScreen::getScreenIndexForLevel(level), story) << level;
    EXPECT_EQ(StoryScreen::getFinalStoryIndex(), 3);
}

TEST_F(StoryScreenTest, OpeningTurnShowsTheScreenThenThePage)
{
    int hideAds = 0;
    stage().addEventListener(flumora::AdEvent::HIDE_AD, [&hideAds](runtime::Event&) { ++hideAds; });
    show(1, flumora::LevelDef(25, QStringLiteral("Cold Snap")));
    EXPECT_EQ(hideAds, 1);
    ASSERT_TRUE(screen->nextLevelDef.has_value());
    EXPECT_EQ(screen->nextLevelDef->index, 25u);

    // The leaf is the screen's right half; the left half is kept mirrored for the end.
    ASSERT_TRUE(screen->bmpRight());
    EXPECT_EQ(screen->bmpRight()->x(), 397);
    EXPECT_EQ(screen->bmpRight()->rotationY(), 0);
    const auto front = screen->bmpRight()->bitmapData();
    EXPECT_FALSE(front->transparent());
    EXPECT_EQ(front->width(), 512);
    EXPECT_EQ(front->getPixel32(5, 300), kRightColour);
    const auto underLeft = screen->bdUnderLeft();
    ASSERT_TRUE(underLeft);
    EXPECT_EQ(underLeft->width(), 512);
    EXPECT_EQ(underLeft->getPixel32(505, 300), kStripeColour); // the far-left stripe, mirrored to the right edge
    EXPECT_EQ(underLeft->getPixel32(20, 300), kLeftColour);
    ASSERT_TRUE(screen->bmpUnderRight());
    EXPECT_EQ(screen->bmpUnderRight()->x(), 397);

    // The page waits on frame 1, off the display; the skip button is hidden and cannot be pressed.
    ASSERT_TRUE(screen->mcPage());
    EXPECT_EQ(screen->mcPage()->currentFrame(), 1);
    EXPECT_FALSE(screen->mcPage()->isPlaying());
    EXPECT_EQ(screen->pageContainer()->parent(), nullptr);
    EXPECT_FALSE(screen->btnSkip()->visible());
    advance(500);
    testsupport::Screenshot::save(stage(), QStringLiteral("story_opening_early"));
    clickSkip();
    EXPECT_FALSE(screen->isClosing());

    // Past 90° the leaf carries the page's left half.
    advance(800);
    ASSERT_TRUE(screen->bmpRight());
    EXPECT_GT(screen->bmpRight()->rotationY(), 90);
    EXPECT_EQ(screen->bmpRight()->bitmapData(), screen->bdStoryLeft());
    EXPECT_TRUE(front->isDisposed());
    testsupport::Screenshot::save(stage(), QStringLiteral("story_opening_turn"));

    openFully();
    EXPECT_FALSE(screen->isOpening());
    EXPECT_EQ(screen->bmpRight(), nullptr);
    EXPECT_EQ(screen->bmpUnderRight(), nullptr);
    EXPECT_EQ(screen->bdUnderLeft(), underLeft);
    EXPECT_EQ(screen->bmpWhite()->parent(), screen.get());
    EXPECT_EQ(screen->pageContainer()->parent(), screen.get());
    EXPECT_TRUE(screen->btnSkip()->visible());
    EXPECT_EQ(screen->getChildAt(screen->numChildren() - 1), screen->btnSkip());
    EXPECT_TRUE(screen->mcPage()->isPlaying());
    EXPECT_EQ(closes, 0);
    // The backdrop is the shared white picture stretched over the screen.
    EXPECT_EQ(screen->bmpWhite()->bitmapData(), StoryScreen::bdWhite());
    EXPECT_EQ(screen->bmpWhite()->getBounds(screen.get()), flumora::AppContext::screenRect());
}

TEST_F(StoryScreenTest, SkipButtonSitsAtTheBottomRight)
{
    show(2);
    const auto& skip = screen->btnSkip();
    EXPECT_EQ(skip->getLabel(), QStringLiteral("[skip]"));
    EXPECT_EQ(skip->unfilteredHeight(), 38);
    EXPECT_DOUBLE_EQ(skip->x(), 909 - skip->unfilteredWidth() - 5);
    EXPECT_DOUBLE_EQ(skip->y(), 600 - 38 - 15);
}

TEST_F(StoryScreenTest, FirstStoryTurnsAwayAtFrame575ThoughItsClipIsLonger)
{
    show(0);
    openFully();
    const std::shared_ptr<StoryPage> clip = screen->mcPage();
    ASSERT_TRUE(clip);
    EXPECT_GT(clip->totalFrames(), StoryScreen::STORY_ONE_END_FRAME);
    framesUntilClosing();
    ASSERT_TRUE(screen->isClosing());
    EXPECT_EQ(clip->currentFrame(), StoryScreen::STORY_ONE_END_FRAME);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(clip->parent(), nullptr);
    EXPECT_EQ(screen->mcPage(), nullptr);
    EXPECT_EQ(screen->btnSkip()->parent(), nullptr);

    advance(StoryScreen::TURN_SECONDS * 1000 + kFrameMs);
    EXPECT_EQ(closes, 1);
    advance(3000);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(screen->nextLevelDef.has_value());
}

TEST_F(StoryScreenTest, LaterStoriesTurnAwayOnTheirLastFrame)
{
    for (int index : {1, 2, 3}) {
        SCOPED_TRACE(index);
        closes = 0;
        show(index);
        openFully();
        const std::shared_ptr<StoryPage> clip = screen->mcPage();
        ASSERT_TRUE(clip);
        framesUntilClosing();
        ASSERT_TRUE(screen->isClosing());
        EXPECT_EQ(clip->currentFrame(), clip->totalFrames());
        EXPECT_EQ(clip->parent(), nullptr);
        EXPECT_EQ(screen->btnSkip()->parent(), nullptr);
        advance(StoryScreen::TURN_SECONDS * 1000 + kFrameMs);
        EXPECT_EQ(closes, 1);
        screen->shutdown();
        stage().removeChild(screen.get());
    }
}

TEST_F(StoryScreenTest, SkipStartsTheClosingTurnFromTheFrameShown)
{
    show(1);
    openFully();
    frames(90);
    const std::shared_ptr<StoryPage> clip = screen->mcPage();
    ASSERT_TRUE(clip);
    const int shownFrame = clip->currentFrame();
    // Anything a page puts left of screen x 0 stays out of the turning pictures.
    auto stray = std::make_shared<runtime::Shape>();
    stray->graphics().beginFill(0xFF00FF, 1);
    stray->graphics().drawRect(-110, 100, 100, 100);
    stray->graphics().endFill();
    screen->pageContainer()->addChild(stray);
    const QImage before = stage().renderToImage();

    clickSkip();
    ASSERT_TRUE(screen->isClosing());
    EXPECT_EQ(clip->currentFrame(), shownFrame);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(clip->parent(), nullptr);
    EXPECT_EQ(screen->mcPage(), nullptr);
    EXPECT_EQ(screen->btnSkip()->parent(), nullptr);
    EXPECT_EQ(screen->bmpWhite()->parent(), nullptr);
    ASSERT_TRUE(screen->bmpLeft() && screen->bmpRight());
    EXPECT_EQ(screen->bmpLeft()->x(), -115);
    EXPECT_EQ(screen->bmpRight()->x(), 397);
    EXPECT_EQ(screen->bmpLeft()->bitmapData()->getPixel32(50, 150), kWhite);

    // The two halves show the page as it was (right of the stray strip, left of where the skip
    // button was).
    const QImage after = stage().renderToImage();
    ASSERT_EQ(before.size(), after.size());
    // Moving pieces at fractional places may be smoothed a shade differently in a picture.
    int differing = 0, sampled = 0;
    for (int y = 0; y < after.height(); y += 3)
        for (int x = 115; x < 115 + 790; x += 3, ++sampled) {
            const QRgb a = before.pixel(x, y), b = after.pixel(x, y);
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            differing += d > 60;
        }
    EXPECT_LT(differing, sampled / 200);
    testsupport::Screenshot::save(before, QStringLiteral("story_skip_before"));
    testsupport::Screenshot::save(after, QStringLiteral("story_skip_start"));

    // Past 90° the leaf shows the left half of the screen from before the story.
    advance(1300);
    EXPECT_EQ(screen->bmpRight()->bitmapData(), screen->bdUnderLeft());
    testsupport::Screenshot::save(stage(), QStringLiteral("story_closing_turn"));
    EXPECT_EQ(closes, 0);
    advance(StoryScreen::TURN_SECONDS * 1000);
    EXPECT_EQ(closes, 1);
    // The finished book shows the screen as it was on the left; the right half is uncovered.
    const QImage done = stage().renderToImage();
    EXPECT_EQ(done.pixel(300, 300), kLeftColour);
    EXPECT_EQ(done.pixel(5, 300), kStripeColour);
    EXPECT_EQ(done.pixel(800, 300), kRightColour);
}

// Shown as a modal, the story stands over a dimming blocker added after it was made: the turning
// leaves show the screen as it stands beneath the story, so that no step in brightness shows at
// the spine while a leaf turns.
TEST_F(StoryScreenTest, TheLeavesMatchTheScreenBeneathTheStory)
{
    screen = std::make_shared<StoryScreen>(1);
    screen->addEventListener(StoryScreen::CLOSE, [this](runtime::Event&) { ++closes; });
    auto blocker = std::make_shared<runtime::Shape>();
    blocker->graphics().beginFill(0x000000, 0.1);
    blocker->graphics().drawRect(-115, 0, 1024, 600);
    blocker->graphics().endFill();
    stage().addChild(blocker);
    stage().addChild(screen);
    screen->setVisible(false);
    const QImage beneath = stage().renderToImage();
    screen->setVisible(true);
    ASSERT_NE(beneath.pixel(115 + 200, 300), kLeftColour) << "the blocker dims the screen";

    // The leaf lies flat on the right half as the opening turn starts ...
    EXPECT_EQ(stage().renderToImage().pixel(115 + 600, 300), beneath.pixel(115 + 600, 300));
    // ... and on the left half as the closing turn ends, beside the screen uncovered again.
    openFully();
    clickSkip();
    advance(StoryScreen::TURN_SECONDS * 1000 + kFrameMs);
    ASSERT_EQ(closes, 1);
    const QImage done = stage().renderToImage();
    for (const int x : {200, 390, 404, 600})
        EXPECT_EQ(done.pixel(115 + x, 300), beneath.pixel(115 + x, 300)) << "at x " << x;
}

TEST_F(StoryScreenTest, VolumeFollowsTheEffectsAndGoesSilentOnMute)
{
    auto bridge = std::make_shared<testsupport::FakeHostBridge>();
    flumora::Application::setNw(bridge);
    auto& sound = vozevozeruvu::SoundManager::getInstance();
    sound.setSoundVolume(0.6);
    show(2);
    EXPECT_DOUBLE_EQ(screen->mcPage()->soundVolume(), 0.6);
    openFully();
    frames(2);
    // The narration plays as the page's own sound, at the page's volume.
    EXPECT_EQ(sound.currentNarration(), &flumora::AssetLibrary::StoryPageThreeNarration);
    EXPECT_TRUE(screen->mcPage()->isNarrating());
    EXPECT_NEAR(sound.mixerNarrationVolume(), 0.6, 0.01);

    screen->muteVolume();
    EXPECT_EQ(screen->mcPage()->soundVolume(), 0);
    EXPECT_EQ(sound.mixerNarrationVolume(), 0);
    sound.setSoundVolume(0.8);
    EXPECT_EQ(sound.mixerNarrationVolume(), 0); // the effects volume does not wake it
    screen->resetVolume();
    EXPECT_DOUBLE_EQ(screen->mcPage()->soundVolume(), 0.8);
    EXPECT_NEAR(sound.mixerNarrationVolume(), 0.8, 0.01);
    ASSERT_EQ(bridge->lines.size(), 1);
    EXPECT_EQ(bridge->lines[0], QStringLiteral("story.resetvolume:0.8"));

    // Once the closing turn starts the page and its voice are gone; the log line still comes.
    clickSkip();
    EXPECT_EQ(sound.currentNarration(), nullptr);
    screen->muteVolume();
    sound.setSoundVolume(0.5);
    screen->resetVolume();
    EXPECT_EQ(screen->mcPage(), nullptr);
    ASSERT_EQ(bridge->lines.size(), 2);
    EXPECT_EQ(bridge->lines[1], QStringLiteral("story.resetvolume:0.5"));
}

TEST_F(StoryScreenTest, ShutdownLeavesNothingRunning)
{
    show(3, flumora::LevelDef(3));
    advance(1000);
    screen->shutdown();
    EXPECT_EQ(screen->mcPage(), nullptr);
    EXPECT_EQ(screen->btnSkip(), nullptr);
    EXPECT_EQ(screen->bmpRight(), nullptr);
    EXPECT_EQ(screen->bdUnderLeft(), nullptr);
    EXPECT_EQ(screen->pageContainer(), nullptr);
    EXPECT_FALSE(screen->nextLevelDef.has_value());
    EXPECT_EQ(runtime::Tween::activeCount(), 0);
    advance(10000);
    EXPECT_EQ(closes, 0);
    screen->shutdown(); // twice is harmless
}

// --- the page clips ---------------------------------------------------------------------------

class StoryPageTest : public testsupport::StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        flumora::FontLibrary::registerFonts();
        stage().setVisibleRect(flumora::AppContext::screenRect());
    }
};

TEST_F(StoryPageTest, EveryPageIsAScriptedNarratedClip)
{
    const vozevozeruvu::Asset* clips[] = {&flumora::AssetLibrary::StoryPageOneClass, &flumora::AssetLibrary::StoryPageTwoClass,
                                          &flumora::AssetLibrary::StoryPageThreeClass,
                                          &flumora::AssetLibrary::StoryPageFourClass};
    const vozevozeruvu::Asset* voices[] = {
        &flumora::AssetLibrary::StoryPageOneNarration, &flumora::AssetLibrary::StoryPageTwoNarration,
        &flumora::AssetLibrary::StoryPageThreeNarration, &flumora::AssetLibrary::StoryPageFourNarration};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(clips[i]->name.toStdString());
        auto page = std::dynamic_pointer_cast<StoryPage>(clips[i]->build());
        ASSERT_TRUE(page);
        EXPECT_NE(page, std::dynamic_pointer_cast<StoryPage>(clips[i]->build())); // a fresh clip each time
        EXPECT_TRUE(page->hasScript());
        EXPECT_EQ(&page->narration(), voices[i]);
        EXPECT_TRUE(QFile::exists(voices[i]->path));
        ASSERT_GE(page->captions().size(), 3u);
        // Captions follow one another without overlapping, inside the clip.
        int previousEnd = 0;
        for (const auto& c : page->captions()) {
            EXPECT_GT(c.from, previousEnd);
            EXPECT_GE(c.to, c.from);
            previousEnd = c.to;
        }
        EXPECT_EQ(page->captions().back().to, page->totalFrames());
        if (i == 0) {
            EXPECT_GE(page->totalFrames(), StoryScreen::STORY_ONE_END_FRAME);
        }
        // Only the caption of the moment shows.
        for (size_t k = 0; k < page->captions().size(); ++k) {
            const auto& c = page->captions()[k];
            page->gotoAndStop((c.from + c.to) / 2);
            for (size_t j = 0; j < page->captionBitmaps().size(); ++j)
                EXPECT_EQ(page->captionBitmaps()[j]->visible(), j == k) << "caption " << k << " shown with " << j;
        }
        page->gotoAndStop(1);
        for (const auto& bmp : page->captionBitmaps())
            EXPECT_FALSE(bmp->visible());
    }
}

TEST_F(StoryPageTest, NarrationStartsWithThePlayAndStopsWithTheClip)
{
    auto& sound = vozevozeruvu::SoundManager::getInstance();
    auto page = std::dynamic_pointer_cast<StoryPage>(flumora::AssetLibrary::StoryPageTwoClass.build());
    page->gotoAndStop(1);
    // Off the stage it stays silent even when told to play.
    page->play();
    frames(3);
    EXPECT_EQ(sound.currentNarration(), nullptr);

    page->gotoAndStop(1);
    page->setPosition(397, 300);
    stage().addChild(page);
    frames(3);
    EXPECT_EQ(sound.currentNarration(), nullptr);
    page->play();
    frames(1);
    EXPECT_EQ(page->currentFrame(), StoryPage::FIRST_SPOKEN_FRAME);
    EXPECT_EQ(sound.currentNarration(), &flumora::AssetLibrary::StoryPageTwoNarration);
    page->setSoundVolume(0.25);
    EXPECT_NEAR(sound.mixerNarrationVolume(), 0.25, 0.01);
    frames(20);
    page->stop();
    frames(1);
    EXPECT_EQ(sound.currentNarration(), nullptr);

    // Leaving the stage silences it too.
    auto again = std::dynamic_pointer_cast<StoryPage>(flumora::AssetLibrary::StoryPageTwoClass.build());
    again->gotoAndStop(1);
    stage().addChild(again);
    again->play();
    frames(2);
    EXPECT_EQ(sound.currentNarration(), &flumora::AssetLibrary::StoryPageTwoNarration);
    stage().removeChild(again.get());
    EXPECT_EQ(sound.currentNarration(), nullptr);
    stage().removeChild(page.get());
}

// Frames of every page for a person to look at (test artifacts).
TEST_F(StoryPageTest, PagesRenderInsideTheDesignStage)
{
    const vozevozeruvu::Asset* clips[] = {&flumora::AssetLibrary::StoryPageOneClass, &flumora::AssetLibrary::StoryPageTwoClass,
                                          &flumora::AssetLibrary::StoryPageThreeClass,
                                          &flumora::AssetLibrary::StoryPageFourClass};
    // On white, as the story screen shows them.
    auto paper = std::make_shared<runtime::Shape>();
    paper->graphics().beginFill(0xFFFFFF, 1);
    paper->graphics().drawRect(-115, 0, 1024, 600);
    paper->graphics().endFill();
    stage().addChild(paper);
    for (int i = 0; i < 4; ++i) {
        auto page = std::dynamic_pointer_cast<StoryPage>(clips[i]->build());
        page->setPosition(397, 300);
        stage().addChild(page);
        const int total = page->totalFrames();
        for (int frame : {60, total / 3, total / 2, (2 * total) / 3, total - 40}) {
            page->gotoAndStop(frame);
            // Nothing of the page reaches left of the design stage or below the screen.
            const runtime::Rect bounds = page->getBounds(&stage());
            EXPECT_GE(bounds.left(), -0.5) << clips[i]->name.toStdString() << " frame " << frame;
            EXPECT_LE(bounds.bottom(), 600.5) << clips[i]->name.toStdString() << " frame " << frame;
            testsupport::Screenshot::save(stage(), QStringLiteral("story_page%1_f%2").arg(i + 1).arg(frame, 3, 10, QChar('0')));
        }
        stage().removeChild(page.get());
    }
}

} // namespace
