/*
 * Checks the liquid colours in three ways: the numbers of their tint matrices, the pixels those
 * matrices give a yellow picture, and the lookups by name, letter and list. YELLOW leaves the
 * picture as it is, and the other colours are changes made to it. The picture test writes its own
 * PNG into a temporary directory and points an Asset at it, without using the game's pictures.
 * Colours are single objects, compared by address.
 */
#include "flumora/display/Color.h"
#include "flumora/utils/FilteredBitmapData.h"
#include "vozevozeruvu/display/Asset.h"
#include <QColor>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using flumora::Color;

namespace {

// Rows of the matrix only: the red, green and blue outputs as {r, g, b, a, offset}.
void expectRow(const runtime::ColorMatrixFilter::Matrix& m, int row, std::array<double, 5> expected, double tolerance)
{
    for (int col = 0; col < 5; ++col)
        EXPECT_NEAR(m[row * 5 + col], expected[col], tolerance) << "row " << row << " column " << col;
}

} // namespace

TEST(ColorTint, YellowIsTheIdentity)
{
    const auto m = Color::YELLOW.tintMatrix();
    for (int row = 0; row < 4; ++row) {
        std::array<double, 5> identity{0, 0, 0, 0, 0};
        identity[row] = 1;
        expectRow(m, row, identity, 1e-9);
    }
}

TEST(ColorTint, WhiteAndGreyAreGreyScaleWithTheirBrightnessOffset)
{
    struct Case {
        const Color* color;
        double offset;
    };
    for (const Case& c : {Case{&Color::WHITE, 0}, Case{&Color::GREY, -100}}) {
        SCOPED_TRACE(c.color->toString().toStdString());
        const auto m = c.color->tintMatrix();
        // The first three weights are the same in each colour row, which makes red, green and blue
        // equal. They are rounded to five decimals, hence the tolerance.
        for (int row = 0; row < 3; ++row)
            expectRow(m, row, {0.21245, 0.71552, 0.07203, 0, c.offset}, 6e-6);
        expectRow(m, 3, {0, 0, 0, 1, 0}, 1e-12);
    }
}

// The pipe pictures are drawn in yellow and every liquid colour is a tint of it. Expected values
// worked out by hand from the hue-rotation and saturation matrices for a base of 0xD2D200.
TEST(ColorTint, TintedYellowPictureTakesEachColoursHue)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage yellow(9, 9, QImage::Format_ARGB32);
    yellow.fill(QColor(0xD2, 0xD2, 0x00));
    yellow.setPixelColor(0, 0, QColor(0xD2, 0xD2, 0x00, 0x80)); // a soft edge
    const QString path = dir.filePath(QStringLiteral("yellow.png"));
    ASSERT_TRUE(yellow.save(path));
    // Being static, it also keeps its address to itself after the test, when the cache may still
    // hold the pictures.
    static vozevozeruvu::Asset asset; // the cache keys assets by address: one for this test only
    asset.name = QStringLiteral("TintTestBitmap");
    asset.path = path;
    asset.size = yellow.size();

    struct Case {
        const Color* color;
        int r, g, b;
        int hue; // −1: no hue (grey)
    };
    // The grey rows can be followed by hand: 210 x 0.21245 + 210 x 0.71552 = 194.87, shown as 195
    // for WHITE; GREY's offset of -100 leaves 94.87, shown as 95.
    const Case cases[] = {
        {&Color::RED, 255, 18, 21, 359},    {&Color::ORANGE, 255, 152, 0, 36}, {&Color::YELLOW, 210, 210, 0, 60},
        {&Color::GREEN, 126, 236, 0, 88},   {&Color::BLUE, 41, 229, 255, 187}, {&Color::VIOLET, 255, 135, 255, 300},
        {&Color::WHITE, 195, 195, 195, -1}, {&Color::GREY, 95, 95, 95, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.color->toString().toStdString());
        const auto tinted = c.color->getBitmapWithColorFilter(asset);
        ASSERT_TRUE(tinted);
        ASSERT_EQ(tinted->width(), 9);
        EXPECT_EQ(tinted->interactiveRect(), runtime::Rect(0, 0, 9, 9));

        const QColor centre = QColor::fromRgba(tinted->getPixel32(4, 4));
        EXPECT_NEAR(centre.red(), c.r, 2);
        EXPECT_NEAR(centre.green(), c.g, 2);
        EXPECT_NEAR(centre.blue(), c.b, 2);
        EXPECT_EQ(centre.alpha(), 255);
        if (c.hue < 0) {
            EXPECT_EQ(centre.hsvSaturation(), 0);
        } else {
            // Hue is an angle, so the shorter way round is taken: 1 against RED's 359 differs by
            // 358, or by 360 - 358 = 2, and passes.
            const int diff = std::abs(centre.hsvHue() - c.hue);
            EXPECT_LE(std::min(diff, 360 - diff), 3) << "hue " << centre.hsvHue();
        }

        // The tint works on plain colour: a half-transparent pixel takes the same colour.
        const QColor edge = QColor::fromRgba(tinted->getPixel32(0, 0));
        // GREY shows why this matters: multiplied by its alpha first, 210 would enter as about
        // 105, come to 97 and drop below 0 with the offset of -100, where 95 is expected.
        EXPECT_NEAR(edge.alpha(), 0x80, 1);
        EXPECT_NEAR(edge.red(), c.r, 4);
        EXPECT_NEAR(edge.green(), c.g, 4);
        EXPECT_NEAR(edge.blue(), c.b, 4);
    }
    // One baked picture per asset and colour.
    EXPECT_EQ(Color::BLUE.getBitmapWithColorFilter(asset), Color::BLUE.getBitmapWithColorFilter(asset));
    EXPECT_NE(Color::BLUE.getBitmapWithColorFilter(asset), Color::GREEN.getBitmapWithColorFilter(asset));
}

TEST(Color, NamesLettersAndOrder)
{
    EXPECT_EQ(Color::GREY.asColorBlindString(), QStringLiteral("X"));
    EXPECT_EQ(Color::GREEN.asColorBlindString(), QStringLiteral("G"));
    EXPECT_EQ(Color::VIOLET.toString(), QStringLiteral("Color(name=VIOLET)"));

    // The order is checked too. It follows the alphabet except for BLUE at the end.
    const std::vector<const Color*> expected{&Color::GREEN, &Color::GREY,  &Color::ORANGE, &Color::RED,
                                             &Color::VIOLET, &Color::WHITE, &Color::YELLOW, &Color::BLUE};
    EXPECT_EQ(Color::getColors(), expected);

    for (const Color* c : expected)
        EXPECT_EQ(Color::byName(c->name()), c);
    EXPECT_EQ(Color::byName(QStringLiteral("red")), nullptr); // names are case-sensitive
    EXPECT_EQ(Color::byName(QStringLiteral("PINK")), nullptr);
    EXPECT_EQ(Color::byName(QString()), nullptr);
}

TEST(Color, MatrixPropsFeedTheTweensColourMatrix)
{
    // The tween builds its matrix from these three numbers, so they must lead to the same matrix
    // as ORANGE's own filter.
    const runtime::ColorMatrixVars props = Color::ORANGE.asMatrixProps();
    EXPECT_EQ(props.hue, 318);
    EXPECT_EQ(props.saturation, 1.5);
    EXPECT_EQ(props.brightness, 1);
    EXPECT_EQ(runtime::ColorMatrixFilter::fromHueSaturationBrightness(props.hue, props.saturation, props.brightness),
              Color::ORANGE.asFilter()->matrix);
}
