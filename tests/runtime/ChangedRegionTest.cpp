// Drawing only what changed: the stage reports the changed area of every kind of change, nothing
// when nothing changed, and a picture painted from those areas alone equals a full repaint.
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/Filters.h"
#include "runtime/MovieClip.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "runtime/Timer.h"
#include "runtime/TimerEvent.h"
#include "runtime/Tween.h"
#include "support/RepaintCheck.h"
#include "support/StageFixture.h"
#include <QLinearGradient>
#include <QPainter>
#include <functional>

using namespace runtime;
using testsupport::areaOf;
using testsupport::RepaintCheck;

namespace {

// The shape is drawn from its own origin and only then placed, so a test can shift it with setX or
// setY without touching its drawing. The alpha goes into the fill; the object's own alpha stays as
// it was created.
ShapePtr box(double x, double y, double w, double h, std::uint32_t rgb, double alpha = 1)
{
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(rgb, alpha);
    s->graphics().drawRoundRect(0, 0, w, h, 6);
    s->graphics().endFill();
    s->setPosition(x, y);
    return s;
}

// Both ends of the gradient are see-through (alpha 230 and 120), so a picture made here lets what
// lies under it show in every pixel. A repaint that left out something beneath would therefore
// differ from a full one.
BitmapDataPtr gradientPicture(int w, int h)
{
    auto bd = std::make_shared<BitmapData>(w, h, true, 0);
    // The painter is a local made after the picture, so it has ended by the time the caller gets
    // to use the result.
    QPainter p(&bd->imageToDrawInto());
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor(200, 40, 90, 230));
    g.setColorAt(1, QColor(30, 180, 250, 120));
    p.fillRect(0, 0, w, h, g);
    return bd;
}

// A scene with one of everything that draws: scaled and turned smooth pictures, vector shapes,
// a text field, a glowing group, a scroll-rectangle strip, a masked picture, a tinted group, a
// perspective turn and a clip whose frames draw.
class ChangedRegionTest : public testsupport::StageFixture {
public:
    using StageFixture::stage;

protected:
    // Children are added from back to front, and tests rely on the positions: the backdrop is
    // child 0, turned 1, glowing 2. Inserting at 1 puts an object straight above the backdrop,
    // inserting at 2 puts it between turned and glowing.
    void SetUp() override
    {
        StageFixture::SetUp();
        stage().setColor(0x102030);
        auto back = std::make_shared<Bitmap>(gradientPicture(64, 48), true, true);
        // 800 / 64 is 12.5, and 48 * 12.5 is 600, so the backdrop fills the 800 by 600 stage and
        // lies under each of the other objects.
        back->setScale(800.0 / 64);
        stage().addChild(back);

        // This one picture is shown twice, here by turned and below inside tinted. A change to its
        // pixels has to be repainted in both places.
        picture = gradientPicture(40, 40);
        turned = std::make_shared<Bitmap>(picture, true, true);
        turned->setPosition(120.4, 90.7);
        turned->setScale(1.7);
        turned->setRotation(20);
        stage().addChild(turned);

        glowing = std::make_shared<Sprite>();
        glowing->setPosition(300, 100);
        // The glow paints outside the children's own bounds. SmallChangesRepaintAStripNotTheScreen
        // counts on the blur of 24 when it works out how far a change must reach.
        glowing->setFilters({std::make_shared<GlowFilter>(0xFFFF00, 1, 24, 24, 2, 2)});
        inner = box(0, 0, 30, 20, 0x20F040);
        glowing->addChild(inner);
        glowing->addChild(box(40, 10, 20, 30, 0xF04020, 0.7));
        stage().addChild(glowing);

        label = std::make_shared<TextField>();
        label->setAutoSize(TextField::AutoSize::Left);
        label->setHtmlText(QStringLiteral("<font face='Liberation Sans' size='18' color='#FFFFFF'>Score 120</font>"));
        label->setPosition(20, 20);
        stage().addChild(label);

        strip = std::make_shared<Bitmap>(gradientPicture(300, 16), true, true);
        // Only 120 of the picture's 300 columns show through the window. The scrollRect change
        // moves it 7 at a time, four times, so it ends at columns 28 to 148, still inside the
        // picture.
        strip->setScrollRect(Rect(0, 0, 120, 16));
        strip->setPosition(500, 560);
        stage().addChild(strip);

        masked = std::make_shared<Bitmap>(gradientPicture(80, 80));
        masked->setPosition(600, 300);
        // The mask has no place in the tree, so a change to it can only become visible through
        // masked. The maskMoves and maskRedrawn cases check that such a change is still noticed.
        maskShape = box(610, 310, 30, 30, 0xFFFFFF); // off the display list
        masked->setMask(maskShape);
        stage().addChild(masked);

        tinted = std::make_shared<Sprite>();
        tinted->addChild(std::make_shared<Bitmap>(picture));
        tinted->addChild(box(20, 20, 40, 40, 0x8080FF, 0.5));
        tinted->setPosition(100, 350);
        tinted->setColorTransform(ColorTransform::tint(0x000000, 0.4));
        stage().addChild(tinted);

        page = std::make_shared<Sprite>();
        page->addChild(std::make_shared<Bitmap>(gradientPicture(60, 90), true, true));
        page->setPosition(420, 330);
        page->setRotationY(30);
        stage().addChild(page);

        clip = std::make_shared<MovieClip>(4);
        clip->setPosition(700, 60);
        // The clip holds this handler, so the handler keeps a plain pointer: a shared one would
        // make the clip own itself and never be freed. Clearing first makes each frame replace the
        // last circle, with radius 9 on frame 1 and 18 on frame 4.
        clip->setFrameHandler([c = clip.get()](int frame) {
            c->graphics().clear();
            c->graphics().beginFill(0x40A0FF);
            c->graphics().drawCircle(0, 0, 6 + 3 * frame);
            c->graphics().endFill();
        });
        // A playing clip would redraw itself as frames run, and the test that expects no painting
        // at all would fail.
        clip->stop();
        stage().addChild(clip);
    }

public:
    // These are public because the functions in kChanges are not members of the fixture and reach
    // the scene through a reference to it.
    BitmapDataPtr picture;
    BitmapPtr turned, strip, masked;
    SpritePtr glowing, tinted, page;
    ShapePtr inner, maskShape;
    TextFieldPtr label;
    MovieClipPtr clip;
};

