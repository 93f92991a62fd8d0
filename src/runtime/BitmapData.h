#pragma once
#include "runtime/Filters.h"
#include "runtime/Geometry.h"
#include <QImage>
#include <cstdint>
#include <memory>
#include <vector>

namespace runtime {

class DisplayObject;

// A picture in memory (QImage, premultiplied ARGB32). Colours in the API are 0xAARRGGBB,
// un-premultiplied. A size beyond the picture cap (PictureLimit) gives a null picture.
class BitmapData : public std::enable_shared_from_this<BitmapData> {
public:
    BitmapData(int width, int height, bool transparent = true, std::uint32_t fillColor = 0xFFFFFFFF);
    explicit BitmapData(QImage image); // takes the picture as it is (converted to premultiplied ARGB32)
    virtual ~BitmapData() = default;

    int width() const;
    int height() const;
    bool transparent() const { return m_transparent; }
    QRect rect() const { return QRect(0, 0, width(), height()); }
    bool isDisposed() const { return m_disposed; }

    const QImage& image() const { return m_image; }
    // For drawing into the picture directly: every bitmap that shows it repaints.
    QImage& image()
    {
        changed();
        return m_image;
    }

    std::uint32_t getPixel32(int x, int y) const;
    void setPixel32(int x, int y, std::uint32_t argb);
    void fillRect(const QRect& rect, std::uint32_t argb);
    // Copies a rectangle of `source` to `destPoint`. With an alpha bitmap, the copied pixels' alpha
    // is multiplied by the alpha bitmap's alpha at `alphaPoint` + offset. mergeAlpha false replaces
    // the destination pixels, true blends over them.
    void copyPixels(const BitmapData& source, const QRect& sourceRect, const QPoint& destPoint,
                    const BitmapData* alphaBitmap = nullptr, const QPoint& alphaPoint = {}, bool mergeAlpha = false);
    // Draws a display object (its whole subtree, as the stage would) or a picture into this one.
    // As in the classic runtime, the source object's own transform, alpha, colour transform,
    // filters, scroll rectangle, mask and visibility are left out: `matrix` places it.
    void draw(const DisplayObject& source, const Matrix& matrix = {}, const ColorTransform* colorTransform = nullptr,
              const QRectF* clipRect = nullptr, bool smoothing = false);
    void draw(const BitmapData& source, const Matrix& matrix = {}, const ColorTransform* colorTransform = nullptr,
              const QRectF* clipRect = nullptr, bool smoothing = false);
    void applyFilter(const BitmapData& source, const QRect& sourceRect, const QPoint& destPoint, const BitmapFilter& filter);
    QRect generateFilterRect(const QRect& sourceRect, const BitmapFilter& filter) const;
    void colorTransform(const QRect& rect, const ColorTransform& ct);
    std::shared_ptr<BitmapData> clone() const;
    void dispose();

    // For the renderer: the picture as an affine `transform` draws it, resampled once into a copy
    // on whole device pixels whose top left goes to `origin`. Kept (a few at a time) while the
    // picture, the transform's linear part and its sub-pixel offset stay the same, so pictures
    // shown still at a scale or turn are blitted instead of resampled every frame. A copy that
    // would be larger than the picture cap is not made: the result is then a null picture.
    const QImage& transformedCopy(const QTransform& transform, bool smooth, bool antialias, QPoint& origin) const;

    // The display objects that show this picture hear of every change to its pixels.
    void addViewer(DisplayObject* viewer) const;
    void removeViewer(DisplayObject* viewer) const;

private:
    void changed();
    // A copy of a picture starts with no viewers.
    struct Viewers {
        std::vector<DisplayObject*> list;
        Viewers() = default;
        Viewers(const Viewers&) {}
        Viewers& operator=(const Viewers&) { return *this; }
    };
    mutable Viewers m_viewers;
    struct TransformedCopy {
        qint64 imageKey = 0;
        double m11 = 1, m12 = 0, m21 = 0, m22 = 1, fx = 0, fy = 0;
        bool smooth = false, antialias = false;
        QPoint offset; // of the copy's top left from the transform's whole-pixel translation
        QImage image;
        std::uint64_t lastUse = 0;
    };
    mutable std::vector<TransformedCopy> m_copies;
    mutable std::uint64_t m_copyClock = 0;
    QImage m_image;
    bool m_transparent = true;
    bool m_disposed = false;
};
using BitmapDataPtr = std::shared_ptr<BitmapData>;

} // namespace runtime
