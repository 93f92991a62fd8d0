/*
 * Checks the bitmap filters (blur, glow, drop shadow, bevel and colour matrix) by the pixels they
 * leave in a BitmapData. The usual test fills a small source picture, hands it with a filter to
 * applyFilter on a destination picture, then probes chosen pixels or the largest alpha along a
 * strip. The colour matrix tests use one picture as both source and destination.
 * generateFilterRect tells how large a destination must be and where the source lands in it; the
 * text test relies on this and a table pins its numbers. Comparisons are exact for flat colour and
 * loose where blurring or premultiplied rounding can shift a value.
 */
#include "runtime/BitmapData.h"
#include "runtime/Filters.h"
#include "runtime/TextField.h"
#include <gtest/gtest.h>
#include <cmath>

using namespace runtime;

namespace {

int alphaAt(const BitmapData& bd, int x, int y) { return static_cast<int>(bd.getPixel32(x, y) >> 24); }

// Largest alpha in a rectangle of the picture.
int maxAlpha(const BitmapData& bd, const QRect& r)
{
    // QRect's right() and bottom() are the last pixels inside, so the loops use <=. An empty
    // rectangle runs no step and gives 0, the same answer as a fully transparent one.
    int best = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            best = std::max(best, alphaAt(bd, x, y));
    return best;
}

// A transparent picture with an opaque square in the middle.
BitmapData squareAt(int size, const QRect& square, std::uint32_t argb = 0xFFFFFFFF)
{
    // The background must have alpha 0, since the tests read any alpha outside the square as the
    // work of the filter.
    BitmapData bd(size, size, true, 0);
    bd.fillRect(square, argb);
    return bd;
}

} // namespace

TEST(FilterTest, GlowOfBlurEightOnBakedTextGrowsEverySide)
{
    TextField tf;
    TextFormat f;
    f.size = 30;
    f.color = 0xFFFFFF;
    tf.setDefaultTextFormat(f);
    tf.setAutoSize(TextField::AutoSize::Left);
    tf.setText(QStringLiteral("Hg"));
    // The field has sized itself to the text by now, so its width and height give a picture that
    // fits. The assertion below guards the rest of the test: with no ink drawn, the glow checks
    // would prove nothing.
    BitmapData text(static_cast<int>(tf.fieldWidth()), static_cast<int>(tf.fieldHeight()), true, 0);
    text.draw(tf);
    ASSERT_GT(maxAlpha(text, text.rect()), 200);

    const GlowFilter glow(0x050D2B, 1, 8, 8, 16, 1);
    // The result is in the source's coordinates, with the source at (0, 0), so growth to the left
    // and top shows as negative numbers.
    const QRect area = text.generateFilterRect(text.rect(), glow);
    EXPECT_LT(area.left(), 0);
    EXPECT_LT(area.top(), 0);
    EXPECT_GT(area.right(), text.rect().right());
    EXPECT_GT(area.bottom(), text.rect().bottom());

    BitmapData baked(area.width(), area.height(), true, 0);
    // Negating the top left corner turns it into the place of the source's origin inside baked.
    // With an area starting at (-4, -4), source pixel (0, 0) lands on (4, 4), and the glow to its
    // left and above still has room. mx and my repeat this shift for the probes.
    baked.applyFilter(text, text.rect(), -area.topLeft(), glow);
    const int mx = -area.left(), my = -area.top();
    // The glow surrounds the ink of the text on every side, out to the blur's reach.
    QRect ink;
    // Collects the bounding box of the drawn pixels, which is tighter than the field. The first
    // union works because QRect::united ignores a null rectangle and returns the other one.
    for (int y = 0; y < text.height(); ++y)
        for (int x = 0; x < text.width(); ++x)
            if (alphaAt(text, x, y) > 0)
                ink = ink.united(QRect(x, y, 1, 1));
    ink.translate(mx, my);
    // Each probe is a strip one pixel thick, three pixels outside the ink box. Taking the largest
    // alpha along it matters because glyph edges are uneven: only some places on the strip are
    // close enough to ink to glow.
    EXPECT_GT(maxAlpha(baked, QRect(ink.left() - 3, ink.top(), 1, ink.height())), 0);
    EXPECT_GT(maxAlpha(baked, QRect(ink.right() + 3, ink.top(), 1, ink.height())), 0);
    EXPECT_GT(maxAlpha(baked, QRect(ink.left(), ink.top() - 3, ink.width(), 1)), 0);
    EXPECT_GT(maxAlpha(baked, QRect(ink.left(), ink.bottom() + 3, ink.width(), 1)), 0);
    // Six pixels out is beyond half of the blur of 8, so the whole column must be empty. This
    // bounds the reach from above, where the four probes bound it from below.
    EXPECT_EQ(maxAlpha(baked, QRect(ink.left() - 6, 0, 1, baked.height())), 0);
    // The text itself stays on top of its glow.
    int white = 0;
    // Counts only pixels that are opaque white both before and after. Antialiased edge pixels are
    // left out, because the glow shows through them and changes their value.
    for (int y = 0; y < text.height(); ++y)
        for (int x = 0; x < text.width(); ++x)
            if (text.getPixel32(x, y) == 0xFFFFFFFF && baked.getPixel32(x + mx, y + my) == 0xFFFFFFFF)
                ++white;
    EXPECT_GT(white, 20);
}

