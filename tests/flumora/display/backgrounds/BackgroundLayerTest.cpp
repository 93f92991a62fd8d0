/*
 * Checks how BackgroundLayer replaces one background by another. A first load shows its scene
 * directly; a later one lets the old scene fade out for about a second, shuts it down and only
 * then puts the new one on display. During that swap getBackground() already returns the new
 * scene, while shown() lists what is really on the layer, and the tests compare the two. Further
 * cases cover a repeated id, an alias, a load during a swap and an unknown id.
 */
#include "flumora/display/backgrounds/BackgroundLayer.h"
#include "flumora/display/backgrounds/assets/DaySky.h"
#include "flumora/display/backgrounds/assets/NightHills.h"
#include "flumora/display/backgrounds/assets/OuterSpace.h"
#include "runtime/Tween.h"
#include "support/StageFixture.h"
#include <QColor>
#include <QImage>
#include <QStringList>
#include <algorithm>

using namespace flumora;

namespace {

// Brightest channel value found on a coarse grid of the picture.
int brightest(const QImage& image)
{
    // Uses the strongest single channel, not an average, so a small bright or strongly coloured
    // spot is enough to show that the picture is not black.
    int best = 0;
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7) {
            const QColor c = image.pixelColor(x, y);
            best = std::max({best, c.red(), c.green(), c.blue()});
        }
    return best;
}

// Kept outside the fixture because a Qt message handler is a plain function and cannot carry an
// object with it.
QStringList warnings;
void keepWarnings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // Messages of other types are dropped, so the count at the end of the test covers warnings
    // only.
    if (type == QtWarningMsg)
        warnings << text;
}

class BackgroundLayerTest : public testsupport::StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        layer = std::make_shared<BackgroundLayer>();
        stage().addChild(layer);
    }
    // The backgrounds that are children of the layer, bottom to top.
    std::vector<Background*> shown() const
    {
        // The pointers are borrowed from the layer and valid only while it holds the children.
        // Children of other types are skipped.
        std::vector<Background*> out;
        for (const auto& child : layer->children())
            if (auto* bg = dynamic_cast<Background*>(child.get()))
                out.push_back(bg);
        return out;
    }
    std::shared_ptr<BackgroundLayer> layer;
};

TEST_F(BackgroundLayerTest, FirstLoadShowsAtOnce)
{
    layer->load(Background::NIGHT_HILLS);
    auto bg = layer->getBackground();
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->getId(), "NightHills");
    EXPECT_FALSE(layer->isSwapping());
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0], bg.get());
    // The entry has begun, with no exit first: the sky wash starts invisible and fades in.
    auto hills = std::dynamic_pointer_cast<NightHills>(bg);
    ASSERT_TRUE(hills);
    EXPECT_EQ(bg->alpha(), 1);
    // No time has passed since load(), so this is the first state of the entry: the assets are
    // fully black while the background itself is opaque.
    EXPECT_EQ(hills->spriteAssets->colorTransform(), Background::towardBlack(1));
}

TEST_F(BackgroundLayerTest, LoadingTheCurrentIdChangesNothing)
{
    layer->load(Background::NIGHT_HILLS);
    advance(6000);
    auto bg = layer->getBackground();
    // A quiet start is needed for the check below: any tween counted after the second load would
    // have been started by it.
    ASSERT_EQ(runtime::Tween::activeCount(), 0);

    layer->load(Background::NIGHT_HILLS);
    EXPECT_EQ(layer->getBackground(), bg);
    EXPECT_FALSE(layer->isSwapping());
    EXPECT_EQ(runtime::Tween::activeCount(), 0) << "no animation plays";
    advance(2000);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0], bg.get());
    EXPECT_EQ(bg->alpha(), 1);
}

TEST_F(BackgroundLayerTest, BlueSkyOverTheDaySkySwapsInAFreshDaySky)
{
    layer->load(Background::DAY_SKY);
    advance(2000);
    auto first = layer->getBackground();

    layer->load(Background::BLUE_SKY);
    // Holding both pointers keeps the old sky alive after the layer drops it, so its shutdown can
    // still be examined.
    auto second = layer->getBackground();
    ASSERT_TRUE(second);
    // Both ids lead to the same class, yet loading the alias is not treated as loading the current
    // background.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getId(), "DaySky");
    EXPECT_TRUE(layer->isSwapping());

    advance(500);
    EXPECT_LT(first->alpha(), 1) << "the old day sky fades out";
    EXPECT_GT(first->alpha(), 0);
    // The clock is at 1.1 s, just after the one-second exit, so only the new sky is left on the
    // layer.
    advance(600);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0], second.get());
    EXPECT_EQ(first->numChildren(), 0) << "the old one is shut down";
    EXPECT_FALSE(layer->isSwapping());
    advance(1100);
    EXPECT_EQ(second->alpha(), 1);
}

