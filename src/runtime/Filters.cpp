/*
 * Renders blur, glow, drop shadow, bevel and colour matrix effects on premultiplied ARGB32
 * pictures. Each apply() reads its source through a Patch and hands writeResult() a function that
 * computes one output pixel in source coordinates. The effects with a blur first fill float Planes
 * and box-blur them: the plain blur does so for four channels, the others for alpha alone, which
 * they then turn into a coloured layer. The loops that compute lines call
 * PausableWork::pausePoint() after each one, and results reach dest only once all of them are
 * there.
 */
#include "runtime/Filters.h"
#include "runtime/PausableWork.h"
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace runtime {

namespace {

constexpr double kPi = 3.14159265358979323846;

// How far a blur reaches on each side: every box pass of a blur of `blur` pixels covers
// ceil(blur / 2) pixels each way, and `quality` passes are run. Values as the classic runtime
// clamps them: blur 0..255, quality 0..15 (0 = no blur).
int clampQuality(int quality) { return std::clamp(quality, 0, 15); }
// NaN fails the test and so counts as no blur; infinity ends at 255.
double clampBlur(double blur) { return (blur > 0) ? std::min(blur, 255.0) : 0.0; }
int blurReach(double blur, int quality)
{
    const double b = clampBlur(blur);
    const int q = clampQuality(quality);
    if (b <= 0 || q == 0)
        return 0;
    // The half width is rounded up per pass: blur 5 at quality 2 reaches ceil(2.5) * 2 = 6 pixels.
    // One pass of blurLine() touches at most ceil(r) neighbours on each side, so what the passes
    // spread stays inside an area grown by this.
    return static_cast<int>(std::ceil(b / 2.0)) * q;
}

// Polar to whole-pixel offset: distance 4 at 45 degrees gives 2.83 on both axes, rounded to (3,
// 3). The drop shadow's filterRect() and apply() both use it, so the area and the shadow move by
// the same amount.
QPoint offsetFor(double distance, double angleDegrees)
{
    // lround() has no defined result for NaN or infinity, so such input means no offset.
    if (!std::isfinite(distance) || !std::isfinite(angleDegrees))
        return {};
    const double rad = angleDegrees * kPi / 180.0;
    return QPoint(static_cast<int>(std::lround(distance * std::cos(rad))),
                  static_cast<int>(std::lround(distance * std::sin(rad))));
}

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

Rgba unpack(QRgb p)
{
    constexpr float k = 1.0f / 255.0f;
    return {qRed(p) * k, qGreen(p) * k, qBlue(p) * k, qAlpha(p) * k};
}

// Rounds to bytes and caps each colour at the rounded alpha, as premultiplied pixels require: red
// 0.6 with alpha 0.5 gives 153 and 128, so red is stored as 128.
QRgb pack(const Rgba& c)
{
    auto q = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    const int a = q(c.a);
    return qRgba(std::min(q(c.r), a), std::min(q(c.g), a), std::min(q(c.b), a), a);
}

// Premultiplied colour of a solid filter colour at alpha `a`.
Rgba solid(std::uint32_t rgb, float a)
{
    constexpr float k = 1.0f / 255.0f;
    return {((rgb >> 16) & 0xFF) * k * a, ((rgb >> 8) & 0xFF) * k * a, (rgb & 0xFF) * k * a, a};
}

// Source-over for premultiplied colours: `below` counts only as far as `top` is not opaque. With
// top.a = 0.75 a quarter of `below` is added, so an opaque `below` gives alpha 0.75 + 0.25 = 1.
Rgba over(const Rgba& top, const Rgba& below)
{
    const float k = 1.0f - top.a;
    return {top.r + below.r * k, top.g + below.g * k, top.b + below.b * k, top.a + below.a * k};
}

// Scaling all four parts together keeps the colour premultiplied.
Rgba faded(const Rgba& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a * f}; }

// The pixels of `sourceRect` of the picture, read where they lie (nothing is copied); everything
// outside the source rectangle is transparent.
class Patch {
public:
    // The rectangle is cut to the picture here, so the one test in at() also keeps reads within
    // the image. Only a reference is kept: the image must outlive the Patch, so pass a named one
    // and not a temporary.
    Patch(const QImage& source, const QRect& sourceRect) : m_source(source), m_rect(sourceRect.intersected(source.rect())) {}
    QRgb at(int x, int y) const
    {
        // The cast needs 32-bit pixels, which premultipliedCopy() provides.
        return m_rect.contains(x, y) ? reinterpret_cast<const QRgb*>(m_source.constScanLine(y))[x] : 0u;
    }

private:
    const QImage& m_source;
    QRect m_rect;
};

// One channel as floats over an area, blurred in place.
class Plane {
public:
    // Its values are left to be written: every maker fills the whole area.
    Plane(const QRect& area)
        : m_area(area), m_v(std::make_unique_for_overwrite<float[]>(static_cast<size_t>(area.width()) * std::max(0, area.height())))
    {
    }
    // Unchecked, for filling: x and y must lie inside the area. Reads that may fall outside go
    // through at(), which gives 0 there.
    float& operator()(int x, int y) { return m_v[index(x, y)]; }
    float at(int x, int y) const { return m_area.contains(x, y) ? m_v[index(x, y)] : 0.0f; }
    size_t index(int x, int y) const
    {
        // The area may start at negative coordinates: with left = top = -2 and width 10, pixel (0,
        // 0) is at 2 * 10 + 2 = 22.
        return static_cast<size_t>(y - m_area.top()) * m_area.width() + (x - m_area.left());
    }

    // `passes` box blurs of blurX × blurY. A box of b pixels covers [−b/2, b/2] around a pixel
    // centre, its two end pixels weighted by how much of them it covers, so fractional blurs
    // (tweened ones) change smoothly.
    void blur(double blurX, double blurY, int passes)
    {
        const int w = m_area.width(), h = m_area.height();
        if (w <= 0 || h <= 0)
            return;
        // Rows and columns share both buffers, so these take the longer side; prefix has one more
        // entry for the empty sum at index 0.
        std::vector<double> prefix(static_cast<size_t>(std::max(w, h)) + 1);
        std::vector<float> tmp(static_cast<size_t>(std::max(w, h)));
        const double rx = clampBlur(blurX) / 2.0, ry = clampBlur(blurY) / 2.0;
        // A large picture made between frames may stop after any line (PausableWork).
        for (int p = 0; p < clampQuality(passes); ++p) {
            // A box of one pixel or less covers nothing but the pixel itself, so that axis is
            // skipped. blurLine() relies on this: below r = 0.5 its core would be negative.
            // Blurring rows and then columns gives the same as one box of blurX × blurY.
            if (rx > 0.5)
                for (int y = 0; y < h; ++y) {
                    blurLine(&m_v[static_cast<size_t>(y) * w], w, 1, rx, prefix, tmp);
                    PausableWork::pausePoint();
                }
            if (ry > 0.5)
                for (int x = 0; x < w; ++x) {
                    // A column is a line whose neighbours lie w floats apart.
                    blurLine(&m_v[x], h, w, ry, prefix, tmp);
                    PausableWork::pausePoint();
                }
        }
    }

private:
    // One box pass over n values that lie `stride` apart, with everything beyond the ends taken as
    // 0. Prefix sums make each window a subtraction, so the time does not depend on r. For a blur
    // of 4, r is 2, core 1 and edge 0.5: a pixel takes itself and one neighbour on each side in
    // full and half of the next on each side, 3 + 0.5 * 2 = 4 weights, divided by 2 * r = 4.
    static void blurLine(float* data, int n, int stride, double r, std::vector<double>& prefix, std::vector<float>& tmp)
    {
        const int core = static_cast<int>(std::floor(r - 0.5));
        const double edge = r - 0.5 - core;
        prefix[0] = 0;
        for (int i = 0; i < n; ++i)
            prefix[i + 1] = prefix[i] + data[static_cast<size_t>(i) * stride];
        // prefix[i] is the sum of the values before i, so lo..hi inclusive is prefix[hi + 1] -
        // prefix[lo].
        auto sum = [&](int lo, int hi) {
            lo = std::max(lo, 0);
            hi = std::min(hi, n - 1);
            return lo > hi ? 0.0 : prefix[hi + 1] - prefix[lo];
        };
        auto at = [&](int i) { return (i < 0 || i >= n) ? 0.0 : static_cast<double>(data[static_cast<size_t>(i) * stride]); };
        // The full width divides near the ends too, so values fade out towards the border.
        const double norm = 1.0 / (2.0 * r);
        // The results wait in tmp because at() still reads unblurred neighbours from data until
        // the line is done.
        for (int i = 0; i < n; ++i)
            tmp[i] = static_cast<float>((sum(i - core, i + core) + edge * (at(i - core - 1) + at(i + core + 1))) * norm);
        for (int i = 0; i < n; ++i)
            data[static_cast<size_t>(i) * stride] = tmp[i];
    }

    QRect m_area;
    std::unique_ptr<float[]> m_v;
};

// Builds the soft shape that glow, shadow and bevel are coloured from. Pass an `area` grown by the
// blur's reach, or the spread is cut off at its border.
Plane blurredAlpha(const QImage& source, const QRect& sourceRect, const QRect& area, double blurX, double blurY,
                   int quality)
{
    Patch patch(source, sourceRect);
    Plane plane(area);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            plane(x, y) = qAlpha(patch.at(x, y)) / 255.0f;
        PausableWork::pausePoint();
    }
    plane.blur(blurX, blurY, quality);
    return plane;
}

