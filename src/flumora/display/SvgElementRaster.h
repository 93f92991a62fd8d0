#pragma once
#include "runtime/BitmapData.h"
#include <QPoint>
#include <QString>
#include <QSvgRenderer>

namespace flumora {

// One element of an SVG drawing rasterised at its own size, antialiased, for the sprite and story
// drawings that share their pieces' pictures.
class SvgElementRaster {
public:
    // Top left of the picture in the drawing's coordinates: whole pixels that hold the element,
    // with a pixel to spare for antialiased edges.
    QPoint topLeft;
    runtime::BitmapDataPtr picture;

    // `id` must exist in a valid `renderer`.
    static SvgElementRaster render(QSvgRenderer& renderer, const QString& id);
};

} // namespace flumora
