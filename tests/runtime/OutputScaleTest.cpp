// Pictures at the stage's output scale: finer pixels behind the same units, operations that give
// the same results at every scale, text baked as sharp as it is drawn live, and pictures made
// again (once, in place, repainted) when the scale changes, at once or over frames.
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/PausableWork.h"
#include "runtime/PictureLimit.h"
#include "runtime/Shape.h"
#include "runtime/SpareTime.h"
#include "runtime/TextField.h"
#include "support/QtPrinters.h"
#include "support/RepaintCheck.h"
#include "support/Sharpness.h"
#include "support/StageFixture.h"
#include <QImage>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

using namespace runtime;

namespace {

constexpr double kScales[] = {1.25, 1.5, 2};

// A scene of pixel operations (the ones the game's bakes, band reveals and sheets use) into a
// picture of 40 × 30 units made at `scale`, with its sources made at `sourceScale`.
BitmapDataPtr operationsAt(double scale, double sourceScale)
{
    auto picture = std::make_shared<BitmapData>(40, 30, true, 0x00000000, scale);
    picture->fillRect(QRect(2, 2, 20, 10), 0xFF3366CC);
    picture->setPixel32(30, 5, 0x80FF0000);
    picture->colorTransform(QRect(2, 2, 10, 10), ColorTransform(0.5, 1, 1, 1, 40, 0, 0, 0));

    // A full source revealed through a mask that gains a band at a time (the pipes' liquid).
    auto full = std::make_shared<BitmapData>(16, 16, true, 0xFF20C040, sourceScale);
    full->fillRect(QRect(8, 0, 8, 16), 0xFFE0E020);
    auto mask = std::make_shared<BitmapData>(16, 16, true, 0x00000000, sourceScale);
    mask->fillRect(QRect(0, 4, 6, 4), 0xFFFFFFFF);
    mask->fillRect(QRect(4, 4, 10, 4), 0x80FFFFFF);
    picture->copyPixels(*full, full->rect(), QPoint(22, 12), mask.get(), QPoint(0, 0), false);
    picture->copyPixels(*full, QRect(0, 0, 6, 6), QPoint(2, 22), nullptr, {}, true);
    // One part of this very picture over another.
    picture->copyPixels(*picture, QRect(2, 2, 6, 6), QPoint(32, 20));

    // A shape drawn in, a picture drawn in, a colour filter applied from another picture.
    Shape square;
    square.graphics().beginFill(0xFF8800);
    square.graphics().drawRect(0, 0, 6, 6);
    picture->draw(square, Matrix::fromTranslate(12, 22));
    picture->draw(*full, Matrix::fromTranslate(24, 2), nullptr, nullptr, false);
    ColorMatrixFilter redToBlue({0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0});
    picture->applyFilter(*full, QRect(0, 0, 4, 4), QPoint(34, 2), redToBlue);
    return picture->clone();
}

// Whether the unit and its eight neighbours have one colour in the picture at scale 1: there the
// pixels of every scale must agree exactly (at the edges of a drawing they are finer).
bool flatAround(const BitmapData& reference, int x, int y)
{
    const std::uint32_t c = reference.getPixel32(x, y);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (reference.getPixel32(x + dx, y + dy) != c)
                return false;
    return true;
}

// The mean difference per channel of two pictures of one size.
double meanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

class OutputScaleTest : public testsupport::StageFixture {};

} // namespace

TEST_F(OutputScaleTest, PixelOperationsInUnitsGiveTheSameResultsAtEveryScale)
{
    const BitmapDataPtr reference = operationsAt(1, 1);
    for (double scale : kScales) {
        for (double sourceScale : {1.0, scale}) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << ", sources at " << sourceScale);
            const BitmapDataPtr picture = operationsAt(scale, sourceScale);
            EXPECT_EQ(picture->width(), 40);
            EXPECT_EQ(picture->height(), 30);
            EXPECT_DOUBLE_EQ(picture->scale(), scale);
            EXPECT_EQ(picture->image().width(), std::lround(40 * scale));
            int compared = 0;
            for (int y = 1; y < 29; ++y)
                for (int x = 1; x < 39; ++x)
                    if (flatAround(*reference, x, y)) {
                        ++compared;
                        ASSERT_EQ(picture->getPixel32(x, y), reference->getPixel32(x, y)) << "at unit " << x << ", " << y;
                    }
            EXPECT_GT(compared, 500) << "most of the scene is flat";
            EXPECT_EQ(picture->getColorBoundsRect(0xFF000000u, 0, false), reference->getColorBoundsRect(0xFF000000u, 0, false));
        }
    }
}

