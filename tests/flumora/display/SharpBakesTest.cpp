// The game's baked labels, buttons and art at the window's output scale: laid out exactly as in
// the native window, with finer pixels, and made again in place when the scale changes.
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/BakedText.h"
#include "flumora/display/Color.h"
#include "flumora/display/FontLibrary.h"
#include "flumora/display/SummaryScreen.h"
#include "flumora/display/ui/TextButton.h"
#include "runtime/Bitmap.h"
#include "runtime/Sprite.h"
#include "support/StageFixture.h"
#include "flumora/utils/FilteredBitmapData.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"
#include <cmath>
#include <gtest/gtest.h>

using flumora::AssetLibrary;
using flumora::BakedText;
using flumora::TextButton;

namespace {

// Registers the fonts before anything is baked, since both the labels and the buttons need them.
class SharpBakesTest : public testsupport::StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        flumora::FontLibrary::registerFonts();
    }
};

// Plain copies of the measurements, so that two bakes can be compared after the objects they came
// from are gone. The two scale fields are the ones expected to differ between output scales;
// everything else has to stay equal.
struct Layout {
    int labelWidth = 0, labelHeight = 0;
    double textWidth = 0;
    runtime::Rect shadowRect;
    runtime::Rect buttonBounds, buttonHitRect, buttonWindow;
    int sheetWidth = 0, sheetHeight = 0;
    double labelScale = 0, sheetScale = 0;
};

// Bakes a fresh label and button at whatever output scale the stage has at the time of the call,
// so the caller sets the scale first.
Layout layoutNow()
{
    Layout l;
    const runtime::BitmapPtr label = BakedText::make(QStringLiteral("moves score:"), 32, 0xFFFFFF,
                                                     flumora::SummaryScreen::STROKE_FILTER,
                                                     flumora::SummaryScreen::SHADOW_FILTER, QStringLiteral("right"),
                                                     &l.textWidth);
    l.labelWidth = label->bitmapData()->width();
    l.labelHeight = label->bitmapData()->height();
    l.labelScale = label->bitmapData()->scale();
    // The unchecked cast relies on a label made with filters carrying FilteredBitmapData.
    l.shadowRect = std::static_pointer_cast<flumora::FilteredBitmapData>(label->bitmapData())->interactiveRect();
    auto button = std::make_shared<TextButton>(QStringLiteral("play next level"), 36);
    l.buttonBounds = button->getBounds();
    l.buttonHitRect = button->hitRect();
    l.buttonWindow = button->window();
    l.sheetWidth = button->sheet()->width();
    l.sheetHeight = button->sheet()->height();
    l.sheetScale = button->sheet()->scale();
    // Only numbers were copied out of the button, so it can be shut down before they are returned.
    button->shutdown();
    return l;
}

} // namespace

TEST_F(SharpBakesTest, LabelsAndButtonsAreLaidOutAsInTheNativeWindow)
{
    // Measured before any scale is set, as the reference for both passes.
    const Layout native = layoutNow();
    // Guards against an empty label, for which the equalities below would prove little.
    ASSERT_GT(native.labelWidth, 100);
    // One fractional and one whole scale: rounding errors in the layout would show up at 1.25 but
    // could stay hidden at 2.
    for (double scale : {1.25, 2.0}) {
        SCOPED_TRACE(scale);
        stage().setOutputScale(scale);
        const Layout l = layoutNow();
        // The scale must really have changed; otherwise the equal sizes below would mean nothing.
        EXPECT_DOUBLE_EQ(l.labelScale, scale);
        EXPECT_DOUBLE_EQ(l.sheetScale, scale);
        EXPECT_EQ(l.labelWidth, native.labelWidth);
        EXPECT_EQ(l.labelHeight, native.labelHeight);
        EXPECT_DOUBLE_EQ(l.textWidth, native.textWidth);
        EXPECT_EQ(l.shadowRect, native.shadowRect);
        EXPECT_EQ(l.buttonBounds, native.buttonBounds);
        EXPECT_EQ(l.buttonHitRect, native.buttonHitRect);
        EXPECT_EQ(l.buttonWindow, native.buttonWindow);
        EXPECT_EQ(l.sheetWidth, native.sheetWidth);
        EXPECT_EQ(l.sheetHeight, native.sheetHeight);
    }
}

// The window goes full screen after the title's pictures were made: the same pictures (whatever
// shows them keeps them) are made again at the new scale, the tints after the art they tint.
TEST_F(SharpBakesTest, PicturesOnShowAreMadeAgainInPlaceWhenTheScaleChanges)
{
    // Every picture is made and held before the scale changes, because the test is about existing
    // pictures and not about new ones.
    const runtime::BitmapDataPtr art = vozevozeruvu::BitmapLibraryManager::getBitmapData(AssetLibrary::ElbowClearBitmap);
    const auto tinted = flumora::Color::RED.getBitmapWithColorFilter(AssetLibrary::ElbowClearBitmap);
    const runtime::BitmapPtr label = BakedText::make(QStringLiteral("Total:"), 32, 0xFFFFFF,
                                                     flumora::SummaryScreen::STROKE_FILTER,
                                                     flumora::SummaryScreen::SHADOW_FILTER);
    auto button = std::make_shared<TextButton>(QStringLiteral("start game"));
    // Kept so that the button's sheet can later be compared by identity.
    const runtime::BitmapDataPtr sheet = button->sheet();
    const auto title = std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(AssetLibrary::SpriteTitle.build());
    ASSERT_TRUE(title && title->numChildren() > 0);
    const auto lettering = std::dynamic_pointer_cast<runtime::Bitmap>(title->getChildAt(0));
    ASSERT_TRUE(lettering);
    // Remembered at the old scale, as the label's width in layout units must not change.
    const int labelWidth = label->bitmapData()->width();

    stage().setOutputScale(2);
    for (const runtime::BitmapDataPtr& p :
         {art, runtime::BitmapDataPtr(tinted), label->bitmapData(), sheet, lettering->bitmapData()})
        EXPECT_DOUBLE_EQ(p->scale(), 2);
    // Width is in layout units and stays 128, while the image behind it holds 128 × 2 = 256 real
    // pixels across.
    EXPECT_EQ(art->width(), 128);
    EXPECT_EQ(art->image().width(), 256);
    // Still the same object: the sheet was redrawn in place, so anyone holding it sees the new
    // pixels.
    EXPECT_EQ(button->sheet(), sheet);
    EXPECT_EQ(label->bitmapData()->width(), labelWidth);
    // The tint was made from the art at the new scale.
    const auto tint = flumora::Color::RED.asFilter();
    // Counts the samples really compared, since the loop skips some.
    int opaque = 0;
    // Samples at 4, 12, up to 124 give 16 positions each way, 256 in all, spread over the whole
    // picture.
    for (int y = 4; y < 128; y += 8)
        for (int x = 4; x < 128; x += 8) {
            // The top byte is the alpha, so source >> 24 equals 0xFF only for a fully opaque
            // pixel.
            const std::uint32_t source = art->getPixel32(x, y);
            if (source >> 24 != 0xFF)
                continue; // premultiplied edges round differently
            ++opaque;
            EXPECT_EQ(tinted->getPixel32(x, y), tint->mapPixel(source)) << x << ", " << y;
        }
    // Without this the test would pass if every sample had been skipped as transparent.
    EXPECT_GT(opaque, 20);
    button->shutdown();
}