// darken and lighten calls reach the new background before it is on display.
TEST_F(BackgroundLayerTest, GetBackgroundRightAfterASwappingLoadIsTheNewOne)
{
    layer->load(Background::NIGHT_HILLS);
    advance(6000);
    auto old = layer->getBackground();

    layer->load(Background::DAY_SKY);
    auto day = std::dynamic_pointer_cast<DaySky>(layer->getBackground());
    ASSERT_TRUE(day);
    EXPECT_EQ(day->parent(), nullptr) << "not on display yet";
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0], old.get());

    // Dims the new sky while it has no parent. The value 0.7 is its fully dimmed alpha, and the
    // entry that follows must keep it and not fade up to 1.
    day->darken(0, true);
    EXPECT_DOUBLE_EQ(day->sky()->alpha(), 0.7);
    advance(2500);
    EXPECT_EQ(day->parent(), layer.get());
    EXPECT_DOUBLE_EQ(day->sky()->alpha(), 0.7) << "still dimmed after its entry";
}

TEST_F(BackgroundLayerTest, BlackGroundShowsBetweenTheOldExitAndTheNewEntry)
{
    layer->load(Background::NIGHT_HILLS);
    advance(6000);
    const int lit = brightest(stage().renderToImage());
    // Makes sure the scene is bright enough for the dark moment below to mean something.
    ASSERT_GT(lit, 60);

    layer->load(Background::DAY_SKY);
    advance(500);
    EXPECT_GT(brightest(stage().renderToImage()), 30) << "the night hills are half faded";

    // Run frames until the swap goes through: the day sky has just started at alpha 0.
    for (int i = 0; i < 40 && layer->isSwapping(); ++i)
        frames(1);
    ASSERT_FALSE(layer->isSwapping());
    // Leaves a little room above pure black for the first frame of the new fade.
    EXPECT_LE(brightest(stage().renderToImage()), 12) << "black between the two";

    advance(500);
    EXPECT_GT(brightest(stage().renderToImage()), 60) << "the day sky fades in";
}

TEST_F(BackgroundLayerTest, ALoadDuringASwapEndsWithTheNewestShown)
{
    layer->load(Background::NIGHT_HILLS);
    advance(6000);
    layer->load(Background::DAY_SKY);
    // Kept so that the sky, which never gets its turn, can be checked for shutdown at the end.
    auto pending = layer->getBackground();
    advance(300);
    // Arrives 0.3 s into the exit of the night hills, so the pending scene is replaced before it
    // was shown.
    layer->load(Background::OUTER_SPACE);
    auto newest = std::dynamic_pointer_cast<OuterSpace>(layer->getBackground());
    ASSERT_TRUE(newest);

    advance(3000);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0], newest.get());
    EXPECT_EQ(pending->numChildren(), 0) << "the pending day sky was shut down";
    EXPECT_FALSE(layer->isSwapping());
    // The newest scene has also finished its entry and is not merely present.
    EXPECT_EQ(newest->sky()->alpha(), 1);
}

TEST_F(BackgroundLayerTest, UnknownIdKeepsTheCurrentBackgroundAndLogs)
{
    // The previous handler is kept so that it can be put back before the warnings are examined.
    auto previous = qInstallMessageHandler(keepWarnings);
    warnings.clear();

    layer->load(QStringLiteral("Moonbase"));
    // With nothing loaded before, an unknown id leaves the layer without a background.
    EXPECT_EQ(layer->getBackground(), nullptr);
    EXPECT_TRUE(shown().empty());

    layer->load(Background::NIGHT_HILLS);
    advance(6000);
    auto bg = layer->getBackground();
    for (const char* id : {"Moonbase", "nighthills", ""}) {
        layer->load(QString::fromLatin1(id));
        EXPECT_EQ(layer->getBackground(), bg) << id;
        EXPECT_FALSE(layer->isSwapping()) << id;
    }
    advance(2000);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0], bg.get());
    EXPECT_EQ(bg->alpha(), 1);

    qInstallMessageHandler(previous);
    // One warning comes from the first load and three from the loop. The exact count also shows
    // that the valid load in between raised none.
    ASSERT_EQ(warnings.size(), 4);
    EXPECT_TRUE(warnings[0].contains("Moonbase"));
}

} // namespace
