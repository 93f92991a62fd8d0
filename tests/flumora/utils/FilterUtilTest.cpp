/*
 * Bakes display objects and library pictures with filters into bitmaps, then checks the pixels and
 * where the original lies inside the enlarged result, which interactiveRect reports. The bake
 * tests go from a text field, through a drawing at double scale, to a second pass over an earlier
 * result. The cache tests write a small picture to a temporary directory and ask for filtered
 * versions by asset and key. The last test covers stripping filters from tween settings.
 */
#include "flumora/utils/FilterUtil.h"
#include "runtime/BitmapData.h"
#include "runtime/Filters.h"
#include "runtime/Shape.h"
#include "runtime/TextField.h"
#include "vozevozeruvu/display/Asset.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"
#include <QColor>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using flumora::FilterUtil;

namespace {

runtime::GlowFilter houseOutline(double blur = 8)
{
    return runtime::GlowFilter(0x050D2B, 1, blur, blur, 16, 1);
}

// The shadow is offset by 4 at angle 0, that is sideways, which matters for the margins checked in
// the second pass test.
runtime::DropShadowFilter houseShadow()
{
    return runtime::DropShadowFilter(4, 0, 0x000000, 0.5, 16, 16, 1, 1);
}

// Fractions are cut off, so sums of Rect coordinates can be passed directly. QColor::fromRgba
// keeps the alpha, which the plain QColor constructor for a QRgb would replace with 255; the glow
// checks need it.
QColor pixel(const runtime::BitmapData& bmp, double x, double y)
{
    return QColor::fromRgba(bmp.getPixel32(static_cast<int>(x), static_cast<int>(y)));
}

} // namespace

TEST(FilterBake, GlowedTextIsLargerOnEverySideAndRemembersTheText)
{
    auto text = std::make_shared<runtime::TextField>();
    text->setAutoSize(runtime::TextField::AutoSize::Left);
    runtime::TextFormat format;
    format.size = 24;
    format.color = 0xFFFFFF;
    text->setDefaultTextFormat(format);
    text->setText(QStringLiteral("Level 12"));
    // Makes sure the field really measured its text, since the size comparisons below would mean
    // little for an empty one.
    ASSERT_GT(text->width(), 10);

    const auto baked = FilterUtil::getFilteredDisplayObject(*text, houseOutline(8), true, 2);
    ASSERT_TRUE(baked);
    const runtime::Rect r = baked->interactiveRect();
    EXPECT_GT(r.x(), 0);
    EXPECT_GT(r.y(), 0);
    // The rectangle holds whole pixels, with the fraction of the text's width dropped: 97.6 would
    // give 97.
    EXPECT_EQ(r.width(), static_cast<int>(text->width()));
    EXPECT_EQ(r.height(), static_cast<int>(text->height()));
    // Together with the positive x and y above, this proves a margin on all four sides.
    EXPECT_GT(baked->width(), r.right());
    EXPECT_GT(baked->height(), r.bottom());
}

// Drawn at twice the size and shrunk back: the whole object must land in the picture at its own
// size, not the top-left quarter of a doubled drawing.
TEST(FilterBake, ScaledDrawIsShrunkBackToTheObjectsSize)
{
    auto shape = std::make_shared<runtime::Shape>();
    // Two squares of different colours reveal a wrong scale. If the doubled drawing were not
    // shrunk, the red square alone would fill the 40 by 20 area and the right sample would be red
    // as well.
    shape->graphics().beginFill(0xFF0000);
    shape->graphics().drawRect(0, 0, 20, 20);
    shape->graphics().endFill();
    shape->graphics().beginFill(0x00FF00);
    shape->graphics().drawRect(20, 0, 20, 20);
    shape->graphics().endFill();

    const auto baked = FilterUtil::getFilteredDisplayObject(*shape, runtime::GlowFilter(0x0000FF, 1, 4, 4, 2, 1), true, 2);
    const runtime::Rect r = baked->interactiveRect();
    EXPECT_EQ(r.size(), QSizeF(40, 20));
    EXPECT_GT(r.x(), 0);

    // Samples the centre of each square, away from the shared edge and the glow. The limits of 240
    // and 15 leave room for small changes from scaling.
    const QColor left = pixel(*baked, r.x() + 10, r.y() + 10);
    const QColor right = pixel(*baked, r.x() + 30, r.y() + 10);
    EXPECT_GT(left.red(), 240);
    EXPECT_LT(left.green(), 15);
    EXPECT_GT(right.green(), 240);
    EXPECT_LT(right.red(), 15);
    // The glow lies outside the object and fades towards the picture's corner.
    const int beside = pixel(*baked, r.x() - 1, r.y() + 10).alpha();
    EXPECT_GT(beside, 0);
    EXPECT_LT(pixel(*baked, 0, 0).alpha(), beside);
}

