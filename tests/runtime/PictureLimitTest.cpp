// The hard cap on the pictures the runtime makes: a picture beyond it is not made, draws nothing
// and is logged once.
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/Filters.h"
#include "runtime/PictureLimit.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include <QPainter>
#include <QStringList>
#include <gtest/gtest.h>

using namespace runtime;

namespace {

QStringList g_warnings;

void keepWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("runtime: refused")))
        g_warnings.append(message);
}

// Collects the refusal lines logged while it lives.
class RefusalLog {
public:
    RefusalLog() : m_previous(qInstallMessageHandler(keepWarnings)) { g_warnings.clear(); }
    ~RefusalLog() { qInstallMessageHandler(m_previous); }
    const QStringList& lines() const { return g_warnings; }

private:
    QtMessageHandler m_previous;
};

ShapePtr box(double x, double y, double w, double h, std::uint32_t rgb)
{
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(rgb, 1);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->setPosition(x, y);
    return s;
}

} // namespace

TEST(PictureLimitTest, SidesAndAreaAreCapped)
{
    constexpr int side = PictureLimit::MAX_SIDE;
    const struct {
        int width, height;
        bool fits;
    } cases[] = {
        {0, 0, true},      {-5, 10, true},         {side, 1, true},         {1, side, true},
        {7680, 4320, true}, {side + 1, 1, false},  {1, side + 1, false},   {7681, 4320, false},
        {side, side, false}, {250, 35'000'000, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PictureLimit::fits(c.width, c.height), c.fits) << c.width << " x " << c.height;
}

TEST(PictureLimitTest, ARefusedBitmapIsNullDrawsNothingAndIsLoggedOnce)
{
    RefusalLog log;
    const std::int64_t before = PictureLimit::refusals();
    // The bake a 40-line bubble in a 999-pixel font would ask for: 8.8 GB.
    BitmapData huge(250, 8'800'000, true, 0xFFFF0000);
    EXPECT_TRUE(huge.image().isNull());
    EXPECT_EQ(huge.width(), 0);
    huge.fillRect(QRect(0, 0, 10, 10), 0xFF00FF00);
    huge.draw(*box(0, 0, 10, 10, 0xFF0000));
    const BitmapData small(4, 4, true, 0xFF00FF00);
    huge.applyFilter(small, small.rect(), QPoint(0, 0), GlowFilter(0xFF0000, 1, 4, 4, 2, 1));
    EXPECT_EQ(huge.getPixel32(0, 0), 0u);
    BitmapData again(250, 8'800'000, true, 0);
    EXPECT_TRUE(again.image().isNull());
    EXPECT_EQ(PictureLimit::refusals() - before, 2);

    Stage stage(20, 20);
    stage.setColor(0x000000);
    stage.addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(250, 8'800'000, true, 0xFFFF0000)));
    const QImage shown = stage.renderToImage();
    EXPECT_EQ(shown.pixel(5, 5) & 0xFFFFFF, 0x000000u);

    ASSERT_EQ(log.lines().size(), 1) << log.lines().join('\n').toStdString();
    EXPECT_TRUE(log.lines()[0].contains("250 × 8800000")) << log.lines()[0].toStdString();
}

// Every other place the runtime makes a picture: each refuses beyond the cap, and the rest of the
// scene still draws.
TEST(PictureLimitTest, FiltersLayersTextAndStagePicturesAreCappedToo)
{
    RefusalLog log;
    const int wide = PictureLimit::MAX_SIDE + 808; // 9000

    // A filter asked to work on an area far beyond its picture.
    BitmapData dest(8, 8, true, 0xFF0000FF);
    const BitmapData source(8, 8, true, 0xFFFFFFFF);
    dest.applyFilter(source, QRect(0, 0, wide, 8), QPoint(0, 0), BlurFilter(2, 2, 1));
    EXPECT_EQ(dest.getPixel32(1, 1), 0xFF0000FFu) << "the refused filter changed nothing";

    // The whole stage drawn into a 9000-pixel-wide device: a subtree with a colour effect needs an
    // offscreen layer that wide and draws nothing; a plain one beside it draws, on every frame.
    Stage stage(100, 4);
    stage.setColor(0x000000);
    auto tinted = box(0, 0, 100, 2, 0xFF0000);
    tinted->setFilters({std::make_shared<GlowFilter>(0x00FF00, 1, 2, 2, 1, 1)});
    stage.addChild(tinted);
    stage.addChild(box(0, 2, 100, 2, 0x0000FF));
    QImage device(wide, 4, QImage::Format_ARGB32_Premultiplied);
    for (int frame = 0; frame < 2; ++frame) {
        QPainter painter(&device);
        stage.render(painter, Rect(0, 0, 100, 4), QRectF(0, 0, wide, 4));
    }
    EXPECT_EQ(device.pixel(4500, 0) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(device.pixel(4500, 3) & 0xFFFFFF, 0x0000FFu);

    // A text field wider than the cap keeps no picture of its text.
    auto text = std::make_shared<TextField>();
    text->setText(QStringLiteral("wide"));
    text->setWidth(wide);
    text->setHeight(4);
    Stage textStage(100, 4);
    textStage.addChild(text);
    textStage.renderToImage();

    EXPECT_TRUE(stage.renderToImage(Rect(0, 0, 100, 4), QSize(wide, 4)).isNull());

    const QString lines = log.lines().join('\n');
    ASSERT_EQ(log.lines().size(), 4) << lines.toStdString();
    for (const char* site : {"(filter)", "(offscreen layer)", "(text)", "(stage picture)"})
        EXPECT_TRUE(lines.contains(QLatin1String(site))) << site << " in\n" << lines.toStdString();
}

TEST(PictureLimitTest, APictureShownBeyondTheCapIsDrawnWithoutAKeptCopy)
{
    RefusalLog log;
    Stage stage(40, 40);
    stage.setColor(0x000000);
    auto picture = std::make_shared<Bitmap>(std::make_shared<BitmapData>(100, 100, true, 0xFFFF0000), true, true);
    picture->setScaleX(100.5); // 10 050 pixels wide on the device
    picture->setScaleY(100.5);
    stage.addChild(picture);
    for (int frame = 0; frame < 3; ++frame) {
        const QImage shown = stage.renderToImage();
        EXPECT_EQ(shown.pixel(20, 20) & 0xFFFFFF, 0xFF0000u) << "frame " << frame;
    }
    EXPECT_TRUE(log.lines().isEmpty()) << "a copy kept for speed is no picture the scene asked for";
}
