/*
 * Turns picture assets into bitmap data and keeps one shared result per asset. getBitmapData looks
 * in the cache first and calls decode on a miss; decode itself never touches the cache. A failed
 * decode still yields a picture, so the placeholder is cached too and the file is not tried again
 * until clearCache.
 */
#include "vozevozeruvu/display/BitmapLibraryManager.h"
#include "runtime/PausableWork.h"
#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>
#include <unordered_map>

Q_LOGGING_CATEGORY(lcBitmaps, "vozevozeruvu.bitmaps")

namespace vozevozeruvu {

namespace {
// Keyed by the Asset's address, not by its name or path: two equal Assets at different addresses
// get an entry each, and a cached Asset has to stay at its address while its entry exists.
std::unordered_map<const Asset*, runtime::BitmapDataPtr>& cache()
{
    static std::unordered_map<const Asset*, runtime::BitmapDataPtr> c;
    return c;
}

QImage placeholder(const Asset& asset)
{
    // At most 64 on each side: an asset of 200x40 gets a placeholder of 64x40, one without a
    // usable size gets 32x32.
    const QSize size = asset.size.isValid() && !asset.size.isEmpty() ? asset.size.boundedTo(QSize(64, 64)) : QSize(32, 32);
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(255, 0, 255));
    QPainter p(&img);
    p.setPen(QPen(Qt::black, 2));
    p.drawRect(QRect(QPoint(1, 1), size - QSize(2, 2)));
    p.drawLine(QPoint(0, 0), QPoint(size.width() - 1, size.height() - 1));
    return img;
}

// The drawing at the asset's size (in stage units), `scale` pixels a unit.
QImage renderSvg(const Asset& asset, double scale)
{
    QSvgRenderer renderer(asset.path);
    if (!renderer.isValid())
        return {};
    QSize size = asset.size.isValid() && !asset.size.isEmpty() ? asset.size : renderer.defaultSize();
    if (size.isEmpty())
        return {};
    // Rounded to the nearest pixel but never to zero, since an image without pixels would count as
    // a failed drawing: 33 units at scale 1.5 give 50 pixels, 1 unit at 0.25 gives 1.
    QImage img(QSize(std::max(1, static_cast<int>(std::lround(size.width() * scale))),
                     std::max(1, static_cast<int>(std::lround(size.height() * scale)))),
               QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(img.size())));
    return img;
}
} // namespace

runtime::BitmapDataPtr BitmapLibraryManager::decode(const Asset& asset)
{
    const bool vector = asset.path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
    // Drawings are rasterised at the window's scale (and again when it changes); other pictures
    // keep their own pixels.
    const double scale = vector ? runtime::BitmapData::defaultScale() : 1.0;
    QImage img;
    QString problem;
    if (asset.kind != Asset::Kind::Bitmap) {
        problem = QStringLiteral("is not a picture");
    } else if (!QFile::exists(asset.path)) {
        problem = QStringLiteral("has no file at ") + asset.path;
    } else {
        img = vector ? renderSvg(asset, scale) : QImage(asset.path);
        if (img.isNull())
            problem = QStringLiteral("could not be decoded from ") + asset.path;
    }
    if (img.isNull()) {
        qCWarning(lcBitmaps).noquote() << "picture" << asset.name << problem << "- a placeholder is shown";
        return std::make_shared<runtime::BitmapData>(placeholder(asset));
    }
    auto picture = std::make_shared<runtime::BitmapData>(img, scale);
    if (vector) {
        // The recipe holds its own copy of the Asset, so it does not depend on the caller's
        // object. It yields null when the drawing can no longer be rendered.
        picture->setRecipe([drawing = asset] {
            // Read once, so the pixels and the scale recorded with them agree.
            const double s = runtime::BitmapData::defaultScale();
            // Made again between frames, it is rasterised alongside them (from a renderer of its own).
            QImage again;
            // The work writes to locals by reference and the result is read right below, so this
            // relies on offload returning only when the work is done.
            runtime::PausableWork::offload([&] { again = renderSvg(drawing, s); });
            return again.isNull() ? nullptr : std::make_shared<runtime::BitmapData>(again, s);
        });
    }
    return picture;
}

runtime::BitmapDataPtr BitmapLibraryManager::getBitmapData(const Asset& asset)
{
    auto& c = cache();
    auto it = c.find(&asset);
    if (it != c.end())
        return it->second;
    auto data = decode(asset);
    c.emplace(&asset, data);
    return data;
}

bool BitmapLibraryManager::isCached(const Asset& asset)
{
    return cache().count(&asset) != 0;
}

int BitmapLibraryManager::cachedCount()
{
    return static_cast<int>(cache().size());
}

void BitmapLibraryManager::clearCache()
{
    cache().clear();
}

} // namespace vozevozeruvu
