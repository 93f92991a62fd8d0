// Transforms of the display tree: matrices, coordinates, bounds and the size setters.
#include "runtime/Sprite.h"
#include "support/StageFixture.h"

using namespace runtime;

namespace {

SpritePtr rect(double w, double h)
{
    auto s = std::make_shared<Sprite>();
    s->graphics().beginFill(0xFFFFFF);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    return s;
}

void expectPoint(const Point& actual, double x, double y)
{
    EXPECT_NEAR(actual.x(), x, 1e-6);
    EXPECT_NEAR(actual.y(), y, 1e-6);
}

class DisplayTransformTest : public testsupport::StageFixture {};

TEST_F(DisplayTransformTest, RotationYHalfTurnShowsTheBackMirrored)
{
    auto s = rect(100, 50);
    s->setPosition(200, 0);
    s->setRotationY(180);
    const Matrix m = s->localMatrix();
    expectPoint(m.map(Point(10, 5)), 190, 5);
    expectPoint(m.map(Point(100, 50)), 100, 50);
    s->setRotationY(0);
    expectPoint(s->localMatrix().map(Point(10, 5)), 210, 5);
    // A quarter turn shows the picture edge on.
    s->setRotationY(90);
    EXPECT_NEAR(s->localMatrix().map(Point(100, 0)).x(), 200, 1e-6);
}

TEST_F(DisplayTransformTest, CoordinatesThroughNestedTransforms)
{
    auto parent = rect(10, 10);
    parent->setPosition(100, 50);
    parent->setScale(2);
    auto child = rect(10, 10);
    child->setPosition(10, 10);
    child->setRotation(90);
    parent->addChild(child);
    stage().addChild(parent);
    // (5, 0) turns to (0, 5), moves to (10, 15) in the parent, which doubles and shifts it.
    expectPoint(child->localToGlobal(Point(5, 0)), 120, 80);
    expectPoint(child->globalToLocal(Point(120, 80)), 5, 0);
    // A scroll rectangle shifts everything inside it.
    parent->setScrollRect(Rect(5, 0, 100, 100));
    expectPoint(child->localToGlobal(Point(5, 0)), 110, 80);
}

TEST_F(DisplayTransformTest, SizeComesFromBoundsAndItsSettersScale)
{
    auto s = rect(50, 20);
    s->setScaleX(2);
    EXPECT_DOUBLE_EQ(s->width(), 100);
    s->setWidth(25);
    EXPECT_DOUBLE_EQ(s->scaleX(), 0.5);
    s->setHeight(60);
    EXPECT_DOUBLE_EQ(s->scaleY(), 3);
    s->setScale(1);
    s->setRotation(90);
    EXPECT_NEAR(s->width(), 20, 1e-9);
    EXPECT_NEAR(s->height(), 50, 1e-9);
    // Nothing to measure: the setter cannot reach a size and leaves the scale alone.
    auto empty = std::make_shared<Sprite>();
    empty->setWidth(100);
    EXPECT_DOUBLE_EQ(empty->scaleX(), 1);
}

TEST_F(DisplayTransformTest, BoundsInAnotherSpaceIncludeChildren)
{
    auto parent = rect(10, 10);
    parent->setPosition(100, 100);
    auto child = rect(20, 20);
    child->setPosition(30, -10);
    parent->addChild(child);
    stage().addChild(parent);
    EXPECT_EQ(parent->getBounds(parent.get()), Rect(0, -10, 50, 20));
    EXPECT_EQ(parent->getBounds(&stage()), Rect(100, 90, 50, 20));
    EXPECT_EQ(child->getBounds(parent.get()), Rect(30, -10, 20, 20));
    EXPECT_TRUE(parent->hitTestPoint(120, 95));        // inside the bounds
    EXPECT_FALSE(parent->hitTestPoint(120, 95, true)); // but on nothing drawn
    EXPECT_TRUE(parent->hitTestPoint(145, 95, true));  // on the child
    EXPECT_FALSE(parent->hitTestPoint(95, 95));
}

TEST_F(DisplayTransformTest, RotationIsReportedBetweenMinus180And180)
{
    const std::pair<double, double> cases[] = {{45, 45}, {270, -90}, {-190, 170}, {540, 180}, {-720, 0}};
    auto s = std::make_shared<Sprite>();
    for (const auto& [in, out] : cases) {
        s->setRotation(in);
        EXPECT_NEAR(s->rotation(), out, 1e-9) << "set " << in;
    }
}

} // namespace
