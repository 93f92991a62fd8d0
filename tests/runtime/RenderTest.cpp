/*
 * Builds small scenes, renders them into images and checks the pixels against colours worked out
 * beforehand. Each test sets up its own Stage, puts shapes, sprites or bitmaps on it and calls
 * renderToImage, for the whole stage or for an area scaled to a given size. Pixels are compared
 * exactly through rgbAt, or through expectColor where a small difference is allowed. Some tests
 * change a scene and render it again, so there the order of changes and renders is part of what is
 * checked.
 */
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include <QPainter>
#include <gtest/gtest.h>

using namespace runtime;

namespace {

ShapePtr rect(double x, double y, double w, double h, std::uint32_t rgb, double alpha = 1)
{
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(rgb, alpha);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->setPosition(x, y);
    return s;
}

// Drops the alpha byte, so the checks made through this say nothing about how opaque a pixel is.
std::uint32_t rgbAt(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }

// The tolerance applies to each channel by itself. It leaves room for rounding in blends, where
// half of 255 may come out as 127 or 128.
void expectColor(const QImage& img, int x, int y, std::uint32_t rgb, int tolerance = 2)
{
    const QRgb p = img.pixel(x, y);
    EXPECT_NEAR(qRed(p), static_cast<int>((rgb >> 16) & 0xFF), tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(qGreen(p), static_cast<int>((rgb >> 8) & 0xFF), tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(qBlue(p), static_cast<int>(rgb & 0xFF), tolerance) << "at " << x << "," << y;
}

} // namespace

TEST(RenderTest, KnownSceneHasExpectedColours)
{
    Stage stage(200, 100);
    stage.setColor(0x000080);
    stage.addChild(rect(0, 0, 40, 40, 0xFF0000));
    // Half-transparent green over the red.
    auto half = rect(20, 0, 40, 40, 0x00FF00);
    half->setAlpha(0.5);
    stage.addChild(half);
    // Alpha multiplies down the tree.
    auto outer = std::make_shared<Sprite>();
    outer->setAlpha(0.5);
    outer->setPosition(100, 0);
    auto inner = rect(0, 0, 20, 20, 0xFFFFFF);
    inner->setAlpha(0.5);
    outer->addChild(inner);
    stage.addChild(outer);
    // Scroll rectangle: a window onto (10, 10, 20, 20) of a two-colour child, shown at (140, 0).
    auto scroller = std::make_shared<Sprite>();
    scroller->addChild(rect(0, 0, 20, 40, 0xFFFF00));
    scroller->addChild(rect(20, 0, 20, 40, 0x00FFFF));
    scroller->setScrollRect(Rect(10, 10, 20, 20));
    scroller->setPosition(140, 0);
    stage.addChild(scroller);
    // Colour transform: white tinted fully magenta.
    auto tinted = rect(0, 60, 30, 30, 0xFFFFFF);
    tinted->setColorTransform(ColorTransform::tint(0xFF00FF));
    stage.addChild(tinted);
    // Invisible: draws nothing.
    auto hidden = rect(50, 60, 30, 30, 0xFFFFFF);
    hidden->setVisible(false);
    stage.addChild(hidden);

    const QImage img = stage.renderToImage();
    ASSERT_EQ(img.size(), QSize(200, 100));
    expectColor(img, 10, 10, 0xFF0000);
    expectColor(img, 30, 10, 0x808000);       // green at half over red
    // The red ends at x = 40, so here the green lies on navy: half of 255 is 0x80 green, and half
    // of navy's 0x80 leaves 0x40 blue.
    expectColor(img, 50, 10, 0x008040);       // green at half over the stage's navy
    // 0.5 × 0.5 leaves a quarter of white: 255 / 4 is about 0x40 in red and green. Blue gets the
    // same 64 plus three quarters of navy's 128, which makes 160, or 0xA0.
    expectColor(img, 105, 5, 0x4040A0);       // white at a quarter over navy
    // x = 145 is 5 into the window, which starts at the child's column 10, so it shows column 15,
    // in the yellow half. x = 155 shows column 25, in the cyan half.
    expectColor(img, 145, 5, 0xFFFF00);       // scroll window: yellow part...
    expectColor(img, 155, 5, 0x00FFFF);       // ...then cyan
    expectColor(img, 165, 5, 0x000080);       // clipped beyond 20 px
    // The window is 20 high, so row 25 is past it, although the children go down to 40.
    expectColor(img, 145, 25, 0x000080);
    expectColor(img, 15, 75, 0xFF00FF);
    expectColor(img, 60, 75, 0x000080);
}

TEST(RenderTest, TurnedHalfwayRoundTheVerticalAxisShowsTheBackMirrored)
{
    Stage stage(200, 100);
    auto pic = std::make_shared<BitmapData>(40, 20, true, 0xFFFF0000);
    pic->fillRect(QRect(20, 0, 20, 20), 0xFF0000FF); // left red, right blue
    auto bmp = std::make_shared<Bitmap>(pic);
    bmp->setPosition(100, 40);
    stage.addChild(bmp);

    const QImage front = stage.renderToImage();
    EXPECT_EQ(rgbAt(front, 110, 50), 0xFF0000u);
    EXPECT_EQ(rgbAt(front, 130, 50), 0x0000FFu);

    // The turn is about the bitmap's own origin, its left edge, so the picture goes from covering
    // 100 to 140 to covering 60 to 100.
    bmp->setRotationY(180);
    const QImage back = stage.renderToImage();
    // Mirrored about its left edge (x = 100): blue now on the left, red next to the edge.
    EXPECT_EQ(rgbAt(back, 70, 50), 0x0000FFu);
    EXPECT_EQ(rgbAt(back, 90, 50), 0xFF0000u);
    EXPECT_EQ(rgbAt(back, 110, 50), 0x000000u);

    // Part way round the picture narrows towards the edge it turns about.
    bmp->setRotationY(60);
    const QImage turned = stage.renderToImage();
    EXPECT_EQ(rgbAt(turned, 105, 50), 0xFF0000u);
    EXPECT_EQ(rgbAt(turned, 130, 50), 0x000000u);
}

TEST(RenderTest, MaskShowsTheObjectOnlyWhereTheMaskDraws)
{
    Stage stage(100, 50);
    auto content = rect(0, 0, 100, 50, 0xFFFFFF);
    // The mask is not added to the stage. It spans 20 to 50 across and 10 to 30 down, so of the
    // four points read below only (30, 20) lies in it.
    auto mask = rect(20, 10, 30, 20, 0x000000); // only its alpha counts
    content->setMask(mask);
    stage.addChild(content);
    const QImage img = stage.renderToImage();
    expectColor(img, 30, 20, 0xFFFFFF);
    expectColor(img, 10, 20, 0x000000);
    expectColor(img, 60, 20, 0x000000);
    expectColor(img, 30, 40, 0x000000);
}

TEST(RenderTest, LiveGlowShowsAroundTheObject)
{
    Stage stage(100, 60);
    auto box = rect(40, 20, 20, 20, 0x0000FF);
    box->setFilters({std::make_shared<GlowFilter>(0xFF0000, 1, 8, 8, 4, 1)});
    stage.addChild(box);
    const QImage img = stage.renderToImage();
    expectColor(img, 50, 30, 0x0000FF);
    // The box begins at x = 40, so 38 is 2 pixels outside it and 30 is 10 pixels outside.
    EXPECT_GT(qRed(img.pixel(38, 30)), 150);   // just outside the box
    EXPECT_EQ(rgbAt(img, 30, 30), 0x000000u);  // beyond the glow's reach

    // Drawn at twice the size, the glow keeps its look: it reaches twice as many device pixels.
    const QImage zoomed = stage.renderToImage(Rect(0, 0, 100, 60), QSize(200, 120));
    // The box now begins at device x = 80. 75 is 5 device pixels outside it, or 2.5 stage units,
    // and 66 is 14 device pixels outside, or 7 units.
    EXPECT_GT(qRed(zoomed.pixel(75, 60)), 150);
    EXPECT_EQ(rgbAt(zoomed, 66, 60), 0x000000u);
}

TEST(RenderTest, DrawingASubtreeIntoAPictureMatchesTheStage)
{
    Stage stage(120, 80);
    auto root = std::make_shared<Sprite>();
    auto a = rect(10, 10, 30, 30, 0x20C040);
    a->setRotation(30);
    auto b = rect(50, 20, 40, 30, 0xE0E0E0);
    b->setColorTransform(ColorTransform::tint(0x0080FF, 0.5));
    b->setFilters({std::make_shared<DropShadowFilter>(4, 45, 0, 1, 4, 4)});
    root->addChild(a);
    root->addChild(b);
    stage.addChild(root);
    const QImage onStage = stage.renderToImage();

    // Opaque black, to match the background of a stage whose colour was not set; any difference
    // then comes from how the subtree is drawn.
    BitmapData picture(120, 80, false, 0xFF000000);
    picture.draw(*root);
    int differing = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            if (rgbAt(onStage, x, y) != (picture.getPixel32(x, y) & 0xFFFFFF))
                ++differing;
    // The match has to be exact, filter and tint included. Counting first gives one failure, not
    // up to 9600.
    EXPECT_EQ(differing, 0);
}

TEST(RenderTest, AreaIsScaledIntoTheTarget)
{
    Stage stage(100, 100);
    stage.addChild(rect(10, 10, 10, 10, 0xFFFFFF));
    // 50 units onto 100 pixels doubles everything. The square from 10 to 20 lands on 20 to 40, so
    // 38 is just inside and 42 just outside.
    const QImage img = stage.renderToImage(Rect(0, 0, 50, 50), QSize(100, 100));
    expectColor(img, 25, 25, 0xFFFFFF);
    expectColor(img, 38, 38, 0xFFFFFF);
    expectColor(img, 42, 42, 0x000000);
}

TEST(RenderTest, StillPicturesRedrawTheSameAndShowChanges)
{
    Stage stage(120, 120);
    auto pic = std::make_shared<BitmapData>(32, 32, true, 0xFF204080);
    pic->fillRect(QRect(0, 0, 16, 32), 0x80FF8000);
    for (double rotation : {0.0, 90.0, 33.0}) {
        SCOPED_TRACE(rotation);
        stage.removeChildren();
        auto bmp = std::make_shared<Bitmap>(pic, true, true);
        // The fractional position and the scale of 70 / 32, about 2.19, keep the picture off whole
        // pixels, so a copy placed slightly differently would show up in the comparisons.
        bmp->setPosition(60.3, 50.6);
        bmp->setScale(70.0 / 32);
        bmp->setRotation(rotation);
        stage.addChild(bmp);
        const QImage first = stage.renderToImage();
        EXPECT_EQ(stage.renderToImage(), first);
        EXPECT_EQ(stage.renderToImage(), first); // drawn from the kept copy by now
        // The renders above may have left a kept copy behind; a change to the picture must make
        // that copy out of date.
        pic->fillRect(QRect(0, 0, 32, 32), 0xFF00FF00);
        const QImage changed = stage.renderToImage();
        // The middle of the 32-pixel picture is mapped to the stage, so the same check works at
        // each angle.
        const QPoint centre = bmp->localToGlobal(Point(16, 16)).toPoint();
        EXPECT_EQ(rgbAt(changed, centre.x(), centre.y()), 0x00FF00u);
        {
            // The inner block ends the painter before the next render reads the picture.
            QPainter p(&pic->imageToDrawInto()); // drawn into directly, not through the picture's API
            p.fillRect(QRect(0, 0, 32, 32), Qt::white);
        }
        EXPECT_EQ(rgbAt(stage.renderToImage(), centre.x(), centre.y()), 0xFFFFFFu);
        // Puts both halves back, because the next angle uses the same picture.
        pic->fillRect(QRect(0, 0, 32, 32), 0xFF204080);
        pic->fillRect(QRect(0, 0, 16, 32), 0x80FF8000);
    }
}

TEST(RenderTest, ColourEffectsOnOneOrSeveralPictures)
{
    // Red goes to blue; green stays.
    auto swap = ColorMatrixFilter::identity();
    // With five entries to a row, entry 10 is red's share in the blue result and entry 12 is
    // blue's own share. Red (255, 0, 0) therefore comes out as (0, 0, 255).
    swap[0] = 0;
    swap[10] = 1;
    swap[12] = 0;
    // Shown by both sprites below, so an effect that wrote into it would spoil the other sprite's
    // result as well.
    const auto red = std::make_shared<BitmapData>(10, 10, true, 0xFFFF0000);
    const auto green = std::make_shared<BitmapData>(10, 10, true, 0xFF00FF00);

    Stage stage(100, 40);
    auto lone = std::make_shared<Sprite>();
    lone->addChild(std::make_shared<Bitmap>(red));
    // Twice the size makes the 10-pixel picture cover 20, so (15, 15) is still on it and x = 25 is
    // past it.
    lone->setScale(2);
    lone->setFilters({std::make_shared<ColorMatrixFilter>(swap)});
    stage.addChild(lone);

    auto pair = std::make_shared<Sprite>();
    pair->addChild(std::make_shared<Bitmap>(red));
    auto second = std::make_shared<Bitmap>(green);
    second->setX(10);
    pair->addChild(second);
    pair->setPosition(50, 0);
    pair->setFilters({std::make_shared<ColorMatrixFilter>(swap)});
    // Applied together with the filter: the green picture drops from 255 to about 128, or 0x80,
    // while the blue made from red is untouched.
    pair->setColorTransform([] {
        ColorTransform ct;
        ct.greenMultiplier = 0.5;
        return ct;
    }());
    stage.addChild(pair);

    const QImage img = stage.renderToImage();
    expectColor(img, 5, 5, 0x0000FF);
    expectColor(img, 15, 15, 0x0000FF);
    expectColor(img, 25, 5, 0x000000);
    expectColor(img, 55, 5, 0x0000FF);
    expectColor(img, 65, 5, 0x008000);
    EXPECT_EQ(red->getPixel32(3, 3), 0xFFFF0000u); // the shared picture is left alone
}
