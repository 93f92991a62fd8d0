/*
 * Shows a shared picture as display content and tells other code how that picture will land on the
 * device. While it holds a picture the bitmap is registered as one of its viewers, which is how
 * edits to the picture reach it through contentChanged. Drawing, rowSensitive and hides each ask
 * wayOfDrawing, which turns the bitmap's map into one for the picture's stored pixels and picks a
 * way to paint them. Recoloured pixels and opaque runs are kept between calls under the image's
 * cache key.
 */
#include "runtime/Bitmap.h"
#include <QPainter>
#include <cmath>
#include <utility>

namespace runtime {

Bitmap::Bitmap(BitmapDataPtr data, bool pixelSnapping, bool smoothing)
    : m_data(std::move(data)), m_pixelSnapping(pixelSnapping), m_smoothing(smoothing)
{
    if (m_data)
        m_data->addViewer(this);
}

Bitmap::~Bitmap()
{
    // The picture keeps bare viewer pointers and may outlive this bitmap, so the entry has to go
    // before the bitmap does.
    if (m_data)
        m_data->removeViewer(this);
}

void Bitmap::setBitmapData(BitmapDataPtr d)
{
    if (d == m_data)
        return;
    // Must come before the assignment below, while m_data still leads to the old picture.
    if (m_data)
        m_data->removeViewer(this);
    m_data = std::move(d);
    if (m_data)
        m_data->addViewer(this);
    contentChanged();
}

void Bitmap::setSmoothing(bool v)
{
    if (v == m_smoothing)
        return;
    m_smoothing = v;
    contentChanged();
}

// The returned reference is to a member: a later call with another picture or other colours
// replaces its contents.
const QImage& Bitmap::recoloured(const std::vector<FilterPtr>& colorMatrices, const ColorTransform& ct) const
{
    static const QImage none;
    if (!m_data || m_data->isDisposed())
        return none;
    // The matrices' numbers followed by the eight of the transform form the key, compared exactly.
    std::vector<double> by;
    for (const auto& f : colorMatrices)
        if (auto* cm = dynamic_cast<const ColorMatrixFilter*>(f.get()))
            by.insert(by.end(), cm->matrix.begin(), cm->matrix.end());
    by.insert(by.end(), {ct.redMultiplier, ct.greenMultiplier, ct.blueMultiplier, ct.alphaMultiplier, ct.redOffset,
                         ct.greenOffset, ct.blueOffset, ct.alphaOffset});
    const QImage& source = m_data->image();
    if (m_recolouredKey == source.cacheKey() && m_recolouredBy == by && !m_recoloured.isNull())
        return m_recoloured;
    // The picture may be shared with other bitmaps, so the colours are changed in a deep copy.
    QImage img = source.copy();
    for (const auto& f : colorMatrices)
        if (f)
            f->apply(img, img.rect(), img, QPoint(0, 0));
    ct.applyTo(img, img.rect());
    m_recoloured = std::move(img);
    m_recolouredKey = source.cacheKey();
    m_recolouredBy = std::move(by);
    return m_recoloured;
}

Rect Bitmap::contentBounds() const
{
    // Measured in units, not stored pixels: a 100-unit picture kept at scale 2 has 200 pixels
    // across but is 100 wide here.
    if (!m_data || m_data->isDisposed())
        return {};
    return Rect(0, 0, m_data->width(), m_data->height());
}

bool Bitmap::hitTestContent(const Point& local) const { return contentBounds().contains(local); }

QTransform Bitmap::pictureToDevice(const QTransform& toDevice) const
{
    // For a picture kept at scale 2 under a map that scales by 2, the two cancel and only a move
    // remains.
    QTransform t = m_data ? m_data->pixelsToDevice(toDevice) : toDevice;
    // Snapping puts the picture's origin on a whole device pixel (also when scaled or turned), so
    // a picture shown at a fixed scale always resamples the same way wherever it is.
    if (m_pixelSnapping && t.type() < QTransform::TxProject)
        t = QTransform(t.m11(), t.m12(), t.m21(), t.m22(), std::round(t.dx()), std::round(t.dy()));
    return t;
}

// On return t maps stored pixels to the device, snapped if the bitmap snaps. Callers check first
// that there is a picture, since m_data is dereferenced here.
Bitmap::Way Bitmap::wayOfDrawing(QTransform& t, bool smooth) const
{
    t = pictureToDevice(t);
    if (m_pixelSnapping && t.type() <= QTransform::TxTranslate)
        return Way::Blit;
    const QImage& image = m_data->image();
    // A resampled picture is drawn from a copy resampled once on whole device pixels (kept while
    // the picture, its scale and turn and its sub-pixel place stay), then blitted. Always, not
    // only when it stands still: a copy's pixels do not depend on what else is repainted, so a
    // picture partly repainted matches one drawn whole.
    const bool resampled = t.type() >= QTransform::TxScale || (smooth && (t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy())));
    if (!resampled)
        return Way::Blit; // moved only, drawn unsmoothed: no resampling either
    // Multiplied in 64 bits so large sides can't overflow. The limit is 16,777,216 pixels: 5000 by
    // 3000 gets a copy, 5000 by 4000 is drawn directly. Projective maps are too, as a copy records
    // only scale, turn and place.
    if (t.type() <= QTransform::TxShear && static_cast<qint64>(image.width()) * image.height() <= 4096 * 4096)
        return Way::Copy;
    return Way::Direct;
}

