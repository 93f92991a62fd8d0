/*
 * Drives the two hill scenes through their life on a stage with simulated time: entry, darkening
 * and lightening, flattening and shutdown. The moving pieces sit in named layers inside
 * spriteAssets, whose colour transform tints the whole drawing, while the wash is a separate
 * picture beneath. Several tests therefore read the layers, the tint and the wash one by one at
 * chosen moments. Others render the stage and compare pixels, because merging layers or inserting
 * sprites must hold up in what is seen and not just in the object tree.
 */
#include "flumora/AppContext.h"
#include "flumora/display/backgrounds/BackgroundLayer.h"
#include "flumora/display/backgrounds/assets/NightHills.h"
#include "flumora/display/backgrounds/assets/SnowyHills.h"
#include "support/Screenshot.h"
#include "support/StageFixture.h"
#include <QColor>
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace flumora;

namespace {

class NightHillsTest : public testsupport::StageFixture {
protected:
    // Gives null both when no child has the name and when the child is no container, so callers
    // assert on the result before they use it.
    std::shared_ptr<runtime::DisplayObjectContainer> layerOf(HillsBackground& bg, const char* name)
    {
        return std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(
            bg.spriteAssets->getChildByName(QString::fromLatin1(name)));
    }
    // The wash has to be the background's first child and a bitmap; the cast to a reference throws
    // if another kind of object takes that place.
    const runtime::Bitmap& wash(HillsBackground& bg) { return dynamic_cast<runtime::Bitmap&>(*bg.getChildAt(0)); }
    // The two scenes that share the hills' design.
    static std::vector<std::function<std::shared_ptr<HillsBackground>()>> bothHills()
    {
        return {[] { return std::make_shared<NightHills>(); }, [] { return std::make_shared<SnowyHills>(); }};
    }
};

// Both hill scenes share one entry: the wash fades in over 0.7–2.2 s, the pieces rise from 1 s,
// the drawing turns from black to its own colours over 2.8–4.8 s.
TEST_F(NightHillsTest, EntryTimeline)
{
    for (const auto& make : bothHills()) {
        auto bg = make();
        stage().addChild(bg);
        for (const char* name : {"back", "mid", "front"}) {
            auto layer = layerOf(*bg, name);
            ASSERT_TRUE(layer) << name;
            ASSERT_GT(layer->numChildren(), 0) << name;
        }
        // The resting height has to be read before show(), which at once moves the piece 600 down.
        auto piece = layerOf(*bg, "front")->getChildAt(0);
        const double home = piece->y();

        bg->show();
        EXPECT_EQ(wash(*bg).alpha(), 0);
        EXPECT_EQ(piece->y(), 600 + home);
        EXPECT_EQ(bg->spriteAssets->colorTransform(), Background::towardBlack(1));

        advance(650);
        EXPECT_EQ(wash(*bg).alpha(), 0);
        // 1.45 s is halfway through the wash's fade, (1.45 - 0.7) / 1.5 = 0.5, so the bounds hold
        // without fixing the easing curve.
        advance(800); // 1.45 s
        EXPECT_GT(wash(*bg).alpha(), 0.3);
        EXPECT_LT(wash(*bg).alpha(), 1);
        EXPECT_LT(piece->y(), 600 + home) << "rising";
        testsupport::Screenshot::save(stage().renderToImage(AppContext::screenRect(), QSize(1024, 600)),
                                      QStringLiteral("hills-entry-%1").arg(bg->getId()));
        advance(800); // 2.25 s
        EXPECT_EQ(wash(*bg).alpha(), 1);
        advance(500); // 2.75 s
        EXPECT_EQ(bg->spriteAssets->colorTransform(), Background::towardBlack(1)) << "black until 2.8 s";
        // 3.75 s is (3.75 - 2.8) / 2 = 0.475 of the way from black to the drawing's own colours.
        advance(1000); // 3.75 s
        EXPECT_GT(bg->spriteAssets->colorTransform().redMultiplier, 0.3);
        EXPECT_LT(bg->spriteAssets->colorTransform().redMultiplier, 1);
        advance(1100); // 4.85 s
        EXPECT_TRUE(bg->spriteAssets->colorTransform().isIdentity());
        EXPECT_EQ(piece->y(), home);
        bg->shutdown();
    }
}

TEST_F(NightHillsTest, LightenWithoutDarkenFlashesBlackThenRecovers)
{
    auto bg = std::make_shared<NightHills>();
    stage().addChild(bg);
    bg->show();
    // Waits out the whole entry, so that the black seen below can come only from lighten() and not
    // from an unfinished fade.
    advance(6000);
    ASSERT_TRUE(bg->spriteAssets->colorTransform().isIdentity());

    bg->lighten();
    EXPECT_EQ(bg->spriteAssets->colorTransform(), Background::towardBlack(1));
    // The drawing stays fully black for nearly a second before it recovers, and is back in its own
    // colours 2.64 s after the call.
    advance(990);
    EXPECT_EQ(bg->spriteAssets->colorTransform(), Background::towardBlack(1));
    advance(1650);
    EXPECT_TRUE(bg->spriteAssets->colorTransform().isIdentity());
}

// The flattened copy is the background's own picture and goes with it; the shared pictures stay.
TEST_F(NightHillsTest, FlattenedDrawingIsDisposedOnShutdown)
{
    auto bg = std::make_shared<NightHills>();
    stage().addChild(bg);
    bg->show();
    advance(6000);
    // Both pictures are fetched before shutdown(), so that their state can still be asked once the
    // background has let go of them.
    auto sky = wash(*bg).bitmapData();
    // Measured in the background's coordinates before and after, to show that the flattened copy
    // lies where the separate layers lay.
    const runtime::Rect before = bg->spriteAssets->getBounds(bg.get());
    bg->cacheAssets();
    ASSERT_EQ(bg->spriteAssets->numChildren(), 1);
    auto flat = std::dynamic_pointer_cast<runtime::Bitmap>(bg->spriteAssets->getChildAt(0));
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->name(), "cached");
    const runtime::Rect after = bg->spriteAssets->getBounds(bg.get());
    EXPECT_NEAR(after.left(), before.left(), 1);
    EXPECT_NEAR(after.top(), before.top(), 1);
    auto data = flat->bitmapData();
    bg->shutdown();
    EXPECT_TRUE(data->isDisposed());
    EXPECT_FALSE(sky->isDisposed());
}