TEST_F(ChangedRegionTest, NothingIsPaintedWhileNothingChanges)
{
    // Made once the scene is complete: the tests expect the first paintChanges() after this to
    // report only what changed since. The same order holds in the tests below.
    RepaintCheck view(stage());
    // Work that sets what is already there every frame changes nothing on screen.
    Timer timer(10);
    // Each setter gets the value its getter has just returned, or the alpha of 1 that nothing has
    // altered. Setters that marked the object as changed without comparing would make the region
    // below non-empty.
    timer.on<TimerEvent>(TimerEvent::TIMER, [&](TimerEvent&) {
        turned->setPosition(turned->x(), turned->y());
        glowing->setAlpha(1);
        tinted->setColorTransform(tinted->colorTransform());
        label->setHtmlText(label->htmlText());
        strip->setScrollRect(strip->scrollRect());
    });
    timer.start();
    for (int i = 0; i < 10; ++i) {
        stage().runFrame();
        EXPECT_TRUE(view.paintChanges().isEmpty()) << "frame " << i;
    }
    EXPECT_EQ(view.paintedPixels(), 0);
}

// The name becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores. The function is applied four times to the same scene, so it should step on from the
// current state and not count on a fresh one.
struct Change {
    const char* name;
    std::function<void(ChangedRegionTest&)> apply;
};

class EachChange : public ChangedRegionTest, public ::testing::WithParamInterface<Change> {};

// Each change gets a scene of its own, since the fixture is built anew for each parameter.
TEST_P(EachChange, RepaintsAPartThatMatchesAFullRepaint)
{
    RepaintCheck view(stage());
    GetParam().apply(*this);
    // This paints the change and uses it up. The comparison that follows thus checks the picture
    // left by that partial paint, while the emptiness check makes sure the change was reported at
    // all.
    const QRegion changed = view.paintChanges();
    EXPECT_FALSE(changed.isEmpty());
    EXPECT_EQ(view.paintAndCompare(QStringLiteral("changed-region-%1").arg(GetParam().name)), 0);
    // ... and once undone, or carried on, still matches.
    for (int i = 0; i < 3; ++i) {
        // Running the frame first moves frameCount() on, so the changes computed from it get a new
        // value each time round.
        stage().runFrame();
        GetParam().apply(*this);
        EXPECT_EQ(view.paintAndCompare(QStringLiteral("changed-region-%1-again").arg(GetParam().name)), 0);
    }
    EXPECT_TRUE(view.paintChanges().isEmpty()); // and nothing more after that
}

