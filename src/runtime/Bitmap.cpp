#include "runtime/Bitmap.h"
#include <QPainter>
#include <cmath>

namespace runtime {

Bitmap::Bitmap(BitmapDataPtr data, bool pixelSnapping, bool smoothing)
    : m_data(std::move(data)), m_pixelSnapping(pixelSnapping), m_smoothing(smoothing)
{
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
    const QTransform t = painter.worldTransform();
    if (m_pixelSnapping && t.type() <= QTransform::TxTranslate) {
        // Unscaled and unturned: land on whole device pixels, no resampling needed.
        painter.setWorldTransform(QTransform::fromTranslate(std::round(t.dx()), std::round(t.dy())));
        painter.drawImage(QPointF(0, 0), m_data->image());
        painter.setWorldTransform(t);
        return;
    }
    const bool smooth = m_smoothing && state.smoothing;
    if (painter.testRenderHint(QPainter::SmoothPixmapTransform) != smooth)
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter.drawImage(QPointF(0, 0), m_data->image());
}

} // namespace runtime