TEST(FilterTest, FilterRectIsFixedByFilterAndRectangle)
{
    struct Case {
        const char* name;
        FilterPtr filter;
        QRect expected; // for the source rectangle (0, 0, 100, 50)
    };
    // The numbers fit a growth per side of half the blur, rounded up, times the quality: 5 at
    // quality 3 gives 3 * 3 = 9, so the width is 100 + 18 = 118. A shadow shifts the grown
    // rectangle by its offset: blur 16 grows 8 per side, and distance 4 to the right turns left -8
    // into -4 while the width stays 116. The inner glow, default bevel and colour matrix add
    // nothing.
    const Case cases[] = {
        {"blur 8 low", std::make_shared<BlurFilter>(8, 8, 1), QRect(-4, -4, 108, 58)},
        {"blur 8x4 medium", std::make_shared<BlurFilter>(8, 4, 2), QRect(-8, -4, 116, 58)},
        {"blur 5 high", std::make_shared<BlurFilter>(5, 5, 3), QRect(-9, -9, 118, 68)},
        {"blur 0", std::make_shared<BlurFilter>(0, 0, 1), QRect(0, 0, 100, 50)},
        {"glow 6", std::make_shared<GlowFilter>(0, 1, 6, 6, 16, 1), QRect(-3, -3, 106, 56)},
        {"inner glow", std::make_shared<GlowFilter>(0, 1, 6, 6, 16, 1, true), QRect(0, 0, 100, 50)},
        {"shadow right", std::make_shared<DropShadowFilter>(4, 0, 0, 0.5, 16, 16), QRect(-4, -8, 116, 66)},
        {"shadow down", std::make_shared<DropShadowFilter>(4, 90, 0, 0.5, 16, 16), QRect(-8, -4, 116, 66)},
        {"bevel", std::make_shared<BevelFilter>(), QRect(0, 0, 100, 50)},
        {"colour matrix", std::make_shared<ColorMatrixFilter>(), QRect(0, 0, 100, 50)},
    };
    const BitmapData bd(100, 50);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bd.generateFilterRect(QRect(0, 0, 100, 50), *c.filter), c.expected);
        // A clone has to carry the parameters that decide the growth, so it must give the same
        // rectangle as its original.
        EXPECT_EQ(bd.generateFilterRect(QRect(0, 0, 100, 50), *c.filter->clone()), c.expected);
        // The same growth wherever the rectangle lies.
        EXPECT_EQ(bd.generateFilterRect(QRect(7, 3, 100, 50), *c.filter), c.expected.translated(7, 3));
    }
}

TEST(FilterTest, IdentityMatrixLeavesEveryPixelUnchanged)
{
    // Every premultiplied (colour, alpha) pair once: x = colour, y = alpha.
    BitmapData bd(256, 256, true, 0);
    // Stops at c = a because a premultiplied channel cannot exceed its alpha; the rest of each row
    // stays transparent. The other channels, a - c and c / 2, keep to the same limit. Writing
    // straight into the scan line sets the stored values themselves, with no conversion from
    // unpremultiplied colour.
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c <= a; ++c)
            reinterpret_cast<QRgb*>(bd.imageToDrawInto().scanLine(a))[c] = qRgba(c, a - c, c / 2, a);
    // A deep copy is needed, since the next line filters the picture onto itself and the
    // comparison must have the old pixels.
    const QImage before = bd.image().copy();
    bd.applyFilter(bd, bd.rect(), QPoint(0, 0), ColorMatrixFilter(ColorMatrixFilter::identity()));
    EXPECT_EQ(bd.image(), before);
}