// Some entries step from the current value, others take theirs from frameCount(). The perspective
// one goes from 30 to 80, 130, 180 and 230 degrees, so it passes the edge-on position and shows
// the back too. The reordered one alternates between the topmost place and the one below it. The
// pixelsPaintedDirectly one goes round the picture's own drawing methods, so handing out the image
// has to be enough for the change to be noticed.
const Change kChanges[] = {
    {"move", [](ChangedRegionTest& t) { t.turned->setX(t.turned->x() + 13.3); }},
    {"scale", [](ChangedRegionTest& t) { t.turned->setScale(t.turned->scaleX() * 1.2); }},
    {"turn", [](ChangedRegionTest& t) { t.turned->setRotation(t.turned->rotation() + 17); }},
    {"perspective", [](ChangedRegionTest& t) { t.page->setRotationY(t.page->rotationY() + 50); }},
    {"alpha", [](ChangedRegionTest& t) { t.glowing->setAlpha(t.glowing->alpha() * 0.5); }},
    {"visibility", [](ChangedRegionTest& t) { t.glowing->setVisible(!t.glowing->visible()); }},
    {"colourTransform", [](ChangedRegionTest& t) { t.tinted->setColorTransform(ColorTransform::tint(0xFF0000, 0.3 + 0.1 * t.stage().frameCount())); }},
    {"childInsideGlow", [](ChangedRegionTest& t) { t.inner->setY(t.inner->y() + 9); }},
    {"filters", [](ChangedRegionTest& t) { t.glowing->setFilters({std::make_shared<BlurFilter>(8 + t.stage().frameCount(), 8, 2)}); }},
    {"scrollRect", [](ChangedRegionTest& t) { t.strip->setScrollRect(t.strip->scrollRect()->translated(7, 0)); }},
    {"maskMoves", [](ChangedRegionTest& t) { t.maskShape->setX(t.maskShape->x() + 11); }},
    {"maskRedrawn", [](ChangedRegionTest& t) { t.maskShape->graphics().drawRect(30, 30, 20, 20); }},
    {"added", [](ChangedRegionTest& t) { t.stage().addChildAt(box(200 + 30 * t.stage().frameCount(), 200, 25, 25, 0xFFFFFF), 2); }},
    {"removed", [](ChangedRegionTest& t) { t.glowing->removeChildAt(0); }},
    {"reordered", [](ChangedRegionTest& t) { t.stage().setChildIndex(t.turned.get(), t.stage().numChildren() - 1 - t.stage().frameCount() % 2); }},
    {"pixels", [](ChangedRegionTest& t) { t.picture->fillRect(QRect(5, 5, 10, 10), 0xFF000000u | (0x30 * t.stage().frameCount())); }},
    {"pixelsPaintedDirectly", [](ChangedRegionTest& t) { QPainter(&t.picture->imageToDrawInto()).fillRect(QRect(20, 0, 20, 20), Qt::yellow); }},
    {"drawing", [](ChangedRegionTest& t) { t.inner->graphics().drawCircle(10, 40, 8); }},
    {"text", [](ChangedRegionTest& t) { t.label->setText(QStringLiteral("Score %1").arg(t.stage().frameCount() * 1234)); }},
    {"clipFrame", [](ChangedRegionTest& t) { t.clip->gotoAndStop(t.clip->currentFrame() % 4 + 1); }},
    {"tween", [](ChangedRegionTest& t) {
         // The tween is given a frame before this returns, so that it can move the group from x
         // 100 towards 40 and fade it before the caller asks what changed.
         TweenVars v;
         v.x = 40;
         v.alpha = 0.3;
         Tween::to(t.tinted, 0.05, v);
         t.stage().runFrame();
     }},
};
INSTANTIATE_TEST_SUITE_P(Cases, EachChange, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

// Upper limits on the repainted area, which a comparison of pictures cannot give: repainting
// everything would also match a full repaint.
TEST_F(ChangedRegionTest, SmallChangesRepaintAStripNotTheScreen)
{
    RepaintCheck view(stage());
    const long long screen = 800LL * 600;
    strip->setScrollRect(strip->scrollRect()->translated(1, 0));
    const QRegion ticker = view.paintChanges();
    // The strip's window is 120 by 16. The limits leave 8 pixels of slack each way, at most 128 *
    // 24 = 3072 pixels out of 480000.
    EXPECT_LE(ticker.boundingRect().height(), 16 + 8);
    EXPECT_LE(ticker.boundingRect().width(), 120 + 8) << "nothing in its rows depends on where rows start";
    EXPECT_LT(areaOf(ticker), screen / 20);
    label->setText(QStringLiteral("Score 121"));
    EXPECT_LT(areaOf(view.paintChanges()), screen / 10);
    // A filter's reach counts: a child moving inside the glow repaints the glow around it.
    inner->setX(inner->x() + 1);
    // The group stands at y 100 and its glow is 24 wide, so the region has to begin at 76 or above
    // and reach down to 144 or below, although the child itself moved by one pixel.
    const QRect glow = view.paintChanges().boundingRect();
    EXPECT_LE(glow.top(), 100 - 24);
    EXPECT_GE(glow.bottom(), 100 + 20 + 24); // the inner box is 20 high
    // The three partial paints above all went into the same picture, so this one comparison covers
    // them together.
    EXPECT_EQ(view.paintAndCompare(QStringLiteral("changed-region-strips")), 0);
}

// A gradient's pixels follow where its rows start: a change in its rows repaints them across the
// whole view, so that they start where a full repaint starts them.
TEST_F(ChangedRegionTest, RowsWithAGradientAreRepaintedAcross)
{
    auto band = std::make_shared<Shape>();
    // The gradient is turned by 0.3 and placed at fractions of a pixel, so its colour changes
    // along each row and a row started elsewhere could come out slightly different.
    band->graphics().beginGradientFill(Graphics::GradientType::Linear, {0xFF0000, 0x0000FF}, {1, 0.6}, {0, 255},
                                        Graphics::createGradientBox(733, 30, 0.3));
    band->graphics().drawRect(0, 0, 733, 30);
    band->graphics().endFill();
    band->setPosition(31.5, 12.25);
    // The band covers y 12.25 to 42.25 and lies beneath the label at y 20, so a change of the
    // label falls in the gradient's rows. It is added before the check is made, or it would count
    // as a change itself.
    stage().addChildAt(band, 1);
    RepaintCheck view(stage());
    label->setText(QStringLiteral("Score 999"));
    const QRegion changed = view.paintChanges();
    // The full 800 is asked for even though the band itself ends at x 764.5 and the label is far
    // narrower.
    EXPECT_EQ(changed.boundingRect().width(), 800);
    EXPECT_EQ(view.paintAndCompare(QStringLiteral("changed-region-gradient")), 0);
}

// Draws a flat rectangle and counts how often it was drawn.
class CountedPatch : public DisplayObject {
public:
    // These bounds have to match the rectangle painted below, since they are what tells others
    // where the patch draws.
    Rect contentBounds() const override { return Rect(0, 0, 200, 120); }
    void renderContent(QPainter& painter, const RenderState&) const override
    {
        ++draws;
        painter.fillRect(QRectF(0, 0, 200, 120), QColor(250, 120, 20));
    }
    // Mutable because renderContent() is const and still has to count.
    mutable int draws = 0;
};

// A picture copied pixel for pixel that covers the whole changed region with opaque pixels hides
// what lies under it there: that is not drawn, and the repaint still equals a full one. Anything
// less (a see-through pixel, less than full opacity, resampling, a colour effect) draws it.
TEST_F(ChangedRegionTest, WhatAnOpaquePictureHidesIsNotDrawn)
{
    // The vary function alters the cover or the group around it, and hidden says whether the patch
    // underneath may then be skipped.
    struct Case {
        const char* name;
        std::function<void(Bitmap&, Sprite& holder)> vary;
        bool hidden;
    };
    // The cover sits at y 380, so its pixel (190, 60) is at (190, 440) on the stage, inside the
    // mover, while (5, 5) is at (5, 385), above the mover's rows. Scaled by 1.25 the cover still
    // spans the whole change, and the scroll rectangle cuts nothing off, so in those cases it is
    // the scaling or the clipping alone that rules out hiding.
    const Case cases[] = {
        {"opaque, on whole pixels", [](Bitmap&, Sprite&) {}, true},
        {"a see-through pixel in the changed area",
         [](Bitmap& b, Sprite&) { b.bitmapData()->imageToDrawInto().setPixel(190, 60, qRgba(0, 0, 0, 0)); }, false},
        {"a see-through pixel outside the changed area",
         [](Bitmap& b, Sprite&) { b.bitmapData()->imageToDrawInto().setPixel(5, 5, qRgba(0, 0, 0, 0)); }, true},
        {"at 0.9 opacity", [](Bitmap& b, Sprite&) { b.setAlpha(0.9); }, false},
        {"scaled", [](Bitmap& b, Sprite&) { b.setScale(1.25); }, false},
        {"on half a pixel, smoothed", [](Bitmap& b, Sprite&) { b.setX(b.x() + 0.5); }, false},
        {"in a tinted group", [](Bitmap&, Sprite& holder) { holder.setColorTransform(ColorTransform::tint(0, 0.2)); }, false},
        {"in a clipped group", [](Bitmap&, Sprite& holder) { holder.setScrollRect(Rect(0, 0, 800, 600)); }, false},
    };
    // The scene's scaled backdrop makes every change a band across the view: the picture spans it.
    RepaintCheck view(stage());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The patch takes up y 400 to 520, entirely behind the cover's 380 to 540, and the mover
        // lies within both. Adding them in this order puts the patch at the bottom and the mover
        // on top.
        auto under = std::make_shared<CountedPatch>();
        under->setPosition(150, 400);
        stage().addChild(under);
        auto holder = std::make_shared<Sprite>(); // draws under the picture itself
        holder->graphics().beginFill(0x30C030);
        holder->graphics().drawRect(0, 370, 800, 200);
        holder->graphics().endFill();
        // The data has an alpha channel but is filled with opaque pixels, so whether it hides
        // anything depends on the pixels and not on the format.
        auto coverData = std::make_shared<BitmapData>(800, 160, true, 0xFF3366AA);
        auto cover = std::make_shared<Bitmap>(coverData, false, true);
        cover->setPosition(0, 380);
        holder->addChild(cover);
        stage().addChild(holder);
        auto mover = box(180, 430, 20, 20, 0xFFFFFF);
        stage().addChild(mover);
        c.vary(*cover, *holder);

        // Paints the newly added objects and the variation first, so that the count starts at zero
        // with only the mover's step of 3 pixels left to repaint.
        view.paintChanges();
        under->draws = 0;
        mover->setX(mover->x() + 3);
        // Paints the change and then the full picture. A count of 2 afterwards means the patch was
        // drawn for the change as well.
        EXPECT_EQ(view.paintAndCompare(QStringLiteral("changed-region-hidden")), 0);
        // The full repaint of the comparison draws it once.
        EXPECT_EQ(under->draws, c.hidden ? 1 : 2);
        // Leaves the scene as the next case expects it. The removals are painted by that case's
        // first paintChanges().
        for (const DisplayObjectPtr& added : {DisplayObjectPtr(under), DisplayObjectPtr(holder), DisplayObjectPtr(mover)})
            stage().removeChild(added.get());
    }
}

