/*
 * Builds, combines and applies colour transforms on pictures. A tint or a concatenation yields a
 * plain value, and applyTo then rewrites the pixels of a rectangle with it. Because the pixels are
 * stored premultiplied, each colour is divided by its alpha, transformed, clamped and multiplied
 * by the new alpha. Small areas compute this directly, while large ones fill lookup tables kept
 * per thread.
 */
#include "runtime/Geometry.h"
#include <QImage>
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <cmath>

namespace runtime {

// Blends each colour towards rgb by scaling it with 1 - amount and adding amount times the target.
// With 0xFF8000 and 0.5, a green of 255 becomes 127.5 + 64, which applyTo rounds to 192.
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
    // The inner offset passes through this multiplier too, so the order of the two transforms
    // matters: multiplier 0.5 and offset 10 over an inner offset of 100 give 60.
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
    // The loop below reads scan lines as 32-bit premultiplied pixels, so other formats must be
    // converted first; the caller's image keeps the new format.
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRect r = rect.intersected(image.rect());
    if (r.isEmpty())
        return;
    auto channel = [](double v, double mul, double off) {
        return std::clamp(static_cast<int>(std::lround(v * mul + off)), 0, 255);
    };
    // One pixel: un-premultiply, transform, premultiply again.
    auto map = [&](QRgb p) {
        const int a = qAlpha(p);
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
        // Adding 127 before dividing rounds to nearest. With alpha multiplier 0.5, alpha 128 and
        // stored red 64: red is 127.5, rounded to 128, alpha becomes 64, and the stored result is
        // 8319 / 255 = 32.
        return qRgba((nr * na + 127) / 255, (ng * na + 127) / 255, (nb * na + 127) / 255, na);
    };
    // Large areas (a fading screen) go through tables: a result channel depends only on the
    // pixel's alpha and that one channel, so per alpha that occurs, a row of 256 results per
    // channel is worked out once, with the same arithmetic as above.
    constexpr long long kTableFrom = 16384;
    struct Tables {
        std::array<std::uint8_t, 256 * 256> red, green, blue;
        std::array<std::uint8_t, 256> alpha;
        std::array<bool, 256> made;
    };
    thread_local std::unique_ptr<Tables> tables;
    const bool useTables = static_cast<long long>(r.width()) * r.height() >= kTableFrom;
    if (useTables) {
        if (!tables)
            tables = std::make_unique<Tables>();
        // The rows depend on this transform's values, so rows left by an earlier call must be
        // marked as not made, though their memory is reused.
        tables->made.fill(false);
    }
    auto mapByTable = [&](QRgb p) {
        Tables& t = *tables;
        const int a = qAlpha(p);
        const int row = a * 256;
        if (!t.made[a]) {
            const int na = channel(a, alphaMultiplier, alphaOffset);
            t.alpha[a] = static_cast<std::uint8_t>(na);
            // Covers all 256 stored values, even those above the alpha; channel clamps what
            // exceeds 255.
            for (int c = 0; c < 256; ++c) {
                const double v = a > 0 ? c * 255.0 / a : 0;
                t.red[row + c] = static_cast<std::uint8_t>((channel(v, redMultiplier, redOffset) * na + 127) / 255);
                t.green[row + c] = static_cast<std::uint8_t>((channel(v, greenMultiplier, greenOffset) * na + 127) / 255);
                t.blue[row + c] = static_cast<std::uint8_t>((channel(v, blueMultiplier, blueOffset) * na + 127) / 255);
            }
            t.made[a] = true;
        }
        return qRgba(t.red[row + qRed(p)], t.green[row + qGreen(p)], t.blue[row + qBlue(p)], t.alpha[a]);
    };
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Runs of one colour are common: map each run once.
        QRgb lastIn = line[r.left()], lastOut = useTables ? mapByTable(lastIn) : map(lastIn);
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = line[x];
            if (p != lastIn) {
                lastIn = p;
                lastOut = useTables ? mapByTable(p) : map(p);
            }
            line[x] = lastOut;
        }
    }
}

} // namespace runtime
