#pragma once
// Inside the runtime only: what changed since the window was last painted. The tree flags changes
// as they happen (DisplayObject::markChanged, children added and taken away); this keeps, for every
// object on the stage, the device area its subtree covered when it was last accounted for, and
// turns the flags into the changed region (Stage::takeChangedRegion). The drawing (Render.cpp)
// asks it what it may leave out of a repaint.
#include "runtime/DisplayObject.h"
#include "runtime/Geometry.h"
#include <QRect>
#include <QRectF>
#include <QRegion>
#include <vector>

namespace runtime {

struct PaintTracking {
    // Works out and keeps the area of the whole subtree; `m` maps the object's local space to
    // the device, as the drawing's. Returns that area.
    static QRectF account(DisplayObject& o, const Matrix& m);
    // Gathers the device areas that changed below `o` (old and new areas of each changed subtree,
    // areas of children taken away), grown by the filters and cut by the clips on the way up.
    static void collect(DisplayObject& o, const Matrix& m, std::vector<QRectF>& out);
    // Something below `o` changed since it was last accounted for.
    static bool pending(const DisplayObject& o);
    // The row-sensitive part of the area the whole subtree covers (see DisplayObject::rowSensitive).
    static const QRectF& rowSensitiveArea(const DisplayObject& o);

    // The subtree's kept area shows nothing of `region` (device pixels): a repaint of the region
    // can leave it out.
    static bool liesOutside(const DisplayObject& o, const QRegion& region);
    // The last picture in drawing order below `o` that hides all of `area` (device pixels), as
    // the drawing draws `o` with `m` and `alpha`. Only pictures drawn straight into the device
    // count: none under a filter, colour effect, mask or scroll rectangle, nor at less than full
    // opacity.
    static const DisplayObject* occluderOf(const DisplayObject& o, const Matrix& m, double alpha, const QRect& area);

private:
    // Clears the change flags of a subtree that is not accounted for (it shows nothing).
    static void settle(DisplayObject& o);
    static bool paintsNothing(const DisplayObject& o);
    static Matrix contentMatrix(const DisplayObject& o, const Matrix& m);
    // The object's own clip and filters applied to an area of its content.
    static QRectF finish(const DisplayObject& o, QRectF r);
    // The row-sensitive part of the subtree from that of its parts.
    static QRectF finishRowSensitive(const DisplayObject& o, const QRectF& parts);
};

} // namespace runtime