TEST_F(OutputScaleTest, FiltersReachAsFarInUnitsAtEveryScale)
{
    const GlowFilter glow(0x000040, 1, 6, 6, 16, 1);
    auto measure = [&](double scale) {
        auto text = std::make_shared<BitmapData>(20, 10, true, 0xFFFFFFFF, scale);
        const QRect area = text->generateFilterRect(text->rect(), glow);
        auto baked = std::make_shared<BitmapData>(area.width(), area.height(), true, 0, scale);
        baked->applyFilter(*text, text->rect(), -area.topLeft(), glow);
        return std::make_pair(area, baked);
    };
    const auto [area1, baked1] = measure(1);
    for (double scale : kScales) {
        SCOPED_TRACE(scale);
        const auto [area, baked] = measure(scale);
        EXPECT_EQ(area, area1) << "the bake's size and offset are in units";
        // Solid glow right beside the picture, nothing past the reach, the picture itself inside.
        for (const QPoint at : {QPoint(1, 7), QPoint(2, 7), QPoint(area.width() - 3, 7), QPoint(10, 1)})
            EXPECT_EQ(qAlpha(baked->getPixel32(at.x(), at.y())), qAlpha(baked1->getPixel32(at.x(), at.y())))
                << at.x() << ", " << at.y();
        EXPECT_EQ(baked->getPixel32(10, 8), 0xFFFFFFFFu);
    }
}

TEST_F(OutputScaleTest, NewPicturesTakeTheStagesOutputScaleWithinItsCap)
{
    EXPECT_DOUBLE_EQ(BitmapData(10, 10).scale(), 1) << "the native window";
    stage().setOutputScale(1.25);
    EXPECT_DOUBLE_EQ(BitmapData(10, 10).scale(), 1.25);
    EXPECT_DOUBLE_EQ(BitmapData(QImage(8, 8, QImage::Format_ARGB32)).scale(), 1) << "a picture taken as it is";
    stage().setOutputScale(9);
    EXPECT_DOUBLE_EQ(stage().outputScale(), Stage::MAX_OUTPUT_SCALE);
    stage().setOutputScale(0.5);
    EXPECT_DOUBLE_EQ(stage().outputScale(), 1) << "a small window draws pictures of a pixel a unit";
    // A picture too large for the cap at that scale is made as fine as the cap allows.
    stage().setOutputScale(2);
    const BitmapData wide(6000, 100);
    EXPECT_EQ(wide.width(), 6000);
    EXPECT_LT(wide.scale(), 2);
    EXPECT_GE(wide.scale(), 1);
    EXPECT_LE(wide.image().width(), PictureLimit::MAX_SIDE);
}

TEST_F(OutputScaleTest, TextBakedAtTheOutputScaleIsAsSharpAsTextDrawnLive)
{
    auto makeField = [] {
        auto field = std::make_shared<TextField>();
        TextFormat format;
        format.font = QStringLiteral("Liberation Sans");
        format.size = 22;
        format.color = 0xFFFFFF;
        format.bold = true;
        field->setDefaultTextFormat(format);
        field->setAutoSize(TextField::AutoSize::Left);
        field->setText(QStringLiteral("Sharp words 0:48"));
        return field;
    };
    const Rect area(0, 0, 240, 40);
    for (double scale : {1.25, 2.0}) {
        SCOPED_TRACE(scale);
        const QSize device(std::lround(area.width() * scale), std::lround(area.height() * scale));
        stage().setOutputScale(scale);
        stage().removeChildren();
        auto live = makeField();
        live->setPosition(8, 8); // on a whole device pixel at both scales
        stage().addChild(live);
        const QImage drawnLive = stage().renderToImage(area, device);

        auto bakeAt = [&](double pictureScale) {
            auto field = makeField();
            auto picture = std::make_shared<BitmapData>(static_cast<int>(std::ceil(field->width())),
                                                        static_cast<int>(std::ceil(field->height())), true, 0, pictureScale);
            picture->draw(*field);
            EXPECT_EQ(picture->width(), static_cast<int>(std::ceil(live->width()))) << "the same layout";
            stage().removeChildren();
            auto bitmap = std::make_shared<Bitmap>(picture, true, true); // smoothed, as the game shows its bakes
            bitmap->setPosition(8, 8);
            stage().addChild(bitmap);
            return stage().renderToImage(area, device);
        };
        const QImage sharp = bakeAt(scale);
        const QImage soft = bakeAt(1);
        EXPECT_LT(meanDifference(sharp, drawnLive), 0.5) << "baked at the scale, the text is the live text";
        EXPECT_GT(meanDifference(soft, drawnLive), 2 * meanDifference(sharp, drawnLive) + 0.5);
        using testsupport::edgeEnergy;
        EXPECT_GT(edgeEnergy(sharp), 1.1 * edgeEnergy(soft)) << "a picture of a pixel a unit, stretched, is soft";
        EXPECT_NEAR(edgeEnergy(sharp), edgeEnergy(drawnLive), 0.02 * edgeEnergy(drawnLive));
    }
}

