// Contact sheet of the game's pictures: every picture of the asset catalogue with its name and
// size, the board pictures also in the eight level colours (baked with the colours' own tint
// matrices), whole pieces as the board stacks them at 128, 64 and 28 px, and the sprite drawings
// as built. The output is for people to look at; nothing reads it back.
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/Color.h"
#include "runtime/BitmapData.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/Filters.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"
#include <QGuiApplication>
#include <QPainter>
#include <QSet>
#include <QTextStream>
#include <cmath>
#include <vector>

using flumora::AssetLibrary;
using flumora::Color;
using vozevozeruvu::Asset;

namespace {

const int kSheetWidth = 1900;
const int kGap = 14;
const int kLabel = 16;

// RED comes first, and the tinted rows rely on that to put the picture's name on their first tile.
// The order also matches the list in the first heading.
const Color* const kColors[] = {&Color::RED, &Color::ORANGE, &Color::YELLOW, &Color::GREEN,
                                &Color::BLUE, &Color::VIOLET, &Color::WHITE, &Color::GREY};

QImage picture(const Asset& a) { return vozevozeruvu::BitmapLibraryManager::getBitmapData(a)->image(); }

// Builds the colour's matrix from its hue, saturation and brightness and applies it to a fresh
// transparent image, leaving the source untouched.
QImage tinted(const QImage& src, const Color& c)
{
    runtime::ColorMatrixFilter filter(runtime::ColorMatrixFilter::fromHueSaturationBrightness(c.hue(), c.saturation(), c.brightness()));
    QImage out(src.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    filter.apply(src, src.rect(), out, QPoint(0, 0));
    return out;
}

// Paints the layers in list order, so the first is at the bottom. The first also sets the size:
// larger later layers are cut off at its edges. The list must not be empty.
QImage stack(const std::vector<QImage>& layers)
{
    QImage out(layers.front().size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    for (const QImage& l : layers)
        p.drawImage(0, 0, l);
    return out;
}

QImage scaled(const QImage& img, int w)
{
    return img.scaledToWidth(w, Qt::SmoothTransformation);
}

// One labelled tile of the sheet.
struct Tile {
    QImage image;
    QString label;
};

// Lays out first and paints later. Tiles collect in m_row until the row is flushed into m_items,
// which advances m_y by the tallest tile; render then knows the total height before it creates the
// image.
class Sheet {
public:
    void heading(const QString& text)
    {
        flushRow();
        // The heading keeps the y of its top edge, and its text baseline is drawn 24 below that,
        // inside the 34 px reserved here.
        m_items.push_back({Item::Heading, {}, text, 0, m_y});
        m_y += 34;
    }
    // Tiles flow left to right and wrap.
    void add(const Tile& t)
    {
        // A labelled tile takes at least 96 px so that a small picture still has room for its
        // text; an unlabelled one takes just the picture's width.
        const int w = t.label.isEmpty() ? t.image.width() : std::max(t.image.width(), 96);
        // Tiles must end by x = 1886. Tiles 128 px wide start every 142 px from 14, so 13 fit: the
        // 13th ends at 1846, and the next would end at 1988 and wraps.
        if (m_x + w > kSheetWidth - kGap)
            flushRow();
        m_row.push_back({Item::Tile, t.image, t.label, m_x, m_y});
        m_x += w + kGap;
        // Besides the picture, a row reserves 22 px for the label. With 128 px pictures it is 150
        // high, and the next row starts 164 lower.
        m_rowHeight = std::max(m_rowHeight, t.image.height() + kLabel + 6);
    }
    void newRow() { flushRow(); }

    QImage render()
    {
        // The last row is still pending here; without this flush its tiles would be missing and
        // m_y would be too small.
        flushRow();
        QImage out(kSheetWidth, m_y + kGap, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&out);
        // A new QImage holds undefined pixels, so the whole area is filled before anything else is
        // drawn.
        p.fillRect(out.rect(), QColor(0x2A, 0x30, 0x3C));
        QFont small = p.font();
        small.setPixelSize(11);
        QFont big = p.font();
        big.setPixelSize(20);
        big.setBold(true);
        for (const Item& it : m_items) {
            if (it.kind == Item::Heading) {
                p.setFont(big);
                p.setPen(QColor(0xFF, 0xE9, 0x4A));
                p.drawText(kGap, it.y + 24, it.label);
                continue;
            }
            // a checkerboard behind each picture, so transparency and edges show
            const QRect box(it.x, it.y, it.image.width(), it.image.height());
            for (int y = box.top(); y < box.bottom(); y += 8)
                for (int x = box.left(); x < box.right(); x += 8)
                    p.fillRect(QRect(x, y, 8, 8).intersected(box),
                               ((x - box.left()) / 8 + (y - box.top()) / 8) % 2 ? QColor(0x5A, 0x64, 0x78) : QColor(0x44, 0x4C, 0x5E));
            p.drawImage(box.topLeft(), it.image);
            p.setPen(QColor(0xFF, 0x40, 0x40, 160));
            // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and
            // height, so this shifted box puts the frame just outside the picture and hides none
            // of its edge pixels.
            p.drawRect(box.adjusted(-1, -1, 0, 0));
            p.setFont(small);
            p.setPen(Qt::white);
            p.drawText(QRect(it.x, box.bottom() + 3, std::max(box.width(), 96) + kGap - 2, kLabel), Qt::AlignLeft | Qt::TextSingleLine, it.label);
        }
        return out;
    }

private:
    struct Item {
        enum Kind { Heading, Tile } kind;
        QImage image;
        QString label;
        int x, y;
    };
    // Moves the pending tiles to the final list and starts a new line at the left gap. With no
    // tiles pending m_y stays put, so repeated calls, such as newRow right after heading, add no
    // empty space.
    void flushRow()
    {
        for (auto& it : m_row)
            m_items.push_back(it);
        if (!m_row.empty())
            m_y += m_rowHeight + kGap;
        m_row.clear();
        m_x = kGap;
        m_rowHeight = 0;
    }
    std::vector<Item> m_items, m_row;
    int m_x = kGap, m_y = kGap, m_rowHeight = 0;
};

// The size comes from the image passed in, so callers hand over the unscaled picture to show its
// true dimensions.
QString sizeLabel(const Asset& a, const QImage& img)
{
    return QStringLiteral("%1 %2×%3").arg(a.name).arg(img.width()).arg(img.height());
}

QImage drawSprite(const Asset& a)
{
    runtime::DisplayObjectPtr obj = a.build();
    // The bounds are in the object's own coordinates and may start off zero. Drawing shifted by
    // minus left and top brings that corner to (0, 0): a left edge of -20 moves right by 20.
    // Rounding the size up keeps a fractional last pixel.
    const runtime::Rect b = obj->getBounds(obj.get());
    auto data = std::make_shared<runtime::BitmapData>(int(std::ceil(b.width())), int(std::ceil(b.height())), true, 0);
    data->draw(*obj, QTransform::fromTranslate(-b.left(), -b.top()), nullptr, nullptr, true);
    return data->image();
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("contactsheet.png");
    Sheet sheet;
    // Remembers by address which assets have appeared, so the closing section can list the
    // remaining pictures without repeats.
    QSet<const Asset*> shown;

    // Board pictures in every level colour.
    const Asset* const tintedPictures[] = {
        &AssetLibrary::ElbowClearBitmap, &AssetLibrary::ElbowFullBitmap, &AssetLibrary::StraightClearBitmap,
        &AssetLibrary::StraightFullBitmap, &AssetLibrary::CrossClearBitmap, &AssetLibrary::CrossFullBitmap,
        &AssetLibrary::SpigotClearBitmap, &AssetLibrary::SpigotFullBitmap, &AssetLibrary::DrainPipeClearBitmap,
        &AssetLibrary::DrainPipeFullBitmap, &AssetLibrary::PipeSpigotBitmap, &AssetLibrary::DrainRingBitmap,
        &AssetLibrary::YellowPortalBitmap};
    sheet.heading(QStringLiteral("Board pictures in the eight level colours (RED ORANGE YELLOW GREEN BLUE VIOLET WHITE GREY)"));
    for (const Asset* a : tintedPictures) {
        shown.insert(a);
        const QImage img = picture(*a);
        sheet.newRow();
        for (const Color* c : kColors)
            sheet.add({tinted(img, *c), c == &Color::RED ? a->name : c->name()});
    }

    // Whole pieces as the board stacks them: liquid under glass, at 128, 64 and 28 px.
    sheet.heading(QStringLiteral("Pieces as stacked on the board (liquid in BLUE, glass in the colour of the column), 128 / 64 / 28 px"));
    struct Piece {
        QString name;
        std::vector<std::pair<const Asset*, int>> layers;  // picture, 0 = untinted, 1 = glass colour, 2 = liquid colour
    };
    // Layers are listed bottom to top, the order in which stack paints them. In the frozen pieces
    // the untinted frost therefore comes last and covers both liquid and glass.
    const Piece pieces[] = {
        {"straight", {{&AssetLibrary::StraightFullBitmap, 2}, {&AssetLibrary::StraightClearBitmap, 1}}},
        {"elbow", {{&AssetLibrary::ElbowFullBitmap, 2}, {&AssetLibrary::ElbowClearBitmap, 1}}},
        {"cross", {{&AssetLibrary::CrossFullBitmap, 2}, {&AssetLibrary::CrossClearBitmap, 1}}},
        {"source", {{&AssetLibrary::SpigotFullBitmap, 2}, {&AssetLibrary::SpigotClearBitmap, 1}, {&AssetLibrary::PipeSpigotBitmap, 0}}},
        {"drain", {{&AssetLibrary::DrainBaseBitmap, 0}, {&AssetLibrary::DrainRingBitmap, 1}, {&AssetLibrary::SpigotFullBitmap, 2},
                   {&AssetLibrary::SpigotClearBitmap, 1}}},
        {"portal", {{&AssetLibrary::YellowPortalBitmap, 1}, {&AssetLibrary::SpigotFullBitmap, 2}, {&AssetLibrary::SpigotClearBitmap, 1}}},
        {"frozen elbow", {{&AssetLibrary::ElbowFullBitmap, 2}, {&AssetLibrary::ElbowClearBitmap, 1}, {&AssetLibrary::ElbowFrostBitmap, 0}}},
        {"frozen straight",
         {{&AssetLibrary::StraightFullBitmap, 2}, {&AssetLibrary::StraightClearBitmap, 1}, {&AssetLibrary::StraightFrostBitmap, 0}}},
        {"frozen cross", {{&AssetLibrary::CrossFullBitmap, 2}, {&AssetLibrary::CrossClearBitmap, 1}, {&AssetLibrary::CrossFrostBitmap, 0}}},
        {"blocker", {{&AssetLibrary::CementBlockerBitmap, 0}}},
    };
    for (const Piece& piece : pieces) {
        sheet.newRow();
        // Each colour takes three tiles, which at 128, 64 and 28 px use 142 + 78 + 42 = 262 px.
        // Six colours end within one row, while eight would need 2096 px and wrap.
        for (const Color* c : {&Color::RED, &Color::YELLOW, &Color::GREEN, &Color::VIOLET, &Color::WHITE, &Color::GREY}) {
            std::vector<QImage> layers;
            for (const auto& [asset, role] : piece.layers) {
                shown.insert(asset);
                const QImage img = picture(*asset);
                layers.push_back(role == 0 ? img : tinted(img, role == 1 ? *c : Color::BLUE));
            }
            const QImage whole = stack(layers);
            sheet.add({whole, piece.name + " " + c->name()});
            sheet.add({scaled(whole, 64), QString()});
            sheet.add({scaled(whole, 28), QString()});
        }
    }

    // Sheets: every frame, and the path highlight cells.
    sheet.heading(QStringLiteral("Sheets (draining frames 0-25, path cells straight, cross, spigot, elbow)"));
    for (const Asset* a : {&AssetLibrary::DrainingSlimeSheet, &AssetLibrary::DrainingPortalSlimeSheet}) {
        shown.insert(a);
        const QImage img = picture(*a);
        sheet.newRow();
        // Frames lie side by side in 128 px cells, so the count follows from the width: 26 frames
        // make a sheet 3328 px wide.
        for (int i = 0; i < img.width() / 128; ++i) {
            // the drain's frames over its basin, the portal's over its disc, as the pieces show them
            const QImage under = picture(a == &AssetLibrary::DrainingSlimeSheet ? AssetLibrary::DrainBaseBitmap : AssetLibrary::YellowPortalBitmap);
            sheet.add({stack({under, img.copy(i * 128, 0, 128, 128)}), i == 0 ? sizeLabel(*a, img) : QString::number(i)});
        }
        sheet.newRow();
        // Frame 8 starts at x = 1024 and is shown here without its backing, so the tint affects
        // the liquid alone.
        for (const Color* c : kColors)
            sheet.add({tinted(img.copy(8 * 128, 0, 128, 128), *c), QStringLiteral("frame 8 ") + c->name()});
    }
    {
        shown.insert(&AssetLibrary::PathsSheetBitmap);
        const QImage img = picture(AssetLibrary::PathsSheetBitmap);
        sheet.newRow();
        sheet.add({img, sizeLabel(AssetLibrary::PathsSheetBitmap, img)});
        // The elbow cell is the fourth, starting at x = 384. It goes between liquid and glass, so
        // the glass is painted over the highlight.
        sheet.add({stack({tinted(picture(AssetLibrary::ElbowFullBitmap), Color::BLUE), img.copy(3 * 128, 0, 128, 128),
                          tinted(picture(AssetLibrary::ElbowClearBitmap), Color::ORANGE)}),
                   QStringLiteral("elbow highlight on the board")});
    }

    // Sprite drawings as the game builds them.
    sheet.heading(QStringLiteral("Sprite drawings (built from the catalogue) over their backdrops"));
    struct Scene {
        const Asset* sprite;
        const Asset* backdrop;
        QPointF at;  // where the background puts the drawing, relative to the backdrop's corner
    };
    // The offsets can be negative: -200 + 115 places the title hills' origin at x = -85, left of
    // the backdrop, and whatever falls outside the canvas is cut off.
    for (const Scene& s : {Scene{&AssetLibrary::TitleBgAssetsSprite, &AssetLibrary::CombinedBgBitmap, {-200 + 115, 180}},
                           Scene{&AssetLibrary::SnowHillsBgAssetsSprite, &AssetLibrary::SnowySkyBitmap, {-291 + 115, 24}},
                           Scene{&AssetLibrary::SpriteTitle, &AssetLibrary::CombinedBgBitmap, {358 + 115, 181}}}) {
        shown.insert(s.sprite);
        shown.insert(s.backdrop);
        runtime::DisplayObjectPtr obj = s.sprite->build();
        // copy() makes a deep copy, so painting the sprite cannot alter the catalogue's picture of
        // the backdrop.
        auto canvas = picture(*s.backdrop).copy();
        auto data = std::make_shared<runtime::BitmapData>(canvas);
        if (s.sprite == &AssetLibrary::SpriteTitle) {
            // the night hills under the title, as on the title screen
            data->draw(*AssetLibrary::TitleBgAssetsSprite.build(), QTransform::fromTranslate(-200 + 115, 180), nullptr, nullptr, true);
            // only the finished lettering shows once the pieces have flown in
            auto* c = dynamic_cast<runtime::DisplayObjectContainer*>(obj.get());
            // Runs from the last child down because removing one shifts those after it; going
            // upwards would skip the child that slides into the freed index.
            for (int i = c->numChildren() - 1; i >= 0; --i)
                if (c->getChildAt(i)->name() != QLatin1String("trueTitle"))
                    c->removeChildAt(i);
        }
        data->draw(*obj, QTransform::fromTranslate(s.at.x(), s.at.y()), nullptr, nullptr, true);
        sheet.newRow();
        sheet.add({scaled(data->image(), 900), s.sprite->name + QStringLiteral(" on ") + s.backdrop->name});
        // Builds the sprite again instead of using obj, from which the title's other pieces may
        // have been removed above.
        const QImage alone = drawSprite(*s.sprite);
        // The limit of 880 shrinks wide drawings but never enlarges narrow ones. Next to the 900
        // px scene the tile ends at 1808 at most, so both stay in one row.
        sheet.add({scaled(alone, std::min(alone.width(), 880)), s.sprite->name + QStringLiteral(" alone (all pieces)")});
    }

    // Everything else, at its own size (large pictures halved).
    sheet.heading(QStringLiteral("Other pictures"));
    for (const Asset* a : AssetLibrary::all()) {
        // Sprites are skipped because picture() is for bitmaps, and so is whatever an earlier
        // section has already shown.
        if (a->kind != Asset::Kind::Bitmap || shown.contains(a))
            continue;
        const QImage img = picture(*a);
        // Halving applies above 600 px: a picture 1024 wide is drawn at 512, yet its label still
        // gives 1024.
        sheet.add({img.width() > 600 ? scaled(img, img.width() / 2) : img, sizeLabel(*a, img)});
        shown.insert(a);
    }

    const QImage result = sheet.render();
    // The format follows from the file name's extension. An unknown extension or an unwritable
    // path makes save return false, and the tool then exits with 1.
    if (!result.save(out)) {
        QTextStream(stderr) << "contactsheet: could not write " << out << "\n";
        return 1;
    }
    QTextStream(stdout) << "contactsheet: " << out << " (" << result.width() << "×" << result.height() << ")\n";
    return 0;
}
