/*
 * Checks the asset catalogue in two steps: first that names, kinds and resource paths agree, then
 * that the drawings behind them have the right shape. The picture tests turn an asset into a
 * QImage and sample its alpha in small patches, so artwork can be redrawn freely as long as ink
 * stays where the board and the animations need it. Patch positions assume cells of 128 × 128
 * pixels, a size one of the tests checks for the board pictures and sheets. The last tests build
 * the sprite assets and walk their display trees instead of their pixels.
 */
#include "flumora/display/AssetLibrary.h"
#include "runtime/Bitmap.h"
#include "runtime/DisplayObjectContainer.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"
#include <QFile>
#include <QImage>
#include <QRect>
#include <QSvgRenderer>
#include <gtest/gtest.h>
#include <functional>

using flumora::AssetLibrary;
using vozevozeruvu::Asset;
using vozevozeruvu::BitmapLibraryManager;

namespace {

QImage pictureOf(const Asset& asset) { return BitmapLibraryManager::getBitmapData(asset)->image(); }

// Runs from 0 (clear) to 255 (opaque); the point must lie inside the image.
int alphaAt(const QImage& img, int x, int y) { return qAlpha(img.pixel(x, y)); }

// True when some pixel of `area` is more than faintly drawn.
bool drawnIn(const QImage& img, const QRect& area, int threshold = 40)
{
    // Clipping lets callers pass an area that sticks out of the picture. An area wholly outside
    // becomes empty, the loops do not run and the answer is false. QRect's right and bottom are
    // the last pixels inside, hence the <= in the loops.
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (alphaAt(img, x, y) > threshold)
                return true;
    return false;
}

// The 8 × 8 patch just inside the middle of a side of a 128 × 128 cell (up, right, down, left).
QRect sidePatch(int side, int cellX = 0)
{
    // Top-left corners of the patches. The right one covers x 119 to 126, which leaves out the
    // outermost column, 127. For a sheet, cellX moves the patch into a later cell: with cellX 256
    // the right patch starts at x 375.
    static const QPoint corners[] = {{60, 1}, {119, 60}, {60, 119}, {1, 60}};
    return QRect(corners[side] + QPoint(cellX, 0), QSize(8, 8));
}

// Same order as the corners in sidePatch and the columns of the open and lit tables; all of them
// must change together.
const char* const kSides[] = {"up", "right", "down", "left"};

} // namespace

TEST(AssetLibrary, NamesBuiltFromIdsAllResolve)
{
    struct Family {
        QStringList ids;
        QStringList suffixes;
    };
    // Each id is joined with each suffix of its own family, which makes 5 + 5 + 8 + 3 = 21 names.
    // Spigot is left out of the frost family because it has no frost picture.
    const Family families[] = {
        {{"NoTrophy", "BronzeTrophy", "SilverTrophy", "GoldTrophy", "PlatinumTrophy"}, {"Bitmap"}},
        {{"ArrowCursor", "RotateCursor", "MoveCursor", "WaitCursor", "StopCursor"}, {"Bitmap"}},
        {{"Elbow", "Straight", "Cross", "Spigot"}, {"ClearBitmap", "FullBitmap"}},
        {{"Elbow", "Straight", "Cross"}, {"FrostBitmap"}},
    };
    for (const Family& f : families)
        for (const QString& id : f.ids)
            for (const QString& suffix : f.suffixes) {
                const Asset* a = AssetLibrary::byName(id + suffix);
                // Stops the test here, since the next lines read through the pointer.
                ASSERT_NE(a, nullptr) << (id + suffix).toStdString();
                EXPECT_EQ(a->name, id + suffix);
                EXPECT_EQ(a->kind, Asset::Kind::Bitmap);
            }
    // Comparing addresses shows that the lookup hands out the catalogue's own static entry and not
    // a copy, so code may compare assets by pointer.
    EXPECT_EQ(AssetLibrary::byName(QStringLiteral("PlatinumTrophy") + QStringLiteral("Bitmap")),
              &AssetLibrary::PlatinumTrophyBitmap);
    EXPECT_EQ(AssetLibrary::byName(QStringLiteral("Elbow") + QStringLiteral("FrostBitmap")), &AssetLibrary::ElbowFrostBitmap);
}