TEST_F(OutputScaleTest, APictureWithARecipeIsMadeAgainOnceInPlaceAndRepaints)
{
    int made = 0;
    auto redSquare = [&made] {
        ++made;
        auto p = std::make_shared<BitmapData>(10, 10, true, 0xFFFF0000);
        p->fillRect(QRect(0, 0, 5, 10), 0xFF0000FF);
        return p;
    };
    const BitmapDataPtr picture = BitmapData::withRecipe(redSquare);
    ASSERT_EQ(made, 1);
    // Its pixels read through a pointer that may draw into it: it is still what its recipe makes.
    EXPECT_EQ(picture->image().width(), 10);
    EXPECT_TRUE(picture->hasRecipe());
    auto shown = std::make_shared<Bitmap>(picture);
    shown->setPosition(100, 100);
    stage().addChild(shown);
    const Rect view(0, 0, 800, 600);
    const QRectF target(0, 0, 1000, 750);
    stage().takeChangedRegion(view, target); // the first paint: everything
    EXPECT_TRUE(stage().takeChangedRegion(view, target).isEmpty());

    // Pictures that are not what their recipe makes, or have none, stay as they are.
    auto drawnInto = BitmapData::withRecipe(redSquare);
    drawnInto->setPixel32(0, 0, 0xFF00FF00);
    EXPECT_FALSE(drawnInto->hasRecipe());
    const BitmapDataPtr copy = picture->clone();
    EXPECT_TRUE(copy->hasRecipe()) << "a copy keeps the recipe";
    auto disposed = BitmapData::withRecipe(redSquare);
    disposed->dispose();
    BitmapData::withRecipe(redSquare); // dropped at once
    made = 0;

    stage().setOutputScale(1.25);
    EXPECT_EQ(made, 2) << "the picture and its copy, nothing else";
    EXPECT_DOUBLE_EQ(picture->scale(), 1.25);
    EXPECT_DOUBLE_EQ(copy->scale(), 1.25);
    EXPECT_DOUBLE_EQ(drawnInto->scale(), 1);
    EXPECT_EQ(picture->width(), 10);
    EXPECT_EQ(picture->getPixel32(2, 5), 0xFF0000FFu);
    EXPECT_EQ(picture->getPixel32(7, 5), 0xFFFF0000u);
    EXPECT_TRUE(picture->hasRecipe()) << "remade, it can be remade again";
    EXPECT_EQ(shown->bitmapData(), picture) << "in place: whatever shows it keeps showing it";
    const QRegion changed = stage().takeChangedRegion(view, target);
    EXPECT_TRUE(changed.contains(QPoint(130, 130))) << "and it repaints";
    EXPECT_LT(testsupport::areaOf(changed), 1000 * 750 / 4) << "only where it shows";

    stage().setOutputScale(1.25);
    EXPECT_EQ(made, 2) << "the same scale again makes nothing";
    EXPECT_TRUE(stage().takeChangedRegion(view, target).isEmpty());
    stage().setOutputScale(1);
    EXPECT_EQ(made, 4);
    EXPECT_DOUBLE_EQ(picture->scale(), 1);
}

TEST_F(OutputScaleTest, AFailedRemakeKeepsThePicture)
{
    bool fail = false;
    const BitmapDataPtr picture = BitmapData::withRecipe([&fail]() -> BitmapDataPtr {
        if (fail)
            throw std::runtime_error("no fonts today");
        return std::make_shared<BitmapData>(4, 4, true, 0xFF00FF00);
    });
    fail = true;
    stage().setOutputScale(2);
    EXPECT_DOUBLE_EQ(picture->scale(), 1);
    EXPECT_EQ(picture->getPixel32(1, 1), 0xFF00FF00u);
}

