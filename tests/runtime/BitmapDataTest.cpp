#include "runtime/BitmapData.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include <gtest/gtest.h>

using namespace runtime;

namespace {

// 4 × 1 mask: opaque, half, clear, opaque.
BitmapData stripMask()
{
    BitmapData mask(4, 1, true, 0);
    mask.setPixel32(0, 0, 0xFFFFFFFF);
    mask.setPixel32(1, 0, 0x80FFFFFF);
    mask.setPixel32(2, 0, 0x00000000);
    mask.setPixel32(3, 0, 0xFFFFFFFF);
    return mask;
}

} // namespace

TEST(BitmapDataTest, PixelsAreReadBackUnpremultiplied)
{
    BitmapData bd(2, 1, true, 0);
    bd.setPixel32(0, 0, 0x80FF8040);
    const std::uint32_t p = bd.getPixel32(0, 0);
    EXPECT_EQ(p >> 24, 0x80u);
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 0xFF, 1);
    EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 0x80, 1);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 0x40, 1);
    EXPECT_EQ(bd.getPixel32(5, 5), 0u); // outside

    BitmapData opaque(1, 1, false, 0x00123456);
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF123456u);
    opaque.setPixel32(0, 0, 0x10ABCDEF);
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFFABCDEFu);
}

TEST(BitmapDataTest, CopyPixelsThroughAnAlphaBitmap)
{
    const BitmapData red(4, 1, true, 0xFFFF0000);
    const BitmapData mask = stripMask();

    // Replacing: the copied pixels take the mask's alpha.
    BitmapData replaced(4, 1, true, 0xFF0000FF);
    replaced.copyPixels(red, red.rect(), QPoint(0, 0), &mask, QPoint(0, 0), false);
    EXPECT_EQ(replaced.getPixel32(0, 0), 0xFFFF0000u);
    EXPECT_NEAR(static_cast<int>(replaced.getPixel32(1, 0) >> 24), 0x80, 1);
    EXPECT_EQ(replaced.getPixel32(2, 0), 0u);

    // Merging: blended over what is there, which shows where the mask is clear.
    BitmapData merged(4, 1, true, 0xFF0000FF);
    merged.copyPixels(red, red.rect(), QPoint(0, 0), &mask, QPoint(0, 0), true);
    EXPECT_EQ(merged.getPixel32(0, 0), 0xFFFF0000u);
    const std::uint32_t half = merged.getPixel32(1, 0);
    EXPECT_EQ(half >> 24, 0xFFu);
    EXPECT_NEAR(static_cast<int>((half >> 16) & 0xFF), 0x80, 2);
    EXPECT_NEAR(static_cast<int>(half & 0xFF), 0x7F, 2);
    EXPECT_EQ(merged.getPixel32(2, 0), 0xFF0000FFu);

    // The alpha point says which mask pixel lies under the source rectangle's top left; mask
    // pixels outside the mask count as clear.
    BitmapData shifted(4, 1, true, 0);
    shifted.copyPixels(red, QRect(1, 0, 3, 1), QPoint(0, 0), &mask, QPoint(2, 0), true);
    EXPECT_EQ(shifted.getPixel32(0, 0), 0u);          // mask x 2
    EXPECT_EQ(shifted.getPixel32(1, 0), 0xFFFF0000u); // mask x 3
    EXPECT_EQ(shifted.getPixel32(2, 0), 0u);          // past the mask
}

TEST(BitmapDataTest, RevealingBandsThroughMasksAccumulates)
{
    // A picture uncovered band by band: each copy adds its band and keeps what earlier ones showed.
    const BitmapData full(8, 8, true, 0xFF00FF00);
    BitmapData liquid(8, 8, true, 0);
    for (int band = 0; band < 2; ++band) {
        BitmapData mask(8, 8, true, 0);
        mask.fillRect(QRect(band * 4, 0, 4, 8), 0xFFFFFFFF);
        liquid.copyPixels(full, full.rect(), QPoint(0, 0), &mask, QPoint(0, 0), true);
        EXPECT_EQ(liquid.getPixel32(band * 4 + 1, 3), 0xFF00FF00u);
        EXPECT_EQ(liquid.getPixel32(1, 3), 0xFF00FF00u);
    }
    BitmapData clipped(4, 4, true, 0);
    clipped.copyPixels(full, QRect(0, 0, 8, 8), QPoint(-6, -6));
    EXPECT_EQ(clipped.getPixel32(1, 1), 0xFF00FF00u);
    EXPECT_EQ(clipped.getPixel32(2, 2), 0u);
}

TEST(BitmapDataTest, DrawingAnObjectLeavesOutItsOwnTransformAndAlpha)
{
    auto holder = std::make_shared<Sprite>();
    holder->setPosition(50, 50);
    holder->setAlpha(0.25);
    holder->setScale(3);
    auto square = std::make_shared<Shape>();
    square->graphics().beginFill(0xFF0000);
    square->graphics().drawRect(0, 0, 4, 4);
    square->setPosition(2, 0);
    holder->addChild(square);

    BitmapData bd(12, 12, true, 0);
    bd.draw(*holder, QTransform::fromTranslate(1, 1));
    EXPECT_EQ(bd.getPixel32(4, 2), 0xFFFF0000u); // child at 2 + the matrix's 1
    EXPECT_EQ(bd.getPixel32(2, 2), 0u);
    EXPECT_EQ(bd.getPixel32(8, 2), 0u);

    ColorTransform blue;
    blue.redMultiplier = 0;
    blue.blueOffset = 255;
    BitmapData tinted(12, 12, true, 0);
    tinted.draw(*holder, {}, &blue);
    EXPECT_EQ(tinted.getPixel32(3, 1), 0xFF0000FFu);
}

TEST(BitmapDataTest, CloneIsIndependentAndDisposeEmpties)
{
    auto bd = std::make_shared<BitmapData>(3, 3, true, 0xFF112233);
    auto copy = bd->clone();
    copy->setPixel32(0, 0, 0xFFFFFFFF);
    EXPECT_EQ(bd->getPixel32(0, 0), 0xFF112233u);
    bd->dispose();
    EXPECT_TRUE(bd->isDisposed());
    EXPECT_EQ(bd->width(), 0);
    EXPECT_EQ(copy->width(), 3);
}

TEST(BitmapDataTest, ColourTransformOfALargeAreaMatchesPixelByPixel)
{
    // Every premultiplied colour a pixel can have: x the channel value, y the alpha.
    QImage all(256, 256, QImage::Format_ARGB32_Premultiplied);
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c < 256; ++c) {
            const int v = std::min(c, a);
            reinterpret_cast<QRgb*>(all.scanLine(a))[c] = qRgba(v, a - v / 2, v / 3, a);
        }
    const ColorTransform transforms[] = {ColorTransform::tint(0x000000, 0.37), ColorTransform::tint(0xFF8020, 0.6),
                                         {1.2, 0.5, 0.9, 0.8, 30, -40, 0, 12}};
    for (const auto& ct : transforms) {
        QImage whole = all.copy(), byRows = all.copy();
        ct.applyTo(whole, whole.rect()); // one large area
        for (int y = 0; y < 256; ++y)
            ct.applyTo(byRows, QRect(0, y, 256, 1)); // small areas, pixel by pixel
        EXPECT_EQ(whole, byRows);
    }
}