TEST(AssetLibrary, OtherNamesResolveToNothing)
{
    // Near misses: a wrong first letter case, a missing suffix, a suffix alone and a trailing
    // space. The lookup must match the whole name exactly, without trimming or folding case.
    for (const char* name : {"SpigotFrostBitmap", "", "Bitmap", "platinumTrophyBitmap", "PlatinumTrophy", "DrainFullBitmap",
                             "BlockClearBitmap", "GoldTrophyBitmap "})
        EXPECT_EQ(AssetLibrary::byName(QString::fromLatin1(name)), nullptr) << name;
}

TEST(AssetLibrary, EveryEntryIsFoundUnderItsOwnNameWithTheRightKind)
{
    const auto& all = AssetLibrary::all();
    // pictures 62, sprites 3 and story clips 4, sounds 17 and narrations 4, music 6, level files 2
    int counts[5] = {};
    for (const Asset* a : all) {
        ASSERT_NE(a, nullptr);
        // This also proves names unique: if two entries shared a name, the lookup could return
        // just one of them and the other would fail.
        EXPECT_EQ(AssetLibrary::byName(a->name), a) << a->name.toStdString();
        // The enum value is the index, so a new Kind needs a further slot in counts as well as a
        // case below.
        counts[static_cast<int>(a->kind)]++;
        switch (a->kind) {
        case Asset::Kind::Bitmap:
            EXPECT_TRUE(a->path.startsWith(QLatin1String(":/pictures/"))) << a->name.toStdString();
            EXPECT_FALSE(a->size.isEmpty()) << a->name.toStdString();
            break;
        case Asset::Kind::Sprite:
            EXPECT_TRUE(static_cast<bool>(a->build)) << a->name.toStdString();
            break;
        case Asset::Kind::Sound:
            // Narrations are told apart by their name prefix, as they share the Sound kind with
            // the effects but are Ogg files in another folder. An effect's path follows from its
            // name: PourSound must be at :/sounds/PourSound.wav.
            if (a->name.startsWith(QLatin1String("StoryPage")))
                EXPECT_TRUE(a->path.startsWith(QLatin1String(":/story/")) && a->path.endsWith(QLatin1String(".ogg")));
            else
                EXPECT_EQ(a->path, QStringLiteral(":/sounds/") + a->name + QStringLiteral(".wav"));
            break;
        case Asset::Kind::Music:
            EXPECT_EQ(a->path, QStringLiteral(":/music/") + a->name + QStringLiteral(".ogg"));
            break;
        case Asset::Kind::Text:
            EXPECT_EQ(a->path, QStringLiteral(":/levels/") + a->name + QStringLiteral(".xml"));
            break;
        }
    }
    EXPECT_EQ(counts[static_cast<int>(Asset::Kind::Sound)], 17 + 4);
    EXPECT_EQ(counts[static_cast<int>(Asset::Kind::Music)], 6);
    EXPECT_EQ(counts[static_cast<int>(Asset::Kind::Sprite)], 3 + 4);
    EXPECT_EQ(counts[static_cast<int>(Asset::Kind::Text)], 2);
    // Looping is set per entry and does not follow from the kind: the jingle plays once while the
    // tune repeats.
    EXPECT_FALSE(AssetLibrary::GlideSuccess.loop);
    EXPECT_TRUE(AssetLibrary::GlideMusic.loop);
}

TEST(AssetLibrary, EveryPictureIsEmbeddedAndDrawnAtItsCatalogueSize)
{
    for (const Asset* a : AssetLibrary::all()) {
        // The other kinds have no drawing to load.
        if (a->kind != Asset::Kind::Bitmap && a->kind != Asset::Kind::Sprite)
            continue;
        SCOPED_TRACE(a->name.toStdString());
        ASSERT_TRUE(QFile::exists(a->path)) << a->path.toStdString();
        QSvgRenderer svg(a->path);
        ASSERT_TRUE(svg.isValid());
        // The drawing's own size is the catalogue's, so nothing is stretched when it is rasterised.
        EXPECT_EQ(svg.defaultSize(), a->size);
        // For sprites the check ends at the drawing's size; their built display trees are examined
        // further down.
        if (a->kind == Asset::Kind::Bitmap) {
            const QImage img = pictureOf(*a);
            EXPECT_EQ(img.size(), a->size);
            EXPECT_TRUE(drawnIn(img, img.rect())) << "blank picture";
        }
    }
}

