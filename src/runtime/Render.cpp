// Drawing the display tree: DisplayObject::render, DisplayObjectContainer::renderContent and the
// stage's render entry points. Everything that needs an offscreen pass (live filters, colour
// transforms, masks) is drawn into a device-aligned picture, processed, then composited.
#include "runtime/Bitmap.h"
#include "runtime/DisplayObject.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/PictureLimit.h"
#include "runtime/Stage.h"
#include <QPainter>
#include <QPaintDevice>
#include <QRegion>
#include <algorithm>
#include <cmath>

namespace runtime {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The classic runtime's default perspective: a 55° field of view across the stage's width,
// looking at the centre of the stage.
constexpr double kFieldOfViewDegrees = 55.0;

const Stage* stageOf(const DisplayObject& o)
{
    const DisplayObject* top = &o;
    while (top->parent())
        top = top->parent();
    if (auto* s = dynamic_cast<const Stage*>(top))
        return s;
    return Stage::current();
}

Matrix ownMatrix(const DisplayObject& o);

// Maps the object's content space (after its scroll rectangle's shift) into its parent's space.
Matrix drawnToParent(const DisplayObject& o)
{
    Matrix m = ownMatrix(o);
    if (const auto& sr = o.scrollRect())
        m = QTransform::fromTranslate(-sr->x(), -sr->y()) * m;
    return m;
}

// The content space of o's parent → stage space, as drawn (scroll shifts and perspective included).
Matrix parentChain(const DisplayObject& o)
{
    Matrix m;
    for (const DisplayObject* p = o.parent(); p; p = p->parent())
        m = m * drawnToParent(*p);
    return m;
}

// Local → parent: scale, then rotation about the vertical axis in perspective, then rotation in
// the plane, then position. Turned past 90° the object shows its back, mirrored left to right.
// The perspective is the classic runtime's: a 55° field of view across the stage, looking at the
// stage's centre (not the object's origin), so a leaf turning about the middle of the screen looks
// the same above and below its centre line.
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

// While a stage is drawn at a zoom (a window larger or smaller than the stage), live filters are
// zoomed with it so that a glow keeps its look; an object's own scale does not change its filters.
struct DeviceZoom {
    double x = 1, y = 1;
};
DeviceZoom g_zoom;

FilterPtr zoomed(const FilterPtr& f)
{
    if (!f || (g_zoom.x == 1 && g_zoom.y == 1))
        return f;
    return f->scaled(g_zoom.x, g_zoom.y);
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

bool hasArea(const QRectF& r) { return r.width() > 0 || r.height() > 0; }

// Stage space → the target rectangle of a view.
QTransform viewTransform(const Rect& area, const QRectF& target)
{
    return QTransform::fromTranslate(-area.x(), -area.y()) *
           QTransform::fromScale(target.width() / area.width(), target.height() / area.height()) *
           QTransform::fromTranslate(target.x(), target.y());
}

QRectF unite(const QRectF& a, const QRectF& b)
{
    if (!hasArea(a))
        return b;
    if (!hasArea(b))
        return a;
    return a.united(b);
}

// Device-space area the subtree paints, given its content → device matrix. Filters grow it.
QRectF deviceBounds(const DisplayObject& o, const Matrix& contentM, bool effects)
{
    QRectF r;
    const Rect own = o.contentBounds();
    if (hasArea(own))
        r = contentM.mapRect(own);
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&o)) {
        for (const auto& child : c->children()) {
            if (!child || !child->visible())
                continue;
            r = unite(r, deviceBounds(*child, drawnToParent(*child) * contentM, true));
        }
    }
    if (effects) {
        if (const auto& sr = o.scrollRect())
            r = r.intersected(contentM.mapRect(*sr));
        for (const auto& f : liveFilters(o))
            if (hasArea(r))
                r = QRectF(f->filterRect(r.toAlignedRect()));
    }
    return r;
}

// How far the object's filters reach out of an area, at most, on any side.
int filterMargin(const std::vector<FilterPtr>& filters)
{
    QRect r(0, 0, 100, 100);
    for (const auto& f : filters)
        if (f)
            r = f->filterRect(r);
    return std::max({0, -r.left(), -r.top(), r.right() - 99, r.bottom() - 99});
}