// An image already in the format is returned as it is, sharing its pixels until one side is
// written to. The callers hold on to the result, so writing to dest leaves their source intact
// even when both are the same image.
QImage premultipliedCopy(const QImage& image)
{
    return image.format() == QImage::Format_ARGB32_Premultiplied ? image
                                                                  : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Writes the computed pixels of `area` (source coordinates) into dest, the source's top left
// landing at destPoint.
template <class Fn>
void writeResult(QImage& dest, const QRect& sourceRect, const QRect& area, const QPoint& destPoint, Fn pixelAt)
{
    if (dest.format() != QImage::Format_ARGB32_Premultiplied)
        dest = dest.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Adding shift turns source coordinates into dest coordinates. With sourceRect at (10, 10),
    // destPoint (0, 0) and an area starting at 8, the area lands at -2; the target is cut to start
    // at 0, and sy = 0 + 10 - 8 = 2 skips the two lines outside.
    const QPoint shift = destPoint - sourceRect.topLeft();
    // Compute everything first: source and dest may be the same picture.
    auto out = std::make_unique_for_overwrite<QRgb[]>(static_cast<size_t>(area.width()) * std::max(0, area.height()));
    size_t i = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            out[i++] = pixelAt(x, y);
        PausableWork::pausePoint();
    }
    // Pixels are replaced, not blended: a transparent result clears what dest held there.
    const QRect target = area.translated(shift).intersected(dest.rect());
    for (int y = target.top(); y <= target.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(dest.scanLine(y));
        const int sy = y - shift.y() - area.top();
        for (int x = target.left(); x <= target.right(); ++x)
            line[x] = out[static_cast<size_t>(sy) * area.width() + (x - shift.x() - area.left())];
    }
}

