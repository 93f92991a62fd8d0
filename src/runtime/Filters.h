#pragma once
#include <QImage>
#include <QRect>
#include <array>
#include <cstdint>
#include <memory>

namespace runtime {

// A filter works on pictures (premultiplied ARGB32). It can say how far it grows a rectangle
// (deterministic: the same filter on the same rectangle always grows it the same way) and it can
// render a source picture into a destination at an offset.
//
// The growth rule: a blur of b pixels at quality q reaches ceil(b / 2) × q pixels out on each side
// (horizontally from blurX, vertically from blurY; b ≤ 0 or q ≤ 0 does not blur). Blur and outer
// glow grow the rectangle by that much; a drop shadow covers the source united with the grown
// rectangle moved by (round(distance · cos angle), round(distance · sin angle)); inner glows,
// inner shadows, bevels and colour matrices keep the rectangle as it is.
class BitmapFilter {
public:
    virtual ~BitmapFilter() = default;
    virtual std::shared_ptr<BitmapFilter> clone() const = 0;
    // The same filter for a picture drawn `zx` × `zy` times larger: its blurs scale with the axes
    // and its distances with their mean, so the result looks the same at that size.
    virtual std::shared_ptr<BitmapFilter> scaled(double zx, double zy) const { return clone(); }
    // The area the filtered result of `sourceRect` covers (may have negative x and y).
    virtual QRect filterRect(const QRect& sourceRect) const = 0;
    // Filters `sourceRect` of `source` and writes the result into `dest` with the source's top left
    // at `destPoint`. Pixels of `dest` outside the filter's area are left unchanged.
    virtual void apply(const QImage& source, const QRect& sourceRect, QImage& dest, const QPoint& destPoint) const = 0;
};
using FilterPtr = std::shared_ptr<BitmapFilter>;

// Blur of blurX × blurY pixels, `quality` box passes (1 low, 2 medium, 3 high).
class BlurFilter : public BitmapFilter {
public:
    BlurFilter(double blurX = 4, double blurY = 4, int quality = 1) : blurX(blurX), blurY(blurY), quality(quality) {}
    double blurX, blurY;
    int quality;
    std::shared_ptr<BitmapFilter> clone() const override { return std::make_shared<BlurFilter>(*this); }
    std::shared_ptr<BitmapFilter> scaled(double zx, double zy) const override;
    QRect filterRect(const QRect& sourceRect) const override;
    void apply(const QImage& source, const QRect& sourceRect, QImage& dest, const QPoint& destPoint) const override;
};

class GlowFilter : public BitmapFilter {
public:
    GlowFilter(std::uint32_t color = 0xFF0000, double alpha = 1, double blurX = 6, double blurY = 6, double strength = 2,
               int quality = 1, bool inner = false, bool knockout = false)
        : color(color), alpha(alpha), blurX(blurX), blurY(blurY), strength(strength), quality(quality), inner(inner),
          knockout(knockout)
    {
    }
    std::uint32_t color;
    double alpha, blurX, blurY, strength;
    int quality;
    bool inner, knockout;
    std::shared_ptr<BitmapFilter> clone() const override { return std::make_shared<GlowFilter>(*this); }
    std::shared_ptr<BitmapFilter> scaled(double zx, double zy) const override;
    QRect filterRect(const QRect& sourceRect) const override;
    void apply(const QImage& source, const QRect& sourceRect, QImage& dest, const QPoint& destPoint) const override;
};

// angle in degrees, 0 = straight right, 90 = down.
class DropShadowFilter : public BitmapFilter {
public:
    DropShadowFilter(double distance = 4, double angle = 45, std::uint32_t color = 0, double alpha = 1, double blurX = 4,
                     double blurY = 4, double strength = 1, int quality = 1, bool inner = false, bool knockout = false,
                     bool hideObject = false)
        : distance(distance), angle(angle), color(color), alpha(alpha), blurX(blurX), blurY(blurY), strength(strength),
          quality(quality), inner(inner), knockout(knockout), hideObject(hideObject)
    {
    }
    double distance, angle;
    std::uint32_t color;
    double alpha, blurX, blurY, strength;
    int quality;
    bool inner, knockout, hideObject;
    std::shared_ptr<BitmapFilter> clone() const override { return std::make_shared<DropShadowFilter>(*this); }
    std::shared_ptr<BitmapFilter> scaled(double zx, double zy) const override;
    QRect filterRect(const QRect& sourceRect) const override;
    void apply(const QImage& source, const QRect& sourceRect, QImage& dest, const QPoint& destPoint) const override;
};

// An inner bevel: highlight on the side the light comes from, shadow opposite.
class BevelFilter : public BitmapFilter {
public:
    BevelFilter(double distance = 4, double angle = 45, std::uint32_t highlightColor = 0xFFFFFF, double highlightAlpha = 1,
                std::uint32_t shadowColor = 0, double shadowAlpha = 1, double blurX = 4, double blurY = 4,
                double strength = 1, int quality = 1, bool knockout = false)
        : distance(distance), angle(angle), highlightColor(highlightColor), highlightAlpha(highlightAlpha),
          shadowColor(shadowColor), shadowAlpha(shadowAlpha), blurX(blurX), blurY(blurY), strength(strength),
          quality(quality), knockout(knockout)
    {
    }
    double distance, angle;
    std::uint32_t highlightColor;
    double highlightAlpha;
    std::uint32_t shadowColor;
    double shadowAlpha, blurX, blurY, strength;
    int quality;
    bool knockout;
    std::shared_ptr<BitmapFilter> clone() const override { return std::make_shared<BevelFilter>(*this); }
    std::shared_ptr<BitmapFilter> scaled(double zx, double zy) const override;
    QRect filterRect(const QRect& sourceRect) const override;
    void apply(const QImage& source, const QRect& sourceRect, QImage& dest, const QPoint& destPoint) const override;
};

// 4 × 5 matrix, row-major: rows give R, G, B, A out from R, G, B, A and an offset (0..255 scale).
// Applied to un-premultiplied colour.
class ColorMatrixFilter : public BitmapFilter {
public:
    using Matrix = std::array<double, 20>;
    static Matrix identity();
    // Standard (SVG filter effects) matrices, luminance weights 0.212671, 0.715160, 0.072169.
    static Matrix hueRotate(double degrees);
    static Matrix saturate(double s);
    // a × b: the matrix that applies b first, then a.
    static Matrix multiply(const Matrix& a, const Matrix& b);
    // saturate(s) × hueRotate(h), then 100 × brightness − 100 added to R, G and B.
    // The colour-matrix tween property builds its matrix by this rule.
    static Matrix fromHueSaturationBrightness(double hue, double saturation, double brightness);

    explicit ColorMatrixFilter(const Matrix& m = identity()) : matrix(m) {}
    Matrix matrix;
    std::shared_ptr<BitmapFilter> clone() const override { return std::make_shared<ColorMatrixFilter>(*this); }
    QRect filterRect(const QRect& sourceRect) const override { return sourceRect; }
    void apply(const QImage& source, const QRect& sourceRect, QImage& dest, const QPoint& destPoint) const override;
    // Maps one un-premultiplied pixel 0xAARRGGBB.
    std::uint32_t mapPixel(std::uint32_t argb) const;
};

} // namespace runtime