QRect visibleDeviceArea(const QPainter& painter)
{
    QRect area(0, 0, painter.device()->width(), painter.device()->height());
    if (painter.hasClipping())
        area = area.intersected(painter.worldTransform().mapRect(painter.clipBoundingRect()).toAlignedRect());
    return area;
}

void drawTree(const DisplayObject& o, QPainter& painter, const Matrix& m, const Matrix& parentM, double alpha,
              bool smoothing, bool effects);

// While a changed region is repainted: the painter it is drawn with and the region, so that
// subtrees that lie wholly outside it are skipped; and the last picture in drawing order that
// hides the whole region (Bitmap::hides), if any: what comes before it, its own ancestors aside,
// would be painted over, so it is not drawn.
struct Cull {
    const QPainter* painter = nullptr;
    QRegion region;
    const DisplayObject* occluder = nullptr;
    bool reachedOccluder = false;
};
Cull g_cull;

bool isAncestorOf(const DisplayObject& o, const DisplayObject& of)
{
    for (const DisplayObject* p = of.parent(); p; p = p->parent())
        if (p == &o)
            return true;
    return false;
}

// The picture that hides the region is still to come.
bool beforeOccluder(const QPainter& painter)
{
    return g_cull.occluder && !g_cull.reachedOccluder && g_cull.painter == &painter;
}

// Nothing of `o` is drawn: it comes before the picture that hides the region.
bool occluded(const DisplayObject& o, const QPainter& painter)
{
    if (!beforeOccluder(painter))
        return false;
    if (&o == g_cull.occluder) {
        g_cull.reachedOccluder = true;
        return false;
    }
    return !isAncestorOf(o, *g_cull.occluder);
}

// Anti-aliased edges and pictures snapped to whole pixels reach a little past their bounds.
constexpr int kEdgeReach = 2;

QRect reachOf(const QRectF& r)
{
    return r.toAlignedRect().adjusted(-kEdgeReach, -kEdgeReach, kEdgeReach, kEdgeReach);
}

bool isFinite(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

} // namespace

// The bookkeeping behind takeChangedRegion: for every object on the stage, the device area its
// subtree covered when it was last accounted for (the same bounds the drawing uses, filters and
// scroll rectangles included).
struct PaintTracking {
    // Clears the change flags of a subtree that is not accounted for (it shows nothing).
    static void settle(DisplayObject& o)
    {
        auto& t = o.m_track;
        if (!t.selfDirty && !t.childDirty && t.gone.empty())
            return;
        const bool below = t.childDirty;
        t.selfDirty = t.childDirty = false;
        t.gone.clear();
        if (o.m_mask)
            settle(*o.m_mask);
        if (auto* c = dynamic_cast<DisplayObjectContainer*>(&o); c && below)
            for (const auto& child : c->children())
                if (child)
                    settle(*child);
    }

    static bool paintsNothing(const DisplayObject& o) { return !o.visible() || !(o.alpha() > 0); }

    static Matrix contentMatrix(const DisplayObject& o, const Matrix& m)
    {
        if (const auto& sr = o.scrollRect())
            return QTransform::fromTranslate(-sr->x(), -sr->y()) * m;
        return m;
    }

    // The object's own clip and filters applied to an area of its content.
    static QRectF finish(const DisplayObject& o, QRectF r)
    {
        if (o.scrollRect())
            r = r.intersected(o.m_track.clip);
        for (const auto& f : liveFilters(o))
            if (hasArea(r))
                r = QRectF(f->filterRect(r.toAlignedRect()));
        return r;
    }

    // The row-sensitive part of the subtree from that of its parts. Whatever is drawn offscreen
    // (filters, colour effects, masks) counts as row-sensitive as a whole.
    static QRectF finishRowSensitive(const DisplayObject& o, const QRectF& parts)
    {
        if (!o.filters().empty() || !o.colorTransform().isIdentity() || (o.m_mask && o.m_mask.get() != &o))
            return o.m_track.painted;
        return o.scrollRect() ? parts.intersected(o.m_track.clip) : parts;
    }