QRect grown(const QRect& r, double blurX, double blurY, int quality)
{
    const int gx = blurReach(blurX, quality), gy = blurReach(blurY, quality);
    return r.adjusted(-gx, -gy, gx, gy);
}

} // namespace

// --- blur ----------------------------------------------------------------------------------------

std::shared_ptr<BitmapFilter> BlurFilter::scaled(double zx, double zy) const
{
    auto c = std::make_shared<BlurFilter>(*this);
    // The sizes may pass 255 here; clampBlur() limits them when they are used.
    c->blurX *= zx, c->blurY *= zy;
    return c;
}

std::shared_ptr<BitmapFilter> GlowFilter::scaled(double zx, double zy) const
{
    auto c = std::make_shared<GlowFilter>(*this);
    c->blurX *= zx, c->blurY *= zy;
    return c;
}

std::shared_ptr<BitmapFilter> DropShadowFilter::scaled(double zx, double zy) const
{
    auto c = std::make_shared<DropShadowFilter>(*this);
    // The distance has no axis of its own, so it takes the geometric mean: zx = 2 and zy = 8
    // multiply it by 4. The angle is kept.
    c->blurX *= zx, c->blurY *= zy, c->distance *= std::sqrt(zx * zy);
    return c;
}

std::shared_ptr<BitmapFilter> BevelFilter::scaled(double zx, double zy) const
{
    auto c = std::make_shared<BevelFilter>(*this);
    c->blurX *= zx, c->blurY *= zy, c->distance *= std::sqrt(zx * zy);
    return c;
}