TEST(FilterTest, MatrixOffsetWorksOnUnpremultipliedColour)
{
    struct Case {
        const char* name;
        int row, column;
        double value;
        std::uint32_t in, expected;
    };
    // The matrix has four rows of five, and column 4 is an offset added in 0 to 255 units. Red
    // 0x64 is 100, plus 50 is 150, or 0x96, even at half alpha. Adding the offset to the
    // premultiplied red of about 50 would give a much brighter result once divided by alpha again.
    const Case cases[] = {
        {"red offset on half alpha", 0, 4, 50, 0x80644020, 0x80964020},
        {"blue doubled on half alpha", 2, 2, 2, 0x80644020, 0x80644040},
        {"alpha offset", 3, 4, 64, 0x40FF0000, 0x80FF0000},
        {"alpha from red", 3, 0, 1, 0x20FF0000, 0xFFFF0000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = ColorMatrixFilter::identity();
        m[c.row * 5 + c.column] = c.value;
        // Clears identity's own alpha coefficient when alpha is to come from another channel, so
        // that the expected 0xFF is the red value alone and not red plus the old alpha.
        if (c.column < 4 && c.row == 3)
            m[3 * 5 + 3] = 0;
        const ColorMatrixFilter filter(m);
        EXPECT_EQ(filter.mapPixel(c.in), c.expected);
        BitmapData bd(1, 1, true, 0);
        bd.setPixel32(0, 0, c.in);
        bd.applyFilter(bd, bd.rect(), QPoint(0, 0), filter);
        const std::uint32_t got = bd.getPixel32(0, 0);
        // mapPixel is compared exactly, but the picture stores premultiplied bytes and loses a
        // little: red 100 at alpha 128 is stored as 50 and reads back as 99.6 before rounding.
        // Hence a tolerance of 2 per channel.
        for (int shift : {24, 16, 8, 0})
            EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((c.expected >> shift) & 0xFF), 2)
                << "channel at bit " << shift;
    }
}

TEST(FilterTest, HueSaturationBrightnessMatrices)
{
    using CM = ColorMatrixFilter;
    const auto id = CM::identity();
    for (const auto& m : {CM::hueRotate(0), CM::saturate(1), CM::fromHueSaturationBrightness(0, 1, 1)})
        for (int i = 0; i < 20; ++i)
            EXPECT_NEAR(m[i], id[i], 1e-12) << i;

    // No saturation: three equal grey rows; hue 278 moves them slightly off the luminance weights.
    const auto grey = CM::fromHueSaturationBrightness(278, 0, 0);
    // The three weights add up to 1, so a grey input keeps its level before the offset. The
    // brightness argument of 0 then shows as -100 in column 4, while 1 left no offset in the
    // identity check above. Index 18 is row 3, column 3: alpha passes through unchanged.
    const double row[3] = {0.21245, 0.71552, 0.07203};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(grey[r * 5 + c], row[c], 5e-6) << r << "," << c;
        EXPECT_DOUBLE_EQ(grey[r * 5 + 4], -100);
    }
    EXPECT_DOUBLE_EQ(grey[18], 1);

    // multiply(a, b) applies b first: offset after doubling differs from doubling after offset.
    auto twice = id, plus10 = id;
    twice[0] = 2;
    plus10[4] = 10;
    EXPECT_EQ(CM(CM::multiply(plus10, twice)).mapPixel(0xFF140000), 0xFF320000u); // 20·2 + 10
    EXPECT_EQ(CM(CM::multiply(twice, plus10)).mapPixel(0xFF140000), 0xFF3C0000u); // (20 + 10)·2
}

TEST(FilterTest, BlurQualityRunsMoreBoxPasses)
{
    // The dot sits in the centre of 41 by 41 pixels, 20 away from each edge, so even three passes
    // do not push alpha off the picture and spoil the sum checked at the end.
    const QRect dot(20, 20, 1, 1);
    auto blurred = [&](int quality) {
        const BitmapData src = squareAt(41, dot);
        BitmapData out(41, 41, true, 0);
        out.applyFilter(src, src.rect(), QPoint(0, 0), BlurFilter(4, 4, quality));
        return out;
    };
    const BitmapData low = blurred(1), high = blurred(3);
    EXPECT_GT(alphaAt(low, 22, 20), 0);
    EXPECT_EQ(alphaAt(low, 23, 20), 0);   // one box of 4 reaches 2 pixels (and a half)
    EXPECT_GT(alphaAt(high, 25, 20), 0);  // three passes reach further
    EXPECT_LT(alphaAt(high, 20, 20), alphaAt(low, 20, 20));
    // A blur spreads the alpha, it does not make or lose it.
    for (const BitmapData* bd : {&low, &high}) {
        // The single opaque dot holds 255 in total. Each blurred pixel is rounded to a whole
        // number, so the sum over the picture may drift, and 20 is allowed for that.
        double sum = 0;
        for (int y = 0; y < 41; ++y)
            for (int x = 0; x < 41; ++x)
                sum += alphaAt(*bd, x, y);
        EXPECT_NEAR(sum, 255, 20);
    }
}