    // Works out and keeps the area of the whole subtree; `m` maps the object's local space to
    // the device, as the drawing's.
    static QRectF account(DisplayObject& o, const Matrix& m)
    {
        auto& t = o.m_track;
        const bool below = t.childDirty;
        t.selfDirty = t.childDirty = false;
        t.gone.clear();
        t.valid = true;
        if (o.m_mask)
            settle(*o.m_mask);
        auto* c = dynamic_cast<DisplayObjectContainer*>(&o);
        if (paintsNothing(o)) {
            t.painted = t.own = t.clip = t.ownRowSensitive = t.rowSensitive = QRectF();
            if (c && below)
                for (const auto& child : c->children())
                    if (child)
                        settle(*child);
            return {};
        }
        const Matrix contentM = contentMatrix(o, m);
        t.clip = o.scrollRect() ? contentM.mapRect(*o.scrollRect()) : QRectF();
        const Rect own = o.contentBounds();
        t.own = hasArea(own) ? contentM.mapRect(own) : QRectF();
        t.ownRowSensitive = hasArea(t.own) && o.rowSensitive(contentM) ? t.own : QRectF();
        QRectF r = t.own, sensitive = t.ownRowSensitive;
        if (c)
            for (const auto& child : c->children())
                if (child) {
                    r = unite(r, account(*child, ownMatrix(*child) * contentM));
                    sensitive = unite(sensitive, child->m_track.rowSensitive);
                }
        t.painted = finish(o, r);
        t.rowSensitive = finishRowSensitive(o, sensitive);
        return t.painted;
    }

    // Gathers the device areas that changed below `o` (old and new areas of each changed subtree,
    // areas of children taken away), grown by the filters and cut by the clips on the way up.
    static void collect(DisplayObject& o, const Matrix& m, std::vector<QRectF>& out)
    {
        auto& t = o.m_track;
        if (t.selfDirty || !t.valid) {
            if (t.valid)
                out.push_back(t.painted);
            out.push_back(account(o, m));
            return;
        }
        if (paintsNothing(o)) { // showed nothing and still shows nothing
            settle(o);
            return;
        }
        std::vector<QRectF> inner = std::move(t.gone);
        t.gone.clear();
        if (auto* c = dynamic_cast<DisplayObjectContainer*>(&o); c && t.childDirty) {
            t.childDirty = false;
            const Matrix contentM = contentMatrix(o, m);
            for (const auto& child : c->children()) {
                if (!child)
                    continue;
                const auto& ct = child->m_track;
                if (ct.selfDirty || ct.childDirty || !ct.valid || !ct.gone.empty())
                    collect(*child, ownMatrix(*child) * contentM, inner);
            }
            QRectF r = t.own, sensitive = t.ownRowSensitive;
            for (const auto& child : c->children())
                if (child && child->m_track.valid) {
                    r = unite(r, child->m_track.painted);
                    sensitive = unite(sensitive, child->m_track.rowSensitive);
                }
            t.painted = finish(o, r);
            t.rowSensitive = finishRowSensitive(o, sensitive);
        }
        t.childDirty = false;
        for (QRectF r : inner)
            if (hasArea(r))
                out.push_back(finish(o, r));
    }

    static bool culled(const DisplayObject& o, const QPainter& painter)
    {
        if (g_cull.painter != &painter)
            return false;
        const auto& t = o.m_track;
        if (!t.valid)
            return false;
        if (!hasArea(t.painted))
            return true;
        return isFinite(t.painted) && !g_cull.region.intersects(reachOf(t.painted));
    }

    static const QRectF& rowSensitiveArea(const DisplayObject& o) { return o.m_track.rowSensitive; }

    // The last picture in drawing order below `o` that hides all of `area` (device pixels), as
    // drawTree draws `o` with `m` and `alpha`. Only pictures drawn straight into the device count:
    // none under a filter, colour effect, mask or scroll rectangle, nor at less than full opacity.
    static const DisplayObject* occluderOf(const DisplayObject& o, const Matrix& m, double alpha, const QRect& area)
    {
        const auto& t = o.m_track;
        if (!o.visible() || alpha < 1 || !t.valid || !isFinite(t.painted) || !t.painted.contains(QRectF(area)))
            return nullptr;
        if (!o.filters().empty() || !o.colorTransform().isIdentity() || o.m_mask || o.scrollRect() ||
            !o.m_maskOwners.empty())
            return nullptr;
        const DisplayObject* found = nullptr;
        if (auto* b = dynamic_cast<const Bitmap*>(&o); b && b->hides(m, area))
            found = &o;
        if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&o))
            for (const auto& child : c->children())
                if (child)
                    if (const DisplayObject* below = occluderOf(*child, ownMatrix(*child) * m, alpha * child->alpha(), area))
                        found = below;
        return found;
    }

    static bool pending(const DisplayObject& o)
    {
        return o.m_track.selfDirty || o.m_track.childDirty || !o.m_track.gone.empty();
    }
};