QRect BlurFilter::filterRect(const QRect& sourceRect) const { return grown(sourceRect, blurX, blurY, quality); }

void BlurFilter::apply(const QImage& sourceImage, const QRect& sourceRect, QImage& dest, const QPoint& destPoint) const
{
    const QImage source = premultipliedCopy(sourceImage);
    const QRect area = filterRect(sourceRect);
    Patch patch(source, sourceRect);
    // The channels are blurred premultiplied, so each pixel's colour weighs in by its alpha and
    // transparent ones add no colour at the edges.
    Plane r(area), g(area), b(area), a(area);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const Rgba c = unpack(patch.at(x, y));
            r(x, y) = c.r, g(x, y) = c.g, b(x, y) = c.b, a(x, y) = c.a;
        }
        PausableWork::pausePoint();
    }
    for (Plane* p : {&r, &g, &b, &a})
        p->blur(blurX, blurY, quality);
    writeResult(dest, sourceRect, area, destPoint,
                [&](int x, int y) { return pack({r.at(x, y), g.at(x, y), b.at(x, y), a.at(x, y)}); });
}

// --- glow ----------------------------------------------------------------------------------------

QRect GlowFilter::filterRect(const QRect& sourceRect) const
{
    return inner ? sourceRect : grown(sourceRect, blurX, blurY, quality);
}

void GlowFilter::apply(const QImage& sourceImage, const QRect& sourceRect, QImage& dest, const QPoint& destPoint) const
{
    const QImage source = premultipliedCopy(sourceImage);
    const QRect area = filterRect(sourceRect);
    // The blur needs the grown area even for an inner glow, which writes only sourceRect: from the
    // second pass on, values spread outside earlier flow back in.
    const QRect blurArea = grown(sourceRect, blurX, blurY, quality);
    const Plane blurred = blurredAlpha(source, sourceRect, blurArea, blurX, blurY, quality);
    Patch patch(source, sourceRect);
    const float str = static_cast<float>(strength), ga = static_cast<float>(std::clamp(alpha, 0.0, 1.0));
    writeResult(dest, sourceRect, area, destPoint, [&](int x, int y) {
        const Rgba src = unpack(patch.at(x, y));
        const float bl = blurred.at(x, y);
        // 1 - bl rises towards the edges, where the blur mixes in the transparent surroundings.
        // With strength 2 and alpha 1, bl = 0.75 gives k = 0.5, half glow and half source, and bl
        // = 0.5 gives the glow alone. The source's alpha is kept, so the shape does not change.
        if (inner) {
            // Glow from the edges inwards, only where the source is.
            const float k = std::clamp((1.0f - bl) * str, 0.0f, 1.0f) * ga;
            const Rgba glow = solid(color, k * src.a);
            return pack(knockout ? glow : Rgba{glow.r + src.r * (1 - k), glow.g + src.g * (1 - k),
                                               glow.b + src.b * (1 - k), src.a});
        }
        // For an outer glow the blurred alpha itself is the coverage: bl = 0.25 at strength 2
        // gives half. Knockout drops the source and takes the glow away as far as the source
        // covered it.
        const Rgba glow = solid(color, std::clamp(bl * str, 0.0f, 1.0f) * ga);
        return pack(knockout ? faded(glow, 1.0f - src.a) : over(src, glow));
    });
}

