#pragma once
#include "runtime/BitmapData.h"
#include "runtime/DisplayObject.h"
#include <utility>
#include <vector>

namespace runtime {

// Shows a BitmapData (which may be shared by many bitmaps). With pixel snapping the picture's
// origin lands on a whole device pixel, also when it is scaled or turned.
class Bitmap : public DisplayObject {
public:
    explicit Bitmap(BitmapDataPtr data = nullptr, bool pixelSnapping = true, bool smoothing = false);
    ~Bitmap() override;
    const BitmapDataPtr& bitmapData() const { return m_data; }
    void setBitmapData(BitmapDataPtr d);
    bool smoothing() const { return m_smoothing; }
    void setSmoothing(bool v);
    bool pixelSnapping() const { return m_pixelSnapping; }

    // For the renderer: the picture with colour matrices (in order) and then a colour transform
    // applied, kept while the picture and the colours stay the same.
    const QImage& recoloured(const std::vector<FilterPtr>& colorMatrices, const ColorTransform& ct) const;

    // Where the picture's pixels go on the device, given the bitmap's own map to it: through
    // the picture's scale, with the origin snapped to a whole pixel when the bitmap snaps.
    QTransform pictureToDevice(const QTransform& toDevice) const;

    Rect contentBounds() const override;
    bool hitTestContent(const Point& local) const override; // inside the picture's rectangle
    void renderContent(QPainter& painter, const RenderState& state) const override;
    bool rowSensitive(const Matrix& toDevice) const override;
    // Whether the picture, drawn whole through that local → device map at full opacity, covers
    // every pixel of `area` (device pixels) with an opaque one of its own, copied as it stands:
    // nothing drawn under it there shows.
    bool hides(const Matrix& toDevice, const QRect& area) const;

private:
    // How renderContent draws the picture with this device transform.
    enum class Way { Blit, Copy, Direct };
    Way wayOfDrawing(QTransform& t, bool smooth) const;
    mutable QImage m_recoloured;
    mutable qint64 m_recolouredKey = 0;
    mutable std::vector<double> m_recolouredBy;
    // For each row of the picture, its longest run of opaque pixels [first, end), kept while the
    // picture stays the same.
    mutable std::vector<std::pair<int, int>> m_opaqueRuns;
    mutable qint64 m_opaqueKey = 0;
    BitmapDataPtr m_data;
    bool m_pixelSnapping;
    bool m_smoothing;
};
using BitmapPtr = std::shared_ptr<Bitmap>;

} // namespace runtime
