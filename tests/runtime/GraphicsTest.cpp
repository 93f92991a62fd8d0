/*
 * Drives the drawing calls of Graphics and checks the outcome three ways: as bounds, as hit tests
 * and as pixels painted into a QImage. Bounds and hit tests are read straight from the recorded
 * drawing, with no painter involved. The pixel tests paint through a QPainter and leave room for
 * antialiased edges, while the bounds must match almost exactly.
 */
#include "runtime/Graphics.h"
#include "runtime/Shape.h"
#include <QPainter>
#include <gtest/gtest.h>
#include <cmath>

using namespace runtime;

TEST(GraphicsTest, BoundsCoverFillsAndHalfTheLineWidth)
{
    struct Case {
        const char* name;
        std::function<void(Graphics&)> draw;
        Rect expected;
    };
    // A stroke spreads half its width to each side: width 4 around 0..10 gives -2..12, so 14
    // units. A NaN width must add nothing to the bounds, and a fill counts even when endFill is
    // never called or a second beginFill follows it.
    const Case cases[] = {
        {"filled rect", [](Graphics& g) { g.beginFill(0xFF0000); g.drawRect(5, 5, 10, 20); g.endFill(); }, Rect(5, 5, 10, 20)},
        {"stroked rect", [](Graphics& g) { g.lineStyle(4, 0); g.drawRect(0, 0, 10, 10); }, Rect(-2, -2, 14, 14)},
        {"lines off by NaN", [](Graphics& g) { g.lineStyle(std::nan("")); g.moveTo(0, 0); g.lineTo(50, 50); }, Rect()},
        {"open fill", [](Graphics& g) { g.beginFill(0); g.moveTo(0, 0); g.lineTo(10, 0); g.lineTo(10, 8); }, Rect(0, 0, 10, 8)},
        {"circle", [](Graphics& g) { g.beginFill(0); g.drawCircle(10, 10, 5); }, Rect(5, 5, 10, 10)},
        {"two fills", [](Graphics& g) { g.beginFill(0); g.drawRect(0, 0, 2, 2); g.beginFill(1); g.drawRect(8, 8, 2, 2); }, Rect(0, 0, 10, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Graphics g;
        c.draw(g);
        const Rect b = g.bounds();
        EXPECT_NEAR(b.x(), c.expected.x(), 1e-9);
        EXPECT_NEAR(b.y(), c.expected.y(), 1e-9);
        EXPECT_NEAR(b.width(), c.expected.width(), 1e-9);
        EXPECT_NEAR(b.height(), c.expected.height(), 1e-9);
    }
}

TEST(GraphicsTest, HitTestFollowsTheDrawnShape)
{
    Shape ring;
    ring.graphics().beginFill(0xFFFFFF);
    ring.graphics().drawCircle(0, 0, 20);
    ring.graphics().drawCircle(0, 0, 10); // even-odd: a hole
    ring.graphics().endFill();
    EXPECT_TRUE(ring.hitTestContent(Point(15, 0)));
    EXPECT_FALSE(ring.hitTestContent(Point(0, 0)));
    // This point is about 26.9 from the centre, beyond the radius of 20, yet inside the square
    // from -20 to 20, so a test of bounds alone would wrongly hit.
    EXPECT_FALSE(ring.hitTestContent(Point(19, 19))); // inside the bounds, off the ring

    Graphics line;
    line.lineStyle(6, 0);
    line.moveTo(0, 0);
    line.lineTo(100, 0);
    // Width 6 reaches 3 units either side of the line: 2 away hits, 5 away misses.
    EXPECT_TRUE(line.hitTest(Point(50, 2)));
    EXPECT_FALSE(line.hitTest(Point(50, 5)));
}

TEST(GraphicsTest, LinearGradientRunsAcrossItsBox)
{
    Graphics g;
    g.beginGradientFill(Graphics::GradientType::Linear, {0xFF0000, 0x0000FF}, {1, 1}, {0, 255},
                        Graphics::createGradientBox(100, 10));
    g.drawRect(0, 0, 100, 10);
    g.endFill();
    QImage img(100, 10, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    g.paint(p);
    // Painting has to be finished before the pixels are read back.
    p.end();
    EXPECT_GT(qRed(img.pixel(2, 5)), 240);
    EXPECT_GT(qBlue(img.pixel(97, 5)), 240);
    // Pixel 50 has its centre at 50.5 of 100, so red is near 126, within the tolerance.
    EXPECT_NEAR(qRed(img.pixel(50, 5)), 128, 8);
}

// A lone rectangle is filled as a rectangle; it must cover what the same outline drawn as a path
// covers, also scaled, with negative sizes and half-transparent.
TEST(GraphicsTest, ALoneRectangleLooksLikeTheSameOutlineDrawnAsAPath)
{
    struct Box {
        double x, y, w, h, scale, alpha;
    };
    const Box boxes[] = {{10.3, 20.6, 50.5, 30.2, 1, 1}, {70, 60, -40.25, -20.5, 1.7, 0.5}, {5, 5, 30, 20, 0.6, 0.8}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.x);
        Graphics asRect, asPath;
        asRect.beginFill(0x3080F0, b.alpha);
        asRect.drawRect(b.x, b.y, b.w, b.h);
        asRect.endFill();
        asPath.beginFill(0x3080F0, b.alpha);
        asPath.moveTo(b.x, b.y);
        asPath.lineTo(b.x + b.w, b.y);
        asPath.lineTo(b.x + b.w, b.y + b.h);
        asPath.lineTo(b.x, b.y + b.h);
        asPath.lineTo(b.x, b.y);
        asPath.endFill();
        QImage a(160, 140, QImage::Format_ARGB32_Premultiplied), p(160, 140, QImage::Format_ARGB32_Premultiplied);
        a.fill(Qt::white);
        p.fill(Qt::white);
        // Each painter is destroyed at the end of its pass, so both images are complete before
        // they are compared.
        for (auto [img, g] : {std::pair{&a, &asRect}, std::pair{&p, &asPath}}) {
            QPainter painter(img);
            painter.scale(b.scale, b.scale);
            g->paint(painter);
        }
        // The largest red or blue difference at any pixel; green is left to the centre check
        // below.
        int worst = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                worst = std::max({worst, std::abs(qRed(a.pixel(x, y)) - qRed(p.pixel(x, y))),
                                  std::abs(qBlue(a.pixel(x, y)) - qBlue(p.pixel(x, y)))});
        EXPECT_LE(worst, 24) << "only edge pixels may differ, by their share of coverage";
        // The centre lies far from any edge, so it must match exactly in all channels. Halving a
        // negative size still lands inside: 70 - 20.125 = 49.875, times 1.7 is 84.79, so column
        // 84.
        EXPECT_EQ(a.pixel(static_cast<int>((b.x + b.w / 2) * b.scale), static_cast<int>((b.y + b.h / 2) * b.scale)),
                  p.pixel(static_cast<int>((b.x + b.w / 2) * b.scale), static_cast<int>((b.y + b.h / 2) * b.scale)));
    }
}