// --- drop shadow ---------------------------------------------------------------------------------

QRect DropShadowFilter::filterRect(const QRect& sourceRect) const
{
    if (inner)
        return sourceRect;
    // The source is drawn too, so its own rectangle must stay in. A source spanning 0..9 with blur
    // 4 at quality 1 grows to -2..11, moves by 3 to 1..14, and the union is 0..14.
    return sourceRect.united(grown(sourceRect, blurX, blurY, quality).translated(offsetFor(distance, angle)));
}

void DropShadowFilter::apply(const QImage& sourceImage, const QRect& sourceRect, QImage& dest,
                             const QPoint& destPoint) const
{
    const QImage source = premultipliedCopy(sourceImage);
    const QRect area = filterRect(sourceRect);
    const QRect blurArea = grown(sourceRect, blurX, blurY, quality);
    const Plane blurred = blurredAlpha(source, sourceRect, blurArea, blurX, blurY, quality);
    const QPoint d = offsetFor(distance, angle);
    Patch patch(source, sourceRect);
    const float str = static_cast<float>(strength), sa = static_cast<float>(std::clamp(alpha, 0.0, 1.0));
    writeResult(dest, sourceRect, area, destPoint, [&](int x, int y) {
        const Rgba src = unpack(patch.at(x, y));
        // Reading at (x - d) moves the shape by +d. The position may lie outside blurArea, where
        // at() gives 0: no outer shadow, but the strongest inner one.
        const float bl = blurred.at(x - d.x(), y - d.y());
        if (inner) {
            const float k = std::clamp((1.0f - bl) * str, 0.0f, 1.0f) * sa;
            const Rgba shadow = solid(color, k * src.a);
            if (knockout || hideObject)
                return pack(shadow);
            return pack({shadow.r + src.r * (1 - k), shadow.g + src.g * (1 - k), shadow.b + src.b * (1 - k), src.a});
        }
        const Rgba shadow = solid(color, std::clamp(bl * str, 0.0f, 1.0f) * sa);
        // Knockout is tested first and so wins over hideObject. It cuts the source's shape out of
        // the shadow, while hideObject leaves the shadow whole, also where the source was.
        if (knockout)
            return pack(faded(shadow, 1.0f - src.a));
        if (hideObject)
            return pack(shadow);
        return pack(over(src, shadow));
    });
}

// --- bevel ---------------------------------------------------------------------------------------

QRect BevelFilter::filterRect(const QRect& sourceRect) const { return sourceRect; }

