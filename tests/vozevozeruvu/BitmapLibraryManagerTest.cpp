#include "vozevozeruvu/display/BitmapLibraryManager.h"
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vozevozeruvu;

namespace {
QString writePng(const QTemporaryDir& dir)
{
    QImage img(20, 10, QImage::Format_ARGB32);
    img.fill(QColor(0, 128, 255, 128));
    const QString path = dir.filePath(QStringLiteral("tile.png"));
    img.save(path);
    return path;
}

QString writeSvg(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("badge.svg"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">
               <rect x="0" y="0" width="5" height="10" fill="#ff0000"/></svg>)");
    return path;
}

// The assets of these tests live on their stacks, and the library knows an asset by its address:
// their pictures go with them, so that a later asset at the same address is not taken for one.
class BitmapLibrary : public ::testing::Test {
protected:
    void TearDown() override { BitmapLibraryManager::clearCache(); }
};
} // namespace

TEST_F(BitmapLibrary, OneSharedPictureMadeAtTheFirstCall)
{
    QTemporaryDir dir;
    const Asset png{QStringLiteral("TilePng"), Asset::Kind::Bitmap, writePng(dir), {}, {}};
    const Asset svg{QStringLiteral("BadgeSvg"), Asset::Kind::Bitmap, writeSvg(dir), QSize(128, 64), {}};

    EXPECT_FALSE(BitmapLibraryManager::isCached(png));
    auto first = BitmapLibraryManager::getBitmapData(png);
    auto second = BitmapLibraryManager::getBitmapData(png);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(first->width(), 20);
    EXPECT_EQ(first->height(), 10);
    EXPECT_EQ(first->getPixel32(3, 3) >> 24, 128u) << "alpha kept";

    // SVG pictures are drawn at the catalogue's size: here the left half is red, the right half clear.
    auto badge = BitmapLibraryManager::getBitmapData(svg);
    EXPECT_EQ(badge.get(), BitmapLibraryManager::getBitmapData(svg).get());
    EXPECT_EQ(badge->width(), 128);
    EXPECT_EQ(badge->height(), 64);
    EXPECT_EQ(badge->getPixel32(10, 32), 0xFFFF0000u);
    EXPECT_EQ(badge->getPixel32(120, 32) >> 24, 0u);

    // Another asset with the same file is another entry with its own picture.
    const Asset twin = png;
    EXPECT_NE(BitmapLibraryManager::getBitmapData(twin).get(), first.get());
}

TEST_F(BitmapLibrary, AMissingOrUnreadablePictureGivesASharedPlaceholder)
{
    QTemporaryDir dir;
    const QString junk = dir.filePath(QStringLiteral("junk.png"));
    {
        QFile f(junk);
        f.open(QIODevice::WriteOnly);
        f.write("not a picture");
    }
    const Asset missing{QStringLiteral("Missing"), Asset::Kind::Bitmap, dir.filePath(QStringLiteral("nothing.png")), {}, {}};
    const Asset broken{QStringLiteral("Broken"), Asset::Kind::Bitmap, junk, {}, {}};
    const Asset sound{QStringLiteral("ASound"), Asset::Kind::Sound, junk, {}, {}};
    for (const Asset* a : {&missing, &broken, &sound}) {
        auto p = BitmapLibraryManager::getBitmapData(*a);
        ASSERT_TRUE(p) << a->name.toStdString();
        EXPECT_GT(p->width(), 0);
        EXPECT_LE(p->width(), 64);
        EXPECT_EQ(p->getPixel32(p->width() / 2, 2) >> 24, 0xFFu) << "visible";
        EXPECT_EQ(BitmapLibraryManager::getBitmapData(*a).get(), p.get());
    }
}