// The window's switch to another scale makes its pictures again a few a frame: those on the stage
// first, and the frames keep coming until the last is made, even with a recipe that fails.
TEST_F(OutputScaleTest, PicturesAreMadeAgainOverFramesShownOnesFirst)
{
    const auto square = [] { return std::make_shared<BitmapData>(4, 4, true, 0xFF00FF00); };
    const BitmapDataPtr kept = BitmapData::withRecipe(square);
    bool fail = false;
    const BitmapDataPtr failing = BitmapData::withRecipe([&fail]() -> BitmapDataPtr {
        if (fail)
            throw std::runtime_error("no fonts today");
        return std::make_shared<BitmapData>(4, 4, true, 0xFF0000FF);
    });
    const BitmapDataPtr shown = BitmapData::withRecipe(square);
    stage().addChild(std::make_shared<Bitmap>(shown));
    fail = true;
    ASSERT_GT(stage().idleFramesAhead(10), 0) << "a still stage to begin with";

    // A budget of nothing: one picture a frame.
    stage().setOutputScaleOverFrames(1.25, 0);
    EXPECT_DOUBLE_EQ(stage().outputScale(), 1.25);
    EXPECT_DOUBLE_EQ(shown->scale(), 1) << "nothing is made before a frame";
    EXPECT_EQ(stage().idleFramesAhead(10), 0) << "pictures left to make keep the frames running";
    const BitmapDataPtr madeMeanwhile = BitmapData::withRecipe(square);
    stage().runFrame();
    EXPECT_DOUBLE_EQ(shown->scale(), 1.25) << "the one the player sees comes first";
    EXPECT_DOUBLE_EQ(kept->scale(), 1);
    for (int frame = 0; frame < 5 && stage().isRemaking(); ++frame)
        stage().runFrame();
    EXPECT_FALSE(stage().isRemaking());
    EXPECT_DOUBLE_EQ(kept->scale(), 1.25);
    EXPECT_DOUBLE_EQ(madeMeanwhile->scale(), 1.25);
    EXPECT_DOUBLE_EQ(failing->scale(), 1) << "a failed remake keeps the picture";
    EXPECT_EQ(failing->getPixel32(1, 1), 0xFF0000FFu);
    EXPECT_GT(stage().idleFramesAhead(10), 0) << "and the stage is still again";

    // The next switch asks the failed recipe again; a switch at once ends the spread one.
    fail = false;
    stage().setOutputScaleOverFrames(2, 0);
    stage().setOutputScale(1.5);
    EXPECT_FALSE(stage().isRemaking());
    for (const auto& picture : {kept, failing, shown, madeMeanwhile})
        EXPECT_DOUBLE_EQ(picture->scale(), 1.5);
}

// Pictures made for the window's scale, moved, clipped through scroll windows and shown frame by
// frame from a sheet: a window painted only where things changed equals a full repaint.
TEST_F(OutputScaleTest, PaintingOnlyWhatChangedMatchesAFullRepaintAtTheOutputScale)
{
    stage().setOutputScale(1.25);
    const BitmapDataPtr sheet = BitmapData::withRecipe([] {
        auto cells = std::make_shared<BitmapData>(64, 16, true, 0);
        for (int i = 0; i < 4; ++i)
            cells->fillRect(QRect(i * 16 + i, 2, 16 - 2 * i, 12), 0xFF000000u | (0x402010u * (i + 1)));
        return cells;
    });
    auto framed = std::make_shared<Bitmap>(sheet, true, true);
    framed->setScrollRect(Rect(0, 0, 16, 16));
    framed->setPosition(101, 51);
    auto moving = std::make_shared<Bitmap>(sheet, true, true);
    auto turning = std::make_shared<Bitmap>(sheet, false, true);
    turning->setPosition(300, 200);
    for (const auto& b : {framed, moving, turning})
        stage().addChild(b);
    testsupport::RepaintCheck check(stage(), Rect(0, 0, 800, 600), QSize(1000, 750));
    for (int i = 0; i < 24; ++i) {
        framed->setScrollRect(Rect((i % 4) * 16, 0, 16, 16));
        moving->setPosition(20 + i * 7.3, 300 + i * 0.6);
        turning->setRotation(i * 11);
        if (i == 12) {
            stage().setOutputScale(2); // made again: whatever shows them repaints
            stage().setOutputScale(1.25);
        }
        ASSERT_EQ(check.paintAndCompare(QStringLiteral("output-scale-%1").arg(i)), 0) << "frame " << i;
    }
}

