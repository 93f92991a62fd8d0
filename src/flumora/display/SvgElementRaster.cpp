#include "display/SvgElementRaster.h"
#include <QImage>
#include <QPainter>
#include <cmath>

namespace flumora {

namespace {

// The element over `area` (whole units of the drawing), `scale` pixels a unit.
runtime::BitmapDataPtr rasterise(QSvgRenderer& renderer, const QString& id, const QRect& area, double scale)
{
    const QRectF bounds = renderer.boundsOnElement(id);
    QImage image(QSize(std::max(1, static_cast<int>(std::lround(area.width() * scale))),
                       std::max(1, static_cast<int>(std::lround(area.height() * scale)))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (scale != 1)
            painter.scale(scale, scale);
        renderer.render(&painter, id, bounds.translated(-QPointF(area.topLeft())));
    }
    return std::make_shared<runtime::BitmapData>(image, scale);
}

} // namespace

SvgElementRaster SvgElementRaster::render(const std::shared_ptr<QSvgRenderer>& renderer, const QString& id)
{
    const QRectF bounds = renderer->boundsOnElement(id);
    const QPoint topLeft(static_cast<int>(std::floor(bounds.left())) - 1, static_cast<int>(std::floor(bounds.top())) - 1);
    const QSize size(static_cast<int>(std::ceil(bounds.right())) + 1 - topLeft.x(),
                     static_cast<int>(std::ceil(bounds.bottom())) + 1 - topLeft.y());
    const QRect area(topLeft, size.expandedTo(QSize(1, 1)));
    runtime::BitmapDataPtr picture = rasterise(*renderer, id, area, runtime::BitmapData::defaultScale());
    picture->setRecipe([renderer, id, area] { return rasterise(*renderer, id, area, runtime::BitmapData::defaultScale()); });
    return {topLeft, std::move(picture)};
}

} // namespace flumora
