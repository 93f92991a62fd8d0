#pragma once
// Inside the runtime only: what the drawing (Render.cpp) and the tracking of what changed
// (PaintTracking.cpp) must agree on, so that an area tracked is the area drawn: how an object maps
// into its parent as drawn, the live filters at the window's zoom, and how far a drawing reaches.
#include "runtime/DisplayObject.h"
#include "runtime/Filters.h"
#include "runtime/Geometry.h"
#include <QRect>
#include <QRectF>
#include <QTransform>
#include <cmath>
#include <vector>

namespace runtime::render {

// Local → parent: scale, rotation about the vertical axis in perspective, rotation in the plane,
// position.
Matrix ownMatrix(const DisplayObject& o);
// The object's content space (after its scroll rectangle's shift) → its parent's space.
Matrix drawnToParent(const DisplayObject& o);
// The content space of o's parent → stage space, as drawn (scroll shifts and perspective included).
Matrix parentChain(const DisplayObject& o);

// While a stage is drawn at a zoom (a window larger or smaller than the stage), live filters are
// zoomed with it so that a glow keeps its look; an object's own scale does not change its filters.
struct DeviceZoom {
    double x = 1, y = 1;
};
// The zoom of a view: `area` of stage space drawn into `target`.
DeviceZoom zoomOf(const Rect& area, const QRectF& target);
// Sets the zoom while it lives and puts the one before back when it goes.
class ZoomScope {
public:
    explicit ZoomScope(DeviceZoom zoom);
    ~ZoomScope();
    ZoomScope(const ZoomScope&) = delete;
    ZoomScope& operator=(const ZoomScope&) = delete;

private:
    DeviceZoom m_outer;
};

// The object's filters as they are drawn now (at the zoom in force).
std::vector<FilterPtr> liveFilters(const DisplayObject& o);

// Stage space → the target rectangle of a view.
QTransform viewTransform(const Rect& area, const QRectF& target);

inline bool hasArea(const QRectF& r) { return r.width() > 0 || r.height() > 0; }

// The union, where a rectangle without area counts as nothing.
inline QRectF unite(const QRectF& a, const QRectF& b)
{
    if (!hasArea(a))
        return b;
    if (!hasArea(b))
        return a;
    return a.united(b);
}

inline bool isFinite(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

// The device pixels a drawing of this area may touch: anti-aliased edges and pictures snapped to
// whole pixels reach a little past their bounds.
inline QRect reachOf(const QRectF& r)
{
    constexpr int kEdgeReach = 2;
    return r.toAlignedRect().adjusted(-kEdgeReach, -kEdgeReach, kEdgeReach, kEdgeReach);
}

} // namespace runtime::render
