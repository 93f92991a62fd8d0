#include "display/SvgElementRaster.h"
#include <QImage>
#include <QPainter>
#include <cmath>

namespace flumora {

SvgElementRaster SvgElementRaster::render(QSvgRenderer& renderer, const QString& id)
{
    const QRectF bounds = renderer.boundsOnElement(id);
    const QPoint topLeft(static_cast<int>(std::floor(bounds.left())) - 1, static_cast<int>(std::floor(bounds.top())) - 1);
    const QSize size(static_cast<int>(std::ceil(bounds.right())) + 1 - topLeft.x(),
                     static_cast<int>(std::ceil(bounds.bottom())) + 1 - topLeft.y());
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        renderer.render(&painter, id, bounds.translated(-QPointF(topLeft)));
    }
    return {topLeft, std::make_shared<runtime::BitmapData>(image)};
}

} // namespace flumora
