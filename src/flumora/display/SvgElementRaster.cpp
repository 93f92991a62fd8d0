/*
 * Draws one SVG element into a bitmap and gives that bitmap a recipe for drawing itself again.
 * render fixes the area once, in whole drawing units; rasterise turns it into pixels at the
 * current scale, both at first and on each later redraw.
 */
#include "flumora/display/SvgElementRaster.h"
#include "runtime/PausableWork.h"
#include <QImage>
#include <QPainter>
#include <cmath>

namespace flumora {

namespace {

// The element over `area` (whole units of the drawing), `scale` pixels a unit.
QImage rasterise(QSvgRenderer& renderer, const QString& id, const QRect& area, double scale)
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
        // The element keeps its fractional offset inside the picture: a left edge at 10.4 in an
        // area starting at 9 is drawn at 1.4 units.
        renderer.render(&painter, id, bounds.translated(-QPointF(area.topLeft())));
    }
    return image;
}

// Made again between frames, the element is rasterised alongside them, from a renderer of its own
// (the shared one may be drawing meanwhile).
runtime::BitmapDataPtr rasteriseAgain(QSvgRenderer& renderer, const QString& resource, const QString& id,
                                      const QRect& area)
{
    const double scale = runtime::BitmapData::defaultScale();
    if (!runtime::PausableWork::inWork())
        return std::make_shared<runtime::BitmapData>(rasterise(renderer, id, area, scale), scale);
    QImage image;
    // The work fills image by reference, so image is read only after offload returns. If the
    // resource does not load, image stays null and so does the result.
    runtime::PausableWork::offload([&] {
        QSvgRenderer own(resource);
        if (own.isValid())
            image = rasterise(own, id, area, scale);
    });
    return image.isNull() ? nullptr : std::make_shared<runtime::BitmapData>(image, scale);
}

} // namespace

SvgElementRaster SvgElementRaster::render(const std::shared_ptr<QSvgRenderer>& renderer, const QString& resource,
                                          const QString& id)
{
    const QRectF bounds = renderer->boundsOnElement(id);
    // An element from 10.4 to 20.2 gets the left edge 10 - 1 = 9 and the right edge 21 + 1 = 22,
    // so a width of 13.
    const QPoint topLeft(static_cast<int>(std::floor(bounds.left())) - 1, static_cast<int>(std::floor(bounds.top())) - 1);
    const QSize size(static_cast<int>(std::ceil(bounds.right())) + 1 - topLeft.x(),
                     static_cast<int>(std::ceil(bounds.bottom())) + 1 - topLeft.y());
    const QRect area(topLeft, size.expandedTo(QSize(1, 1)));
    const double scale = runtime::BitmapData::defaultScale();
    auto picture = std::make_shared<runtime::BitmapData>(rasterise(*renderer, id, area, scale), scale);
    // The recipe shares ownership of the renderer and reuses the same area, so topLeft stays right
    // at any scale.
    picture->setRecipe([renderer, resource, id, area] { return rasteriseAgain(*renderer, resource, id, area); });
    return {topLeft, std::move(picture)};
}

} // namespace flumora
