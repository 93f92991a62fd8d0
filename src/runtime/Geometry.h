#pragma once
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <cstdint>

class QImage;
class QRect;

namespace runtime {

using Rect = QRectF;
using Point = QPointF;
using Matrix = QTransform;

// Per-channel multipliers and offsets (offsets on the 0..255 scale), applied to un-premultiplied colour.
struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    bool isIdentity() const
    {
        return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && alphaMultiplier == 1 && redOffset == 0 &&
               greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
    }
    // A solid tint: amount 0 leaves the colours, 1 paints everything in `rgb` (alpha kept).
    static ColorTransform tint(uint32_t rgb, double amount = 1.0);
    // this applied after `inner`
    ColorTransform concat(const ColorTransform& inner) const;
    bool operator==(const ColorTransform&) const = default;
    // Applies the transform in place to `rect` of a premultiplied ARGB32 picture.
    void applyTo(QImage& image, const QRect& rect) const;
};

} // namespace runtime
