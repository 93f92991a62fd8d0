#pragma once
#include "runtime/BitmapData.h"
#include <QPoint>
#include <QString>
#include <QSvgRenderer>
#include <memory>

namespace flumora {

// One element of an SVG drawing rasterised at its own size (at the window's output scale, and
// again whenever that changes), antialiased, for the sprite and story drawings that share their
// pieces' pictures.
class SvgElementRaster {
public:
    // Top left of the picture in the drawing's coordinates: whole pixels that hold the element,
    // with a pixel to spare for antialiased edges.
    QPoint topLeft;
    runtime::BitmapDataPtr picture;

    // `id` must exist in a valid `renderer` of the drawing at `resource`, which the picture keeps
    // for drawing itself again.
    static SvgElementRaster render(const std::shared_ptr<QSvgRenderer>& renderer, const QString& resource,
                                   const QString& id);
};

} // namespace flumora