TEST(AssetLibrary, BoardPicturesUseTheTileFrame)
{
    for (const Asset* a : {&AssetLibrary::ElbowClearBitmap, &AssetLibrary::ElbowFullBitmap, &AssetLibrary::ElbowFrostBitmap,
                           &AssetLibrary::StraightClearBitmap, &AssetLibrary::StraightFullBitmap,
                           &AssetLibrary::StraightFrostBitmap, &AssetLibrary::CrossClearBitmap, &AssetLibrary::CrossFullBitmap,
                           &AssetLibrary::CrossFrostBitmap, &AssetLibrary::SpigotClearBitmap, &AssetLibrary::SpigotFullBitmap,
                           &AssetLibrary::PipeSpigotBitmap, &AssetLibrary::DrainPipeClearBitmap,
                           &AssetLibrary::DrainPipeFullBitmap, &AssetLibrary::DrainBaseBitmap, &AssetLibrary::DrainRingBitmap,
                           &AssetLibrary::YellowPortalBitmap, &AssetLibrary::CementBlockerBitmap, &AssetLibrary::GreenGlow,
                           &AssetLibrary::WhiteGlow})
        EXPECT_EQ(pictureOf(*a).size(), QSize(128, 128)) << a->name.toStdString();
    // Sheets are a single row of cells, so cell i starts at x = i * 128: four cells make 512
    // pixels and 26 make 3328.
    EXPECT_EQ(pictureOf(AssetLibrary::PathsSheetBitmap).size(), QSize(4 * 128, 128));
    EXPECT_EQ(pictureOf(AssetLibrary::DrainingSlimeSheet).size(), QSize(26 * 128, 128));
    EXPECT_EQ(pictureOf(AssetLibrary::DrainingPortalSlimeSheet).size(), QSize(26 * 128, 128));
}

// The glass reaches exactly the open sides of its shape (at direction 0), so neighbouring tiles
// join where the flow passes and nowhere else.
TEST(AssetLibrary, PipesAreOpenOnTheSidesOfTheirShape)
{
    struct Case {
        const Asset* clear;
        const Asset* full;
        bool open[4];  // up, right, down, left
    };
    // The flags also place the see-through probe below. Shapes open at the top are probed at the
    // centre (64, 64); the spigot, open only downwards, is probed 30 pixels lower at (64, 94).
    const Case cases[] = {
        {&AssetLibrary::ElbowClearBitmap, &AssetLibrary::ElbowFullBitmap, {true, true, false, false}},
        {&AssetLibrary::StraightClearBitmap, &AssetLibrary::StraightFullBitmap, {true, false, true, false}},
        {&AssetLibrary::CrossClearBitmap, &AssetLibrary::CrossFullBitmap, {true, true, true, true}},
        {&AssetLibrary::SpigotClearBitmap, &AssetLibrary::SpigotFullBitmap, {false, false, true, false}},
    };
    for (const Case& c : cases) {
        const QImage glass = pictureOf(*c.clear);
        const QImage liquid = pictureOf(*c.full);
        for (int side = 0; side < 4; ++side) {
            SCOPED_TRACE(c.clear->name.toStdString() + " " + kSides[side]);
            // The comparison works both ways: an open side needs at least one pixel above the
            // default threshold of 40, and a closed side must have none.
            EXPECT_EQ(drawnIn(glass, sidePatch(side)), c.open[side]);
            EXPECT_EQ(drawnIn(liquid, sidePatch(side)), c.open[side]);
        }
        // The liquid is plainly inside: the glass is see-through where the liquid runs.
        EXPECT_LT(alphaAt(glass, 64 + (c.open[1] && !c.open[0] ? 30 : 0), 64 + (c.open[2] && !c.open[0] ? 30 : 0)), 160)
            << c.clear->name.toStdString();
    }
}