void BevelFilter::apply(const QImage& sourceImage, const QRect& sourceRect, QImage& dest, const QPoint& destPoint) const
{
    const QImage source = premultipliedCopy(sourceImage);
    const QRect area = filterRect(sourceRect);
    const QRect blurArea = grown(sourceRect, blurX, blurY, quality);
    const Plane blurred = blurredAlpha(source, sourceRect, blurArea, blurX, blurY, quality);
    // The light falls along `angle`: edges facing against it are lit, the others shaded.
    const QPoint o = offsetFor(distance / 2.0, angle);
    Patch patch(source, sourceRect);
    const float str = static_cast<float>(strength);
    const float ha = static_cast<float>(std::clamp(highlightAlpha, 0.0, 1.0));
    const float sa = static_cast<float>(std::clamp(shadowAlpha, 0.0, 1.0));
    writeResult(dest, sourceRect, area, destPoint, [&](int x, int y) {
        const Rgba src = unpack(patch.at(x, y));
        // The difference of the two samples is the slope of the soft shape along the angle. At
        // angle 0 and distance 4, o is (2, 0): at a shape's left edge `ahead` lies deeper inside,
        // so the difference is positive and gives highlight, and the right edge gives shadow.
        // Where both agree there is neither.
        const float ahead = blurred.at(x + o.x(), y + o.y());
        const float behind = blurred.at(x - o.x(), y - o.y());
        const float hk = std::clamp((ahead - behind) * str, 0.0f, 1.0f) * ha;
        // The two differences are negatives of each other, so at most one of hk and sk is above 0
        // at a pixel, and the order in which the layers are combined below does not matter.
        const float sk = std::clamp((behind - ahead) * str, 0.0f, 1.0f) * sa;
        const Rgba light = solid(highlightColor, hk * src.a);
        const Rgba dark = solid(shadowColor, sk * src.a);
        if (knockout)
            return pack(over(dark, light));
        Rgba out{light.r + src.r * (1 - hk), light.g + src.g * (1 - hk), light.b + src.b * (1 - hk), src.a};
        out = {dark.r + out.r * (1 - sk), dark.g + out.g * (1 - sk), dark.b + out.b * (1 - sk), src.a};
        return pack(out);
    });
}

// --- colour matrix -------------------------------------------------------------------------------

namespace {
// Luminance weights of the standard matrices, at full precision.
constexpr double kLumR = 0.212671, kLumG = 0.715160, kLumB = 0.072169;
} // namespace

ColorMatrixFilter::Matrix ColorMatrixFilter::identity()
{
    return {1, 0, 0, 0, 0, //
            0, 1, 0, 0, 0, //
            0, 0, 1, 0, 0, //
            0, 0, 0, 1, 0};
}

// Each colour row's weights sum to 1 at any angle, because the cosine and the sine terms cancel
// out across the row, so greys keep their value. At 0 degrees the result is the identity.
ColorMatrixFilter::Matrix ColorMatrixFilter::hueRotate(double degrees)
{
    const double rad = degrees * kPi / 180.0;
    const double c = std::cos(rad), s = std::sin(rad);
    // The middle row's sine terms keep the standard's three-decimal values.
    return {kLumR + c * (1 - kLumR) + s * -kLumR,
            kLumG + c * -kLumG + s * -kLumG,
            kLumB + c * -kLumB + s * (1 - kLumB),
            0,
            0,
            kLumR + c * -kLumR + s * 0.143,
            kLumG + c * (1 - kLumG) + s * 0.140,
            kLumB + c * -kLumB + s * -0.283,
            0,
            0,
            kLumR + c * -kLumR + s * -(1 - kLumR),
            kLumG + c * -kLumG + s * kLumG,
            kLumB + c * (1 - kLumB) + s * kLumB,
            0,
            0,
            0,
            0,
            0,
            1,
            0};
}

// Blends between luminance grey and the unchanged colour: s = 0 puts the luminance weights in all
// three colour rows, 1 gives the identity, and more than 1 pushes colours away from grey.
ColorMatrixFilter::Matrix ColorMatrixFilter::saturate(double s)
{
    return {kLumR + (1 - kLumR) * s, kLumG - kLumG * s, kLumB - kLumB * s, 0, 0, //
            kLumR - kLumR * s, kLumG + (1 - kLumG) * s, kLumB - kLumB * s, 0, 0, //
            kLumR - kLumR * s, kLumG - kLumG * s, kLumB + (1 - kLumB) * s, 0, 0, //
            0, 0, 0, 1, 0};
}

