#include "runtime/RenderGeometry.h"
#include "runtime/Stage.h"
#include <cmath>

namespace runtime::render {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The classic runtime's default perspective: a 55° field of view across the stage's width,
// looking at the centre of the stage.
constexpr double kFieldOfViewDegrees = 55.0;

DeviceZoom g_zoom;

const Stage* stageOf(const DisplayObject& o)
{
    const DisplayObject* top = &o;
    while (top->parent())
        top = top->parent();
    if (auto* s = dynamic_cast<const Stage*>(top))
        return s;
    return Stage::current();
}

FilterPtr zoomed(const FilterPtr& f)
{
    if (!f || (g_zoom.x == 1 && g_zoom.y == 1))
        return f;
    return f->scaled(g_zoom.x, g_zoom.y);
}

} // namespace

Matrix drawnToParent(const DisplayObject& o)
{
    Matrix m = ownMatrix(o);
    if (const auto& sr = o.scrollRect())
        m = QTransform::fromTranslate(-sr->x(), -sr->y()) * m;
    return m;
}

Matrix parentChain(const DisplayObject& o)
{
    Matrix m;
    for (const DisplayObject* p = o.parent(); p; p = p->parent())
        m = m * drawnToParent(*p);
    return m;
}

// Turned past 90° the object shows its back, mirrored left to right. The perspective is the
// classic runtime's: a 55° field of view across the stage, looking at the stage's centre (not the
// object's origin), so a leaf turning about the middle of the screen looks the same above and
// below its centre line.
Matrix ownMatrix(const DisplayObject& o)
{
    const double ry = std::fmod(o.rotationY(), 360.0);
    if (ry == 0 || !std::isfinite(ry))
        return o.localMatrix();
    const double rad = ry * kPi / 180.0;
    const double c = std::cos(rad), s = std::sin(rad);
    const double rho = o.rotation() * kPi / 180.0;
    const double cr = std::cos(rho), sr = std::sin(rho);
    const double sx = o.scaleX(), sy = o.scaleY();

    QPointF centre(0, 0);
    double width = 800;
    if (const Stage* st = stageOf(o)) {
        centre = st->visibleRect().center();
        width = st->visibleRect().width() > 0 ? st->visibleRect().width() : st->stageWidth();
    }
    bool invertible = true;
    const Matrix toParent = parentChain(o).inverted(&invertible);
    if (invertible)
        centre = toParent.map(centre);
    const double focal = (width / 2.0) / std::tan(kFieldOfViewDegrees / 2.0 * kPi / 180.0);
    const double k = s / focal;
    // A local point (u, v) scales to (sx·u, sy·v); the turn puts its x at sx·u·cos θ and its depth
    // at z = −sx·u·sin θ (the right side comes towards the viewer for positive angles); the plane
    // rotation and position follow; then it is projected towards the centre c:
    // p' = c + (p − c)·f / (f + z). As one plane-to-plane map (a homography), with w = 1 − k·sx·u:
    //   x'·w = x + cos ρ·cos θ·sx·u − sin ρ·sy·v − cx·k·sx·u
    //   y'·w = y + sin ρ·cos θ·sx·u + cos ρ·sy·v − cy·k·sx·u
    const double cx = centre.x(), cy = centre.y();
    return QTransform(cr * c * sx - cx * k * sx, sr * c * sx - cy * k * sx, -k * sx, //
                      -sr * sy, cr * sy, 0.0,                                      //
                      o.x(), o.y(), 1.0);
}

DeviceZoom zoomOf(const Rect& area, const QRectF& target)
{
    return {std::abs(target.width() / area.width()), std::abs(target.height() / area.height())};
}

ZoomScope::ZoomScope(DeviceZoom zoom) : m_outer(g_zoom)
{
    g_zoom = zoom;
}

ZoomScope::~ZoomScope()
{
    g_zoom = m_outer;
}

std::vector<FilterPtr> liveFilters(const DisplayObject& o)
{
    std::vector<FilterPtr> out;
    out.reserve(o.filters().size());
    for (const auto& f : o.filters())
        if (f)
            out.push_back(zoomed(f));
    return out;
}

QTransform viewTransform(const Rect& area, const QRectF& target)
{
    return QTransform::fromTranslate(-area.x(), -area.y()) *
           QTransform::fromScale(target.width() / area.width(), target.height() / area.height()) *
           QTransform::fromTranslate(target.x(), target.y());
}

} // namespace runtime::render