// The fill reveals the liquid picture with bands 48 px wide along the flow (entry side to the
// centre, centre to the exit side); liquid drawn outside every band would never show.
TEST(AssetLibrary, LiquidLiesWhereTheFillBandsReachIt)
{
    // A band 48 wide starting at 40 is centred on 64 and covers 40 to 87.
    const QRect vertical(40, 0, 48, 128), horizontal(0, 40, 128, 48);
    // Each half runs from its edge past the centre to the far side of the crossing band, 88 pixels
    // in all, so the two halves of an elbow both cover the corner square from 40 to 87.
    const QRect upHalf(40, 0, 48, 88), rightHalf(40, 40, 88, 48), downHalf(40, 40, 48, 88);
    struct Case {
        const Asset* full;
        std::vector<QRect> bands;
    };
    const Case cases[] = {
        {&AssetLibrary::StraightFullBitmap, {vertical}},
        {&AssetLibrary::CrossFullBitmap, {vertical, horizontal}},
        {&AssetLibrary::ElbowFullBitmap, {upHalf, rightHalf}},
        {&AssetLibrary::SpigotFullBitmap, {downHalf}},
    };
    for (const Case& c : cases) {
        const QImage img = pictureOf(*c.full);
        int outside = 0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                // Any alpha above zero counts as liquid here, which is stricter than drawnIn with
                // its threshold.
                if (alphaAt(img, x, y) == 0)
                    continue;
                // One band is enough, so the bands of a shape act as a union.
                bool covered = false;
                for (const QRect& band : c.bands)
                    covered = covered || band.contains(x, y);
                outside += covered ? 0 : 1;
            }
        EXPECT_EQ(outside, 0) << c.full->name.toStdString();
    }
}

TEST(AssetLibrary, PathsSheetCellsAreStraightCrossSpigotElbow)
{
    const QImage sheet = pictureOf(AssetLibrary::PathsSheetBitmap);
    // Rows are cells from left to right and columns are sides. Unlike the upright straight pipe
    // picture, the straight path lies from left to right.
    const bool lit[4][4] = {
        {false, true, false, true},  // straight: left to right
        {true, true, true, true},    // cross
        {false, false, true, false}, // spigot: centre to the bottom edge
        {true, true, false, false},  // elbow: top edge to right edge
    };
    // Cell 3, for example, has its centre patch at x 444. Sides use a threshold of 100 rather than
    // 40, so a faint glow may reach an unlit edge without counting as lit.
    for (int cell = 0; cell < 4; ++cell) {
        EXPECT_TRUE(drawnIn(sheet, QRect(cell * 128 + 60, 60, 8, 8))) << "cell " << cell << " centre";
        for (int side = 0; side < 4; ++side)
            EXPECT_EQ(drawnIn(sheet, sidePatch(side, cell * 128), 100), lit[cell][side]) << "cell " << cell << " " << kSides[side];
    }
}

TEST(AssetLibrary, DrainingSheetsSwirlAwayOverTwentySixFrames)
{
    for (const Asset* a : {&AssetLibrary::DrainingSlimeSheet, &AssetLibrary::DrainingPortalSlimeSheet}) {
        SCOPED_TRACE(a->name.toStdString());
        const QImage sheet = pictureOf(*a);
        auto frame = [&](int i) { return sheet.copy(i * 128, 0, 128, 128); };
        // Counts pixels more than half opaque, out of 16384 in a frame, so faint edges do not blur
        // the limits below.
        auto coverage = [](const QImage& f) {
            int n = 0;
            for (int y = 0; y < f.height(); ++y)
                for (int x = 0; x < f.width(); ++x)
                    n += qAlpha(f.pixel(x, y)) > 128 ? 1 : 0;
            return n;
        };
        EXPECT_GT(coverage(frame(6)), 3000);           // a pool of liquid early on
        EXPECT_LT(coverage(frame(25)), 50);            // gone by the last frame, where the clip stays
        EXPECT_GT(coverage(frame(8)), coverage(frame(20)));
        // Starts at 1 because each frame is compared with its predecessor. The boundary check
        // after it looks at the two columns on either side of a frame edge, 127 and 128 for the
        // first.
        for (int i = 1; i < 26; ++i)
            EXPECT_TRUE(frame(i) != frame(i - 1)) << "frame " << i << " repeats the one before";
        // Every frame keeps to its own cell: nothing is drawn across a frame boundary.
        for (int i = 1; i < 26; ++i)
            EXPECT_FALSE(drawnIn(sheet, QRect(i * 128 - 1, 0, 2, 128), 10)) << "frame edge " << i;
    }
}