namespace {

// Draws the mask's subtree where the tree places it, into a picture of `area` (device space).
QImage maskImage(const DisplayObject& target, const DisplayObject& mask, const Matrix& targetParentM, const QRect& area,
                 bool smoothing)
{
    QImage img(area.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    bool invertible = true;
    const Matrix stageToDevice = parentChain(target).inverted(&invertible) * targetParentM;
    if (!invertible)
        return img;
    const Matrix maskParentM = parentChain(mask) * stageToDevice * QTransform::fromTranslate(-area.left(), -area.top());
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A mask is drawn whether or not it is visible itself.
    drawTree(mask, p, ownMatrix(mask) * maskParentM, maskParentM, 1.0, smoothing, true);
    return img;
}

// Finds the one picture a subtree shows, if it shows exactly one and nothing else, with no effects
// of its own on the way down (the top object's are the caller's business).
bool loneBitmap(const DisplayObject& o, const Matrix& contentM, double alpha, bool top, const Bitmap*& found,
                Matrix& foundM, double& foundAlpha)
{
    if (!top && (!o.filters().empty() || !o.colorTransform().isIdentity() || o.mask() || o.scrollRect()))
        return false;
    if (hasArea(o.contentBounds())) {
        auto* b = dynamic_cast<const Bitmap*>(&o);
        if (!b || found)
            return false;
        found = b;
        foundM = contentM;
        foundAlpha = alpha;
    }
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&o))
        for (const auto& child : c->children()) {
            if (!child || !child->visible() || !(child->alpha() > 0))
                continue;
            if (!loneBitmap(*child, drawnToParent(*child) * contentM, alpha * child->alpha(), false, found, foundM,
                            foundAlpha))
                return false;
        }
    return true;
}

