#include "runtime/Bitmap.h"
#include <QPainter>
#include <cmath>

namespace runtime {

Bitmap::Bitmap(BitmapDataPtr data, bool pixelSnapping, bool smoothing)
    : m_data(std::move(data)), m_pixelSnapping(pixelSnapping), m_smoothing(smoothing)
{
}

const QImage& Bitmap::recoloured(const std::vector<FilterPtr>& colorMatrices, const ColorTransform& ct) const
{
    static const QImage none;
    if (!m_data || m_data->isDisposed())
        return none;
    std::vector<double> by;
    for (const auto& f : colorMatrices)
        if (auto* cm = dynamic_cast<const ColorMatrixFilter*>(f.get()))
            by.insert(by.end(), cm->matrix.begin(), cm->matrix.end());
    by.insert(by.end(), {ct.redMultiplier, ct.greenMultiplier, ct.blueMultiplier, ct.alphaMultiplier, ct.redOffset,
                         ct.greenOffset, ct.blueOffset, ct.alphaOffset});
    const QImage& source = m_data->image();
    if (m_recolouredKey == source.cacheKey() && m_recolouredBy == by && !m_recoloured.isNull())
        return m_recoloured;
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
    if (!m_data || m_data->isDisposed())
        return {};
    return Rect(0, 0, m_data->width(), m_data->height());
}

bool Bitmap::hitTestContent(const Point& local) const { return contentBounds().contains(local); }

void Bitmap::renderContent(QPainter& painter, const RenderState& state) const
{
    if (!m_data || m_data->isDisposed() || m_data->image().isNull())
        return;
    const QTransform original = painter.worldTransform();
    QTransform t = original;
    // Snapping puts the picture's origin on a whole device pixel (also when scaled or turned), so
    // a picture shown at a fixed scale always resamples the same way wherever it is.
    if (m_pixelSnapping && t.type() < QTransform::TxProject)
        t = QTransform(t.m11(), t.m12(), t.m21(), t.m22(), std::round(t.dx()), std::round(t.dy()));
    if (m_pixelSnapping && t.type() <= QTransform::TxTranslate) {
        painter.setWorldTransform(t);
        painter.drawImage(QPointF(0, 0), m_data->image());
        painter.setWorldTransform(original);
        return;
    }
    const bool smooth = m_smoothing && state.smoothing;
    const QImage& image = m_data->image();
    // Still (same picture, same scale and turn, same sub-pixel place as last time): blit a copy
    // resampled once. Moving or animated pictures are resampled directly.
    const bool still = t.type() <= QTransform::TxShear && image.cacheKey() == m_lastImageKey &&
                       t.m11() == m_lastTransform.m11() && t.m12() == m_lastTransform.m12() &&
                       t.m21() == m_lastTransform.m21() && t.m22() == m_lastTransform.m22() &&
                       t.dx() - std::floor(t.dx()) == m_lastTransform.dx() - std::floor(m_lastTransform.dx()) &&
                       t.dy() - std::floor(t.dy()) == m_lastTransform.dy() - std::floor(m_lastTransform.dy());
    m_lastTransform = t;
    m_lastImageKey = image.cacheKey();
    const bool resampled = t.type() >= QTransform::TxScale || (smooth && (t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy())));
    if (still && resampled && static_cast<qint64>(image.width()) * image.height() <= 4096 * 4096) {
        QPoint origin;
        const QImage& copy = m_data->transformedCopy(t, smooth, painter.testRenderHint(QPainter::Antialiasing), origin);
        if (!copy.isNull()) {
            painter.setWorldTransform(QTransform());
            painter.drawImage(origin, copy);
            painter.setWorldTransform(original);
            return;
        }
    }
    if (painter.testRenderHint(QPainter::SmoothPixmapTransform) != smooth)
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter.setWorldTransform(t);
    painter.drawImage(QPointF(0, 0), image);
    painter.setWorldTransform(original);
}

} // namespace runtime