TEST(AssetLibrary, BackdropsCoverTheScreen)
{
    for (const Asset* a : {&AssetLibrary::CombinedBgBitmap, &AssetLibrary::SnowySkyBitmap, &AssetLibrary::DaySkyBitmap,
                           &AssetLibrary::SpaceSkyBitmap, &AssetLibrary::LoadingBitmap}) {
        const QImage img = pictureOf(*a);
        // Must stop the test on failure, because the sampling below reads up to x 1023 and y 597.
        ASSERT_GE(img.width(), 1024) << a->name.toStdString();
        ASSERT_GE(img.height(), 600) << a->name.toStdString();
        // Samples every third pixel each way, 342 × 200 points, and demands full opacity, since
        // anything less would let what lies behind show through.
        int seeThrough = 0;
        for (int y = 0; y < 600; y += 3)
            for (int x = 0; x < 1024; x += 3)
                seeThrough += alphaAt(img, x, y) < 255 ? 1 : 0;
        EXPECT_EQ(seeThrough, 0) << a->name.toStdString();
    }
}

TEST(AssetLibrary, HillsDrawingsHaveBackMidAndFrontLayersOfPieces)
{
    for (const Asset* a : {&AssetLibrary::TitleBgAssetsSprite, &AssetLibrary::SnowHillsBgAssetsSprite}) {
        SCOPED_TRACE(a->name.toStdString());
        auto first = std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(a->build());
        // Both builds are kept alive together, so different pointers really mean different objects
        // and not a reused address.
        auto second = std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(a->build());
        ASSERT_TRUE(first && second);
        EXPECT_NE(first, second);
        for (const char* layerName : {"back", "mid", "front"}) {
            auto layer = std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(first->getChildByName(QString::fromLatin1(layerName)));
            ASSERT_TRUE(layer) << layerName;
            EXPECT_GE(layer->numChildren(), 3) << layerName;
            for (const auto& piece : layer->children()) {
                auto bmp = std::dynamic_pointer_cast<runtime::Bitmap>(piece);
                ASSERT_TRUE(bmp && bmp->bitmapData()) << layerName;
                EXPECT_GT(bmp->bitmapData()->width(), 10);
            }
            // A fresh build has fresh pieces (they are tweened one by one) over shared pictures.
            auto again = std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(second->getChildByName(QString::fromLatin1(layerName)));
            ASSERT_TRUE(again);
            // Equal counts, together with the minimum of three above, make it valid to read child
            // 0 of both layers below.
            ASSERT_EQ(again->numChildren(), layer->numChildren());
            EXPECT_NE(again->getChildAt(0), layer->getChildAt(0));
            EXPECT_EQ(std::dynamic_pointer_cast<runtime::Bitmap>(again->getChildAt(0))->bitmapData(),
                      std::dynamic_pointer_cast<runtime::Bitmap>(layer->getChildAt(0))->bitmapData());
        }
        // Exactly the three named layers, with no stray child beside them.
        EXPECT_EQ(first->numChildren(), 3);
    }
}

TEST(AssetLibrary, TitleArtHasTheLetteringAndItsPipePieces)
{
    auto title = std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(AssetLibrary::SpriteTitle.build());
    ASSERT_TRUE(title);
    auto lettering = title->getChildByName(QStringLiteral("trueTitle"));
    ASSERT_TRUE(lettering);
    int pieces = 0;
    for (const auto& child : title->children()) {
        // Skipped by identity, so any other child counts as a pipe piece; the name check below
        // then rules out a second child called trueTitle, which would make the lookup by name
        // ambiguous.
        if (child == lettering)
            continue;
        ++pieces;
        EXPECT_NE(child->name(), QStringLiteral("trueTitle"));
        // each piece lands inside the finished lettering's area
        EXPECT_TRUE(lettering->getBounds(title.get()).intersects(child->getBounds(title.get()))) << child->name().toStdString();
    }
    EXPECT_GE(pieces, 5);
    // Both temporaries live until the comparison ends, so unequal pointers prove that each call
    // builds a new object.
    EXPECT_NE(AssetLibrary::SpriteTitle.build(), AssetLibrary::SpriteTitle.build());
}