ColorMatrixFilter::Matrix ColorMatrixFilter::multiply(const Matrix& a, const Matrix& b)
{
    // As 5 × 5 affine matrices with a last row (0 0 0 0 1).
    Matrix r{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 5; ++j) {
            double v = 0;
            for (int k = 0; k < 4; ++k)
                v += a[i * 5 + k] * b[k * 5 + j];
            // b's offsets have gone through a's weights in the loop; a's own offset comes on top.
            // If a doubles red and adds 10 and b adds 5, red's offset is 2 * 5 + 10 = 20.
            if (j == 4)
                v += a[i * 5 + 4];
            r[i * 5 + j] = v;
        }
    }
    return r;
}

ColorMatrixFilter::Matrix ColorMatrixFilter::fromHueSaturationBrightness(double hue, double saturation,
                                                                         double brightness)
{
    Matrix m = multiply(saturate(saturation), hueRotate(hue));
    // Brightness 1 adds nothing, 1.2 adds 20 and 0 takes off 100. Alpha's offset, index 19, is
    // left alone.
    const double offset = 100.0 * brightness - 100.0;
    m[4] += offset;
    m[9] += offset;
    m[14] += offset;
    return m;
}

std::uint32_t ColorMatrixFilter::mapPixel(std::uint32_t argb) const
{
    const double in[4] = {static_cast<double>((argb >> 16) & 0xFF), static_cast<double>((argb >> 8) & 0xFF),
                          static_cast<double>(argb & 0xFF), static_cast<double>(argb >> 24)};
    int out[4];
    for (int i = 0; i < 4; ++i) {
        const double v = matrix[i * 5] * in[0] + matrix[i * 5 + 1] * in[1] + matrix[i * 5 + 2] * in[2] +
                         matrix[i * 5 + 3] * in[3] + matrix[i * 5 + 4];
        // Halves round away from zero here, while apply() uses nearbyint(), which by default
        // rounds them to even.
        out[i] = std::clamp(static_cast<int>(std::lround(v)), 0, 255);
    }
    return (static_cast<std::uint32_t>(out[3]) << 24) | (static_cast<std::uint32_t>(out[0]) << 16) |
           (static_cast<std::uint32_t>(out[1]) << 8) | static_cast<std::uint32_t>(out[2]);
}

void ColorMatrixFilter::apply(const QImage& sourceImage, const QRect& sourceRect, QImage& dest,
                              const QPoint& destPoint) const
{
    const QImage source = premultipliedCopy(sourceImage);
    Patch patch(source, sourceRect);
    float m[20];
    for (int i = 0; i < 20; ++i)
        m[i] = static_cast<float>(matrix[i]);
    writeResult(dest, sourceRect, sourceRect, destPoint, [&](int x, int y) -> QRgb {
        const QRgb p = patch.at(x, y);
        const int a = qAlpha(p);
        // Un-premultiply, map on the 0..255 scale, premultiply again.
        const float k = a > 0 ? 255.0f / a : 0.0f;
        // At alpha 0 the colours enter as 0, but the matrix offsets still apply, so an offset on
        // alpha can make transparent pixels visible.
        const float r = qRed(p) * k, g = qGreen(p) * k, b = qBlue(p) * k, al = static_cast<float>(a);
        auto row = [&](int n) {
            const float v = m[n] * r + m[n + 1] * g + m[n + 2] * b + m[n + 3] * al + m[n + 4];
            return std::clamp(v, 0.0f, 255.0f);
        };
        // Alpha is rounded before the colours are multiplied by it, so they fit the stored alpha
        // and cannot exceed it. Through the identity, red 64 at alpha 128 becomes 127.5, rounds to
        // 128 and returns as 128 * 128 / 255 = 64.25, stored as 64.
        const float na = std::nearbyint(row(15));
        const float f = na / 255.0f;
        auto pm = [f](float c) { return static_cast<int>(std::nearbyint(std::nearbyint(c) * f)); };
        return qRgba(pm(row(0)), pm(row(5)), pm(row(10)), static_cast<int>(na));
    });
}

} // namespace runtime