bool Bitmap::rowSensitive(const Matrix& toDevice) const
{
    const BitmapData* data = m_data.get();
    if (!data || data->isDisposed() || data->image().isNull())
        return false;
    QTransform t = toDevice;
    return wayOfDrawing(t, m_smoothing) == Way::Direct;
}

bool Bitmap::hides(const Matrix& toDevice, const QRect& area) const
{
    const BitmapData* data = m_data.get();
    if (!data || data->isDisposed() || area.isEmpty())
        return false;
    const QImage& image = data->image();
    if (image.isNull())
        return false;
    QTransform t = toDevice;
    // Copied pixel for pixel: no resampling, on whole device pixels.
    if (wayOfDrawing(t, m_smoothing) != Way::Blit || t.type() > QTransform::TxTranslate ||
        t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
        return false;
    // With the picture at x = 10, device column 12 is picture column 2. The offsets are whole
    // here, so the casts lose no fraction.
    const QRect inPicture = area.translated(-static_cast<int>(t.dx()), -static_cast<int>(t.dy()));
    if (!image.rect().contains(inPicture))
        return false;
    if (!image.hasAlphaChannel())
        return true;
    // The scan below reads rows as QRgb, so other formats with alpha get the cautious answer.
    if (image.format() != QImage::Format_ARGB32_Premultiplied && image.format() != QImage::Format_ARGB32)
        return false;
    if (m_opaqueKey != image.cacheKey() || m_opaqueRuns.size() != static_cast<std::size_t>(image.height())) {
        m_opaqueRuns.assign(static_cast<std::size_t>(image.height()), {0, 0});
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            std::pair<int, int>& longest = m_opaqueRuns[static_cast<std::size_t>(y)];
            // Both branches move x on, so the loop has no step of its own.
            for (int x = 0; x < image.width();) {
                if (qAlpha(line[x]) != 255) {
                    ++x;
                    continue;
                }
                const int first = x;
                while (x < image.width() && qAlpha(line[x]) == 255)
                    ++x;
                // Opaque columns 0–2 and 5–9 leave {5, 10}. An area inside the shorter run then
                // gets false, which only forgoes a saving.
                if (x - first > longest.second - longest.first)
                    longest = {first, x};
            }
        }
        m_opaqueKey = image.cacheKey();
    }
    for (int y = inPicture.top(); y <= inPicture.bottom(); ++y) {
        const auto& [first, end] = m_opaqueRuns[static_cast<std::size_t>(y)];
        // right() is inclusive and end is not: the run {5, 10} covers columns 5 to 9.
        if (inPicture.left() < first || inPicture.right() >= end)
            return false;
    }
    return true;
}

void Bitmap::renderContent(QPainter& painter, const RenderState& state) const
{
    const BitmapData* data = m_data.get();
    if (!data || data->isDisposed() || data->image().isNull())
        return;
    // Comes before the image and scale are read, because inside a recipe it may remake a stale
    // picture and replace both.
    BitmapData::aboutToDraw(*data);
    const QTransform original = painter.worldTransform();
    QTransform t = original;
    const bool smooth = m_smoothing && state.smoothing;
    const QImage& image = data->image();
    switch (wayOfDrawing(t, smooth)) {
    case Way::Blit:
    case Way::Direct:
        if (painter.testRenderHint(QPainter::SmoothPixmapTransform) != smooth)
            painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        break;
    case Way::Copy: {
        QPoint origin;
        const QImage& copy = data->transformedCopy(t, smooth, painter.testRenderHint(QPainter::Antialiasing), origin);
        if (!copy.isNull()) {
            // The copy is already in device pixels, and origin includes its whole-pixel place.
            painter.setWorldTransform(QTransform());
            painter.drawImage(origin, copy);
            painter.setWorldTransform(original);
            return;
        }
        // No copy is kept beyond the picture cap: the picture is resampled straight into place.
        if (painter.testRenderHint(QPainter::SmoothPixmapTransform) != smooth)
            painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        break;
    }
    }
    // t was built from the painter's own transform, so it replaces that one rather than being
    // combined with it.
    painter.setWorldTransform(t);
    painter.drawImage(QPointF(0, 0), image);
    painter.setWorldTransform(original);
}

} // namespace runtime