namespace {

// The remake's clock, moved on by every read: the pause points of a remake read it once a row,
// so a large picture's remake takes a known "time", the same on every machine.
class RemakeOverFramesTest : public OutputScaleTest {
protected:
    void SetUp() override
    {
        OutputScaleTest::SetUp();
        PausableWork::setClock([this] { return m_now += kTick; });
    }
    void TearDown() override
    {
        SpareTime::setHeldForWindow(false);
        OutputScaleTest::TearDown();
        PausableWork::setClock({});
    }
    double now() const { return m_now; }

    static constexpr double kTick = 0.05; // ms a read
    double m_now = 0;
};

// A large glowing band, drawn through a resampled copy of itself as the game's labels are: a
// recipe whose filter and resampling run over thousands of rows at 1.25.
BitmapDataPtr largeGlow()
{
    Shape band;
    band.graphics().beginFill(0x3366CC);
    band.graphics().drawRoundRect(0, 0, 1400, 300, 60, 60);
    auto drawn = std::make_shared<BitmapData>(1400, 300, true, 0);
    drawn->draw(band, Matrix(), nullptr, nullptr, true);
    auto halved = std::make_shared<BitmapData>(700, 150, true, 0);
    halved->draw(*drawn, Matrix::fromScale(0.5, 0.5), nullptr, nullptr, true);
    const GlowFilter glow(0x050D2B, 1, 8, 8, 16, 1);
    const QRect area = halved->generateFilterRect(halved->rect(), glow);
    auto baked = std::make_shared<BitmapData>(area.width(), area.height(), true, 0);
    baked->applyFilter(*halved, halved->rect(), -area.topLeft(), glow);
    return baked;
}

// A disc of vector art, and a tint made from it, as the pipes' pictures are.
BitmapDataPtr disc()
{
    Shape shape;
    shape.graphics().beginFill(0xE0C020);
    shape.graphics().drawCircle(20, 20, 17);
    auto p = std::make_shared<BitmapData>(40, 40, true, 0);
    p->draw(shape, Matrix(), nullptr, nullptr, true);
    return p;
}
// The pixels, read only (the other accessor is for drawing into them, and drops the recipe).
const QImage& pixels(const BitmapDataPtr& p)
{
    return std::as_const(*p).image();
}

BitmapDataPtr tintOf(const BitmapDataPtr& art)
{
    auto p = std::make_shared<BitmapData>(art->width(), art->height(), true, 0);
    p->applyFilter(*art, art->rect(), QPoint(0, 0), ColorMatrixFilter(ColorMatrixFilter::hueRotate(131)));
    return p;
}

} // namespace

// A picture on show too large for one frame's budget is made a part a frame: no frame spends
// more than its budget on it (and the pause after), it shows its old pixels until the new ones
// are all made, and those are the pixels of a remake made at once.
TEST_F(RemakeOverFramesTest, ALargePictureIsMadeInPartsWithinEachFramesBudget)
{
    const BitmapDataPtr large = BitmapData::withRecipe(largeGlow);
    const QImage before = pixels(large);
    stage().addChild(std::make_shared<Bitmap>(large, true, true));

    stage().setOutputScaleOverFrames(1.25);
    int frames = 0;
    double longest = 0;
    while (stage().isRemaking() && frames < 200) {
        const double start = now();
        stage().runFrame();
        longest = std::max(longest, now() - start);
        if (stage().isRemaking()) {
            EXPECT_DOUBLE_EQ(large->scale(), 1) << "frame " << frames << ": the old pixels until the new are made";
            EXPECT_EQ(pixels(large), before);
        }
        ++frames;
    }
    EXPECT_FALSE(stage().isRemaking());
    EXPECT_GT(frames, 5) << "more than a frame's work";
    EXPECT_LE(longest, Stage::REMAKE_BUDGET_MS + 1) << "a frame gets a row past its budget, no more";
    ASSERT_DOUBLE_EQ(large->scale(), 1.25);
    EXPECT_EQ(pixels(large), pixels(largeGlow())) << "made in parts as it is made at once";
}

