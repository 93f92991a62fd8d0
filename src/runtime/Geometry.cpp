#include "runtime/Geometry.h"
#include <QImage>
#include <algorithm>
#include <cmath>

namespace runtime {

ColorTransform ColorTransform::tint(uint32_t rgb, double amount)
{
    ColorTransform ct;
    const double keep = 1.0 - amount;
    ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = keep;
    ct.redOffset = ((rgb >> 16) & 0xFF) * amount;
    ct.greenOffset = ((rgb >> 8) & 0xFF) * amount;
    ct.blueOffset = (rgb & 0xFF) * amount;
    return ct;
}

ColorTransform ColorTransform::concat(const ColorTransform& inner) const
{
    // out = m * (mi * c + oi) + o
    ColorTransform r;
    r.redMultiplier = redMultiplier * inner.redMultiplier;
    r.greenMultiplier = greenMultiplier * inner.greenMultiplier;
    r.blueMultiplier = blueMultiplier * inner.blueMultiplier;
    r.alphaMultiplier = alphaMultiplier * inner.alphaMultiplier;
    r.redOffset = redMultiplier * inner.redOffset + redOffset;
    r.greenOffset = greenMultiplier * inner.greenOffset + greenOffset;
    r.blueOffset = blueMultiplier * inner.blueOffset + blueOffset;
    r.alphaOffset = alphaMultiplier * inner.alphaOffset + alphaOffset;
    return r;
}

void ColorTransform::applyTo(QImage& image, const QRect& rect) const
{
    if (isIdentity() || image.isNull())
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRect r = rect.intersected(image.rect());
    auto channel = [](double v, double mul, double off) {
        return std::clamp(static_cast<int>(std::lround(v * mul + off)), 0, 255);
    };
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = line[x];
            const int a = qAlpha(p);
            // Un-premultiply, transform, premultiply again.
            double cr = 0, cg = 0, cb = 0;
            if (a > 0) {
                cr = qRed(p) * 255.0 / a;
                cg = qGreen(p) * 255.0 / a;
                cb = qBlue(p) * 255.0 / a;
            }
            const int na = channel(a, alphaMultiplier, alphaOffset);
            const int nr = channel(cr, redMultiplier, redOffset);
            const int ng = channel(cg, greenMultiplier, greenOffset);
            const int nb = channel(cb, blueMultiplier, blueOffset);
            line[x] = qRgba((nr * na + 127) / 255, (ng * na + 127) / 255, (nb * na + 127) / 255, na);
        }
    }
}

} // namespace runtime