void drawTree(const DisplayObject& o, QPainter& painter, const Matrix& m, const Matrix& parentM, double alpha,
              bool smoothing, bool effects)
{
    if (!(alpha > 0) || PaintTracking::culled(o, painter) || occluded(o, painter))
        return;
    Matrix contentM = m;
    std::optional<Rect> clip;
    if (effects && o.scrollRect()) {
        clip = *o.scrollRect();
        contentM = QTransform::fromTranslate(-clip->x(), -clip->y()) * m;
    }
    const bool offscreen =
        effects && (!o.filters().empty() || !o.colorTransform().isIdentity() || (o.mask() && o.mask().get() != &o));

    if (!offscreen) {
        painter.save();
        painter.setWorldTransform(contentM);
        painter.setOpacity(alpha);
        if (clip)
            painter.setClipRect(*clip, Qt::IntersectClip);
        RenderState state;
        state.matrix = contentM;
        state.alpha = alpha;
        state.smoothing = smoothing;
        // On the way to the picture that hides the region, a container's own drawing (under
        // its children) would be painted over: only the children are drawn.
        if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&o); c && beforeOccluder(painter))
            c->DisplayObjectContainer::renderContent(painter, state);
        else
            o.renderContent(painter, state);
        painter.restore();
        return;
    }

    const std::vector<FilterPtr> filters = liveFilters(o);

    // Colour-only effects on a subtree that shows one picture: recolour the picture itself (kept
    // while the colours stay), then draw it as usual. No offscreen pass.
    const bool colourOnly = !clip && !(o.mask() && o.mask().get() != &o) &&
                            std::all_of(filters.begin(), filters.end(), [](const FilterPtr& f) {
                                return dynamic_cast<const ColorMatrixFilter*>(f.get()) != nullptr;
                            });
    if (colourOnly) {
        const Bitmap* lone = nullptr;
        Matrix loneM;
        double loneAlpha = alpha;
        if (loneBitmap(o, contentM, alpha, true, lone, loneM, loneAlpha) && lone) {
            const QImage& img = lone->recoloured(filters, o.colorTransform());
            if (img.isNull())
                return;
            painter.save();
            painter.setWorldTransform(lone->pictureToDevice(loneM));
            painter.setOpacity(loneAlpha);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, lone->smoothing() && smoothing);
            painter.drawImage(QPointF(0, 0), img);
            painter.restore();
            return;
        }
    }

    // Offscreen: only the part that can show (plus what filters could pull into view).
    const int margin = filterMargin(filters);
    const QRect wanted = visibleDeviceArea(painter).adjusted(-margin, -margin, margin, margin);
    QRectF content;
    {
        const Rect own = o.contentBounds();
        if (hasArea(own))
            content = contentM.mapRect(own);
        if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&o))
            for (const auto& child : c->children())
                if (child && child->visible())
                    content = unite(content, deviceBounds(*child, drawnToParent(*child) * contentM, true));
        if (clip)
            content = content.intersected(contentM.mapRect(*clip));
    }
    const QRect src = content.toAlignedRect().intersected(wanted);
    if (src.isEmpty() || !PictureLimit::allows(src.size(), "offscreen layer"))
        return;

    QImage layer(src.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter lp(&layer);
        lp.setRenderHints(painter.renderHints());
        RenderState state;
        state.matrix = contentM * QTransform::fromTranslate(-src.left(), -src.top());
        state.alpha = 1.0;
        state.smoothing = smoothing;
        lp.setWorldTransform(state.matrix);
        if (clip)
            lp.setClipRect(*clip);
        o.renderContent(lp, state);
    }
    QPoint origin = src.topLeft();
    for (const auto& f : filters) {
        const QRect fr = f->filterRect(layer.rect());
        if (!PictureLimit::allows(fr.size(), "filter"))
            return;
        QImage out(fr.size(), QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
        f->apply(layer, layer.rect(), out, -fr.topLeft());
        layer = std::move(out);
        origin += fr.topLeft();
    }
    o.colorTransform().applyTo(layer, layer.rect());
    if (o.mask() && o.mask().get() != &o) {
        const QImage mask = maskImage(o, *o.mask(), parentM, QRect(origin, layer.size()), smoothing);
        QPainter lp(&layer);
        lp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        lp.drawImage(0, 0, mask);
    }
    painter.save();
    painter.resetTransform();
    painter.setOpacity(alpha);
    painter.drawImage(origin, layer);
    painter.restore();
}

} // namespace

void DisplayObject::render(QPainter& painter, const RenderState& state) const
{
    if (!visible())
        return;
    drawTree(*this, painter, ownMatrix(*this) * state.matrix, state.matrix, state.alpha * alpha(), state.smoothing, true);
}

void DisplayObject::renderAsSource(QPainter& painter, const RenderState& state, double filterZoom) const
{
    if (filterZoom == 1) {
        drawTree(*this, painter, state.matrix, state.matrix, state.alpha, state.smoothing, false);
        return;
    }
    const DeviceZoom outer = g_zoom;
    g_zoom = {filterZoom, filterZoom};
    drawTree(*this, painter, state.matrix, state.matrix, state.alpha, state.smoothing, false);
    g_zoom = outer;
}

void DisplayObjectContainer::renderContent(QPainter& painter, const RenderState& state) const
{
    for (const auto& child : m_children)
        if (child)
            child->render(painter, state);
}

void Stage::render(QPainter& painter, const Rect& area, const QRectF& target) const
{
    if (area.width() <= 0 || area.height() <= 0 || target.isEmpty())
        return;
    painter.save();
    const QTransform base = painter.worldTransform();
    const QTransform toTarget = viewTransform(area, target) * base;
    painter.setClipRect(target, Qt::IntersectClip);
    // A picture that hides the whole region paints over the stage's colour too.
    if (!g_cull.occluder || g_cull.painter != &painter)
        painter.fillRect(target, QColor::fromRgb(m_color | 0xFF000000u));
    // The stage's own transform, alpha and effects count like any other object's.
    const DeviceZoom outer = g_zoom;
    g_zoom = {std::abs(target.width() / area.width()), std::abs(target.height() / area.height())};
    if (visible())
        drawTree(*this, painter, ownMatrix(*this) * toTarget, toTarget, alpha(), true, true);
    g_zoom = outer;
    painter.restore();
}