// The house style's second pass works on the first pass's picture, which is copied and left as
// it was; the new interactiveRect locates that picture inside the new result.
TEST(FilterBake, SecondPassOnAPictureLocatesTheFirstResult)
{
    auto shape = std::make_shared<runtime::Shape>();
    shape->graphics().beginFill(0xFFFFFF);
    shape->graphics().drawRect(0, 0, 30, 12);
    shape->graphics().endFill();

    const auto first = FilterUtil::getFilteredDisplayObject(*shape, houseOutline(), true, 2);
    // copy() duplicates the pixels. A plain QImage assignment would share them, and the later
    // comparison should rest on independent data.
    const QImage before = first->image().copy();
    const auto second = FilterUtil::getFilteredDisplayObject(*first, houseShadow(), true, 2);

    EXPECT_EQ(first->image(), before);
    const runtime::Rect r = second->interactiveRect();
    EXPECT_EQ(r.size(), QSizeF(first->width(), first->height()));
    // The left margin may shrink to nothing because the shadow moves sideways, while its blur
    // still needs room above the picture.
    EXPECT_GE(r.x(), 0);
    EXPECT_GT(r.y(), 0);
    // The bare shape's place: the two offsets added.
    const QColor middle = pixel(*second, r.x() + first->interactiveRect().x() + 15, r.y() + first->interactiveRect().y() + 6);
    // The centre of the 30 by 12 shape is (15, 6). With offsets of 10 and 12, for instance, it
    // would be found at x = 12 + 10 + 15 = 37.
    EXPECT_EQ(middle, QColor(255, 255, 255));
}

class FilteredBitmapCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // without its picture file.
        ASSERT_TRUE(dir.isValid());
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(QColor(200, 180, 40));
        path = dir.filePath(QStringLiteral("badge.png"));
        ASSERT_TRUE(picture.save(path));
    }
    // All assets point to the same file and differ only in name, so whatever separates them in the
    // cache cannot be the picture.
    vozevozeruvu::Asset makeAsset(const QString& name) const
    {
        vozevozeruvu::Asset a;
        a.name = name;
        a.path = path;
        a.size = QSize(16, 16);
        return a;
    }
    QTemporaryDir dir;
    QString path;
};

TEST_F(FilteredBitmapCache, SameAssetAndKeyGiveOneBitmapWhateverTheLaterFilter)
{
    // Static storage keeps the asset alive after the test ends, so anything that still refers to
    // it then sees a valid object.
    static const vozevozeruvu::Asset asset = makeAsset(QStringLiteral("CacheOneBitmap"));
    const auto shared = vozevozeruvu::BitmapLibraryManager::getBitmapData(asset);
    ASSERT_TRUE(shared);
    const QImage sharedBefore = shared->image().copy();

    const auto glow = FilterUtil::getFilteredBitmap(asset, houseOutline(), QStringLiteral("glow"));
    const QImage glowBefore = glow->image().copy();
    // A very different filter under the same key still returns the first bitmap, so the key
    // decides, not the filter. Code that wants another look has to use another key.
    const auto again = FilterUtil::getFilteredBitmap(asset, runtime::BlurFilter(32, 32, 3), QStringLiteral("glow"));
    EXPECT_EQ(again, glow);
    EXPECT_EQ(again->image(), glowBefore);
    EXPECT_EQ(glow->interactiveRect().size(), QSizeF(16, 16));

    const auto shadow = FilterUtil::getFilteredBitmap(asset, houseShadow(), QStringLiteral("shadow"));
    EXPECT_NE(shadow, glow);
    EXPECT_NE(shadow->image(), glow->image());

    // The library's picture is read, never changed.
    EXPECT_EQ(shared->image(), sharedBefore);
    EXPECT_FALSE(shared->isDisposed());
}

TEST_F(FilteredBitmapCache, DifferentAssetsUnderOneKeyAreSeparate)
{
    static const vozevozeruvu::Asset a = makeAsset(QStringLiteral("CacheA"));
    static const vozevozeruvu::Asset b = makeAsset(QStringLiteral("CacheB"));
    // Compares pointers rather than pixels: with the same file and the same filter, the two
    // pictures may well look alike.
    EXPECT_NE(FilterUtil::getFilteredBitmap(a, houseOutline(), QStringLiteral("RED")),
              FilterUtil::getFilteredBitmap(b, houseOutline(), QStringLiteral("RED")));
}

TEST(CleanFilters, DropsOnlyBlurAndGlow)
{
    runtime::TweenVars vars;
    vars.alpha = 0.5;
    vars.x = 12;
    vars.scaleX = 2;
    vars.blurFilter = runtime::BlurVars{8, 8, 1, false};
    vars.glowFilter = runtime::GlowVars{};
    vars.colorMatrixFilter = runtime::ColorMatrixVars{90, 1.2, 1, false};
    vars.delay = 0.3;

    runtime::TweenVars& cleaned = FilterUtil::cleanFilters(vars);
    // The record is changed in place and the same object is returned, so the checks below can read
    // vars directly.
    EXPECT_EQ(&cleaned, &vars);
    EXPECT_FALSE(vars.blurFilter.has_value());
    EXPECT_FALSE(vars.glowFilter.has_value());
    EXPECT_EQ(vars.alpha, 0.5);
    EXPECT_EQ(vars.x, 12);
    EXPECT_EQ(vars.scaleX, 2);
    ASSERT_TRUE(vars.colorMatrixFilter.has_value());
    EXPECT_EQ(vars.colorMatrixFilter->hue, 90);
    EXPECT_EQ(vars.delay, 0.3);

    // Without blur or glow the record comes back as it was.
    runtime::TweenVars plain;
    plain.y = 40;
    plain.autoAlpha = 0;
    // Storing the result by value keeps it valid after the temporary argument is gone.
    const runtime::TweenVars same = FilterUtil::cleanFilters(runtime::TweenVars(plain));
    EXPECT_EQ(same.y, 40);
    // Zero is a value that was set, and it must not be mistaken for an absent one.
    EXPECT_EQ(same.autoAlpha, 0);
    EXPECT_FALSE(same.blurFilter || same.glowFilter || same.alpha || same.x);
}