// The frames of a resize make only the pictures on show; the others wait until they are shown,
// or for the time after a frame that had none on show left to make. Each comes out as its recipe
// makes it at the new scale.
TEST_F(RemakeOverFramesTest, PicturesOffTheScreenWaitUntilShownOrForTheTimeAfterFrames)
{
    SpareTime::setHeldForWindow(true); // as in a window: the time after frames is its own
    const BitmapDataPtr onShow = BitmapData::withRecipe(disc);
    const BitmapDataPtr offScreen = BitmapData::withRecipe(disc);
    const BitmapDataPtr kept = BitmapData::withRecipe(disc);
    stage().addChild(std::make_shared<Bitmap>(onShow));
    const auto later = std::make_shared<Bitmap>(offScreen);

    stage().setOutputScaleOverFrames(2);
    stage().runFrame();
    EXPECT_DOUBLE_EQ(onShow->scale(), 2);
    SpareTime::run();
    EXPECT_DOUBLE_EQ(offScreen->scale(), 1) << "the time after a frame that made pictures on show is left alone";
    for (int i = 0; i < 10; ++i)
        stage().runFrame();
    EXPECT_DOUBLE_EQ(offScreen->scale(), 1) << "not in the frames";
    EXPECT_DOUBLE_EQ(kept->scale(), 1);
    EXPECT_TRUE(stage().isRemaking()) << "the frames go on while pictures are left";

    stage().addChild(later);
    stage().runFrame();
    EXPECT_DOUBLE_EQ(offScreen->scale(), 2) << "shown, it is made in the next frame";
    EXPECT_EQ(pixels(offScreen), pixels(disc()));
    EXPECT_DOUBLE_EQ(kept->scale(), 1);

    stage().runFrame();
    SpareTime::run();
    EXPECT_DOUBLE_EQ(kept->scale(), 2) << "after a frame with nothing on show left";
    EXPECT_EQ(pixels(kept), pixels(disc()));
    EXPECT_FALSE(stage().isRemaking());
    EXPECT_GT(stage().idleFramesAhead(10), 0) << "and the stage rests";
}

// A tint on show whose art is off the screen: its remake makes the art first, so it is as sharp as
// a remake of both at once; a tint made from the art before that (outside a remake) is made again
// once the art is.
TEST_F(RemakeOverFramesTest, APictureMadeFromAnotherIsMadeAgainFromItAtTheNewScale)
{
    SpareTime::setHeldForWindow(true);
    const BitmapDataPtr art = BitmapData::withRecipe(disc);
    const BitmapDataPtr tint = BitmapData::withRecipe([art] { return tintOf(art); });
    stage().addChild(std::make_shared<Bitmap>(tint));

    stage().setOutputScaleOverFrames(2);
    // Made from the art at its old pixels, the new tint is no sharper than they are.
    const BitmapDataPtr early = BitmapData::withRecipe([art] { return tintOf(art); });
    stage().addChild(std::make_shared<Bitmap>(early));
    for (int i = 0; i < 3 && stage().isRemaking(); ++i)
        stage().runFrame();
    EXPECT_DOUBLE_EQ(art->scale(), 2) << "made first, by the tint's recipe";
    for (const BitmapDataPtr& picture : {tint, early}) {
        SCOPED_TRACE(picture == tint ? "the tint on show" : "the tint made before");
        EXPECT_DOUBLE_EQ(picture->scale(), 2);
        EXPECT_EQ(pixels(picture), pixels(tintOf(disc()))) << "as a tint of the art at 2";
    }
}

// A picture drawn into while its remake is part-way keeps what was drawn: the remake's result is
// dropped with its recipe.
TEST_F(RemakeOverFramesTest, APictureDrawnIntoWhileItsRemakeIsUnderWayKeepsWhatWasDrawn)
{
    const BitmapDataPtr large = BitmapData::withRecipe(largeGlow);
    stage().addChild(std::make_shared<Bitmap>(large));
    stage().setOutputScaleOverFrames(1.25);
    stage().runFrame();
    ASSERT_TRUE(stage().isRemaking()) << "part-way after a frame";
    large->setPixel32(5, 5, 0xFF00FF00);
    for (int i = 0; i < 200 && stage().isRemaking(); ++i)
        stage().runFrame();
    EXPECT_FALSE(stage().isRemaking());
    EXPECT_DOUBLE_EQ(large->scale(), 1);
    EXPECT_EQ(large->getPixel32(5, 5), 0xFF00FF00u);
    EXPECT_FALSE(large->hasRecipe());
}