namespace {

// The changed areas as a region. An area whose rows hold row-sensitive drawing (`sensitive`)
// becomes a band across the whole target, so that those rows start where a full repaint starts
// them; close bands are merged.
QRegion changedRegionOf(const std::vector<QRectF>& areas, const QRectF& sensitive, const QRect& full)
{
    constexpr int kJoinGap = 8;
    std::vector<std::pair<int, int>> rows; // [top, bottom) of the bands
    QRegion region;
    const bool anySensitive = hasArea(sensitive) && isFinite(sensitive);
    const QRect sens = anySensitive ? reachOf(sensitive) : QRect();
    for (const QRectF& a : areas) {
        if (!hasArea(a))
            continue;
        if (!isFinite(a))
            return QRegion(full);
        const QRect r = reachOf(a).intersected(full);
        if (r.isEmpty())
            continue;
        if (anySensitive && r.top() <= sens.bottom() && sens.top() <= r.bottom())
            rows.emplace_back(r.top(), r.bottom() + 1);
        else
            region += r;
    }
    if (rows.empty())
        return region;
    std::sort(rows.begin(), rows.end());
    int top = rows.front().first, bottom = rows.front().second;
    auto flush = [&] { region += QRect(full.left(), top, full.width(), bottom - top); };
    for (const auto& [t, b] : rows) {
        if (t <= bottom + kJoinGap) {
            bottom = std::max(bottom, b);
            continue;
        }
        flush();
        top = t, bottom = b;
    }
    flush();
    return region;
}

} // namespace

QRegion Stage::takeChangedRegion(const Rect& area, const QRectF& target)
{
    if (area.width() <= 0 || area.height() <= 0 || target.isEmpty())
        return {};
    const DeviceZoom outer = g_zoom;
    g_zoom = {std::abs(target.width() / area.width()), std::abs(target.height() / area.height())};
    const Matrix m = ownMatrix(*this) * viewTransform(area, target);
    const QRect full = target.toAlignedRect();
    QRegion changed;
    if (!m_viewTracked || m_trackedArea != area || m_trackedTarget != target) {
        PaintTracking::account(*this, m);
        m_viewTracked = true;
        m_trackedArea = area;
        m_trackedTarget = target;
        changed = QRegion(full);
    } else if (PaintTracking::pending(*this)) {
        std::vector<QRectF> areas;
        PaintTracking::collect(*this, m, areas);
        changed = changedRegionOf(areas, PaintTracking::rowSensitiveArea(*this), full);
    }
    g_zoom = outer;
    return changed;
}

void Stage::render(QPainter& painter, const Rect& area, const QRectF& target, const QRegion& region) const
{
    if (region.isEmpty())
        return;
    painter.save();
    painter.setClipRegion(region, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    // The kept areas hold only when nothing changed since they were worked out, for this view.
    const bool current = m_viewTracked && m_trackedArea == area && m_trackedTarget == target &&
                         painter.worldTransform().isIdentity() && !PaintTracking::pending(*this);
    const Cull outer = g_cull;
    if (current) {
        g_cull = {&painter, region};
        if (visible() && area.width() > 0 && area.height() > 0 && !target.isEmpty()) {
            const DeviceZoom zoom = g_zoom;
            g_zoom = {std::abs(target.width() / area.width()), std::abs(target.height() / area.height())};
            g_cull.occluder = PaintTracking::occluderOf(*this, ownMatrix(*this) * viewTransform(area, target), alpha(),
                                                        region.boundingRect());
            g_zoom = zoom;
        }
    }
    render(painter, area, target);
    // Never passed on the way (a drawing that does not go the usual way): drawn again in full.
    if (g_cull.occluder && !g_cull.reachedOccluder) {
        g_cull.occluder = nullptr;
        render(painter, area, target);
    }
    g_cull = outer;
    painter.restore();
}

QImage Stage::renderToImage() const
{
    const Rect area = m_visibleRect.isEmpty() ? Rect(0, 0, m_stageWidth, m_stageHeight) : m_visibleRect;
    return renderToImage(area, QSize(static_cast<int>(std::ceil(area.width())), static_cast<int>(std::ceil(area.height()))));
}

QImage Stage::renderToImage(const Rect& area, QSize size) const
{
    if (!PictureLimit::allows(size, "stage picture"))
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied); // render() fills it with the stage colour
    QPainter painter(&image);
    render(painter, area, QRectF(0, 0, size.width(), size.height()));
    return image;
}

} // namespace runtime