TEST_F(ChangedRegionTest, TheWholeViewAtFirstAndWhenTheViewOrStageColourChanges)
{
    // The region is given in the target's pixels: the 800 by 600 area shown at half size yields
    // 400 by 300. Taking it also clears it, so the second call is empty, and a different target
    // size makes the whole view due again.
    const QRectF target(0, 0, 400, 300);
    const Rect area(0, 0, 800, 600);
    EXPECT_EQ(stage().takeChangedRegion(area, target), QRegion(0, 0, 400, 300));
    EXPECT_TRUE(stage().takeChangedRegion(area, target).isEmpty());
    EXPECT_EQ(stage().takeChangedRegion(area, QRectF(0, 0, 800, 600)), QRegion(0, 0, 800, 600));
    stage().setColor(0xFFFFFF);
    EXPECT_EQ(stage().takeChangedRegion(area, QRectF(0, 0, 800, 600)), QRegion(0, 0, 800, 600));
    // A scaled view repaints from changes as exactly as a 1:1 one.
    RepaintCheck scaled(stage(), area, QSize(1017, 761));
    turned->setRotation(55);
    label->setText(QStringLiteral("zoomed"));
    EXPECT_EQ(scaled.paintAndCompare(QStringLiteral("changed-region-scaled")), 0);
}

} // namespace