// Once every piece has risen, the three layers become one picture of the background's own, which
// shows the same: against the same scene never entered (pieces at rest, own colours), the screen
// is the same to within rounding. Whatever a screen put among the layers keeps its place.
TEST_F(NightHillsTest, RisenLayersBecomeOnePictureThatLooksTheSame)
{
    for (const auto& make : bothHills()) {
        // This scene is never shown with show(), so it keeps its resting places and colours and
        // supplies the expected picture.
        auto atRest = make();
        SCOPED_TRACE(atRest->getId().toStdString());
        stage().removeChildren();
        stage().addChild(atRest);
        const QImage expected = stage().renderToImage(AppContext::screenRect(), QSize(1024, 600));

        auto bg = make();
        stage().removeChildren();
        stage().addChild(bg);
        // Two empty sprites split the drawing: one directly above the lowest layer, one on top of
        // everything. A single picture cannot span a sprite in between without changing what
        // covers what.
        auto between = std::make_shared<runtime::Sprite>();
        bg->spriteAssets->addChildAt(between, 1);
        auto above = std::make_shared<runtime::Sprite>();
        bg->spriteAssets->addChild(above);
        bg->show();
        // The layers finish at different times; the slowest decides when merging may happen.
        double risen = 0;
        for (const char* name : {"back", "mid", "front"})
            risen = std::max(risen, Background::popupSeconds(*layerOf(*bg, name)));
        advance(risen * 1000 - 100);
        EXPECT_TRUE(layerOf(*bg, "front")) << "still apart while a piece moves";
        // This ends at least 4.9 s after show(), later than the 4.8 s at which the tint is gone.
        advance(5000); // the colours are back too

        // One layer below the first sprite becomes one picture and the two above it become
        // another; with the two sprites that makes four children.
        ASSERT_EQ(bg->spriteAssets->numChildren(), 4);
        EXPECT_EQ(bg->spriteAssets->getChildAt(0)->name(), HillsBackground::FLAT_NAME);
        EXPECT_EQ(bg->spriteAssets->getChildAt(1).get(), between.get());
        EXPECT_EQ(bg->spriteAssets->getChildAt(2)->name(), HillsBackground::FLAT_NAME);
        EXPECT_EQ(bg->spriteAssets->getChildAt(3).get(), above.get());
        const QImage merged = stage().renderToImage(AppContext::screenRect(), QSize(1024, 600));
        // Keeps the largest difference found in any colour channel of any pixel, so a single
        // misplaced spot fails the test where an average would hide it.
        int worst = 0;
        for (int y = 0; y < merged.height(); ++y)
            for (int x = 0; x < merged.width(); ++x) {
                const QRgb a = merged.pixel(x, y), b = expected.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
            }
        EXPECT_LE(worst, 1);

        auto flat = std::dynamic_pointer_cast<runtime::Bitmap>(bg->spriteAssets->getChildAt(0));
        ASSERT_TRUE(flat);
        auto pixels = flat->bitmapData();
        bg->shutdown();
        EXPECT_TRUE(pixels->isDisposed());
        atRest->shutdown();
    }
}

// What the title screen puts among the hills takes their tint too.
TEST_F(NightHillsTest, InsertedPiecesTakeTheDrawingsTint)
{
    // Loads the scene through the layer instead of building it directly, so the test covers the
    // route by which getBackground() hands it out.
    auto layer = std::make_shared<BackgroundLayer>();
    stage().addChild(layer);
    layer->load(Background::NIGHT_HILLS);
    auto bg = std::dynamic_pointer_cast<NightHills>(layer->getBackground());
    ASSERT_TRUE(bg);
    auto ticker = std::make_shared<runtime::Sprite>();
    ticker->graphics().beginFill(0xFFFFFF);
    ticker->graphics().drawRect(300, 100, 100, 40);
    // Being a child of spriteAssets is what gives the sprite the tint; index 1 puts it among the
    // layers.
    bg->spriteAssets->addChildAt(ticker, 1);
    advance(6000);
    // The ticker's place on the stage.
    const runtime::Point p = ticker->localToGlobal({350, 120});
    const auto white = QColor(stage().renderToImage().pixel(int(p.x()), int(p.y())));
    EXPECT_GT(white.lightness(), 200);
    testsupport::Screenshot::save(stage(), "night-hills");

    // No time passes between this call and the next render, so the darkening has to be immediate.
    bg->darken(0, true);
    const auto dark = QColor(stage().renderToImage().pixel(int(p.x()), int(p.y())));
    EXPECT_LT(dark.lightness(), 10);
}

} // namespace