TEST(FilterTest, DropShadowFallsAlongItsAngle)
{
    struct Case {
        double angle;
        QPoint shadowSide, clearSide; // probes just outside the square
    };
    // Square from 10 to 19; distance 5, no blur.
    const Case cases[] = {
        {0, {22, 15}, {7, 15}},
        {90, {15, 22}, {15, 7}},
        {180, {7, 15}, {22, 15}},
        {270, {15, 7}, {15, 22}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        const BitmapData src = squareAt(30, QRect(10, 10, 10, 10));
        BitmapData out(30, 30, true, 0);
        out.applyFilter(src, src.rect(), QPoint(0, 0), DropShadowFilter(5, c.angle, 0x000000, 1, 0, 0));
        EXPECT_EQ(out.getPixel32(c.shadowSide.x(), c.shadowSide.y()), 0xFF000000u);
        EXPECT_EQ(alphaAt(out, c.clearSide.x(), c.clearSide.y()), 0);
        EXPECT_EQ(out.getPixel32(15, 15), 0xFFFFFFFFu); // the object over its shadow
    }
    // Hidden object: only the shadow is left.
    const BitmapData src = squareAt(30, QRect(10, 10, 10, 10));
    BitmapData out(30, 30, true, 0);
    out.applyFilter(src, src.rect(), QPoint(0, 0), DropShadowFilter(5, 0, 0x000000, 1, 0, 0, 1, 1, false, false, true));
    // This pixel lies in both the square (x 10 to 19) and its shadow (x 15 to 24). Black here,
    // where the loop above found white, shows that the object itself was left out.
    EXPECT_EQ(out.getPixel32(16, 15), 0xFF000000u);
}

TEST(FilterTest, GlowVariants)
{
    const BitmapData src = squareAt(40, QRect(10, 10, 20, 20), 0xFF0000FF);
    // Only the two flags differ between the runs, so a difference between the four pictures comes
    // from them alone. The square covers 10 to 29 on both axes.
    auto run = [&](bool inner, bool knockout) {
        BitmapData out(40, 40, true, 0);
        out.applyFilter(src, src.rect(), QPoint(0, 0), GlowFilter(0xFF0000, 1, 6, 6, 4, 1, inner, knockout));
        return out;
    };
    const BitmapData outer = run(false, false), knock = run(false, true), inner = run(true, false),
                     innerKnock = run(true, true);
    // Outer: red around the square, the square untouched.
    EXPECT_EQ(outer.getPixel32(9, 20) & 0xFFFFFF, 0xFF0000u);
    EXPECT_GT(alphaAt(outer, 8, 20), 0);
    EXPECT_EQ(outer.getPixel32(20, 20), 0xFF0000FFu);
    // Knockout: the glow only, with a hole where the object was.
    EXPECT_GT(alphaAt(knock, 8, 20), 0);
    EXPECT_EQ(alphaAt(knock, 20, 20), 0);
    // Inner: nothing outside, red creeping in from the edges, the middle still blue.
    EXPECT_EQ(alphaAt(inner, 8, 20), 0);
    // x = 10 is the square's outermost column, where an inner glow is strongest. The centre is
    // about ten pixels from the nearest edge, out of reach for a blur of 6, so it stays blue, or
    // empty once knockout removes the object.
    EXPECT_GT(qRed(inner.getPixel32(10, 20)), 100);
    EXPECT_EQ(inner.getPixel32(20, 20), 0xFF0000FFu);
    EXPECT_EQ(alphaAt(innerKnock, 20, 20), 0);
    EXPECT_GT(alphaAt(innerKnock, 10, 20), 100);
}

TEST(FilterTest, BevelLightsTheSideTheLightComesFrom)
{
    const BitmapData src = squareAt(40, QRect(10, 10, 20, 20), 0xFF808080);
    BitmapData out(40, 40, true, 0);
    out.applyFilter(src, src.rect(), QPoint(0, 0), BevelFilter(4, 45, 0xFFFFFF, 1, 0x000000, 1, 4, 4, 2));
    // The two corner probes mirror each other in the 40 pixel picture (11 + 28 = 39), one pixel
    // inside the square. Starting from mid grey leaves room to get both lighter and darker, so the
    // highlight and the shade can be told apart from the untouched middle.
    const QRgb topLeft = out.getPixel32(11, 11), bottomRight = out.getPixel32(28, 28), middle = out.getPixel32(20, 20);
    EXPECT_GT(qRed(topLeft), 0xA0);
    EXPECT_LT(qRed(bottomRight), 0x60);
    EXPECT_EQ(middle, 0xFF808080u);
    EXPECT_EQ(alphaAt(out, 5, 5), 0); // inner only
}
