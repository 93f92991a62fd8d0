// The changed-region bookkeeping: which device areas of the tracked view may differ from the last
// time the window asked, worked out from the change flags the tree sets and the areas kept from
// the last accounting. The drawing itself is in Render.cpp; both map objects the same way
// (RenderGeometry.h), so an area tracked is the area drawn.
#include "runtime/PaintTracking.h"
#include "runtime/Bitmap.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/RenderGeometry.h"
#include "runtime/Stage.h"
#include <algorithm>
#include <utility>

namespace runtime {

using render::hasArea;
using render::isFinite;
using render::liveFilters;
using render::ownMatrix;
using render::reachOf;
using render::unite;

// For every object on the stage, the device area its subtree covered when it was last accounted
// for (the same bounds the drawing uses, filters and scroll rectangles included).

void PaintTracking::settle(DisplayObject& o)
{
    auto& t = o.m_track;
    if (!t.selfDirty && !t.childDirty && t.gone.empty())
        return;
    // Read before the flags are cleared, since it decides below whether the children need a visit.
    const bool below = t.childDirty;
    // Cleared before the mask is visited: an object can be its own mask, and the nested call then
    // returns at the test above instead of recursing without end.
    t.selfDirty = t.childDirty = false;
    t.gone.clear();
    if (o.m_mask)
        settle(*o.m_mask);
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(&o); c && below)
        for (const auto& child : c->children())
            if (child)
                settle(*child);
}

// Written as a negated comparison so that a NaN alpha counts as painting nothing, like zero or a
// negative one.
bool PaintTracking::paintsNothing(const DisplayObject& o) { return !o.visible() || !(o.alpha() > 0); }

Matrix PaintTracking::contentMatrix(const DisplayObject& o, const Matrix& m)
{
    // The shift applies before `m`, so the scroll rectangle's top left corner lands on the
    // object's origin: with a rectangle at (10, 20), content point (10, 20) goes where `m` puts
    // (0, 0).
    if (const auto& sr = o.scrollRect())
        return QTransform::fromTranslate(-sr->x(), -sr->y()) * m;
    return m;
}

QRectF PaintTracking::finish(const DisplayObject& o, QRectF r)
{
    // The clip comes before the filters, so a filter can still spread past the scroll rectangle.
    // It is the kept device clip, which account() must have stored already.
    if (o.scrollRect())
        r = r.intersected(o.m_track.clip);
    for (const auto& f : liveFilters(o))
        if (hasArea(r))
            r = QRectF(f->filterRect(r.toAlignedRect()));
    return r;
}

// Whatever is drawn offscreen (filters, colour effects, masks) counts as row-sensitive as a whole.
QRectF PaintTracking::finishRowSensitive(const DisplayObject& o, const QRectF& parts)
{
    if (!o.filters().empty() || !o.colorTransform().isIdentity() || (o.m_mask && o.m_mask.get() != &o))
        return o.m_track.painted;
    return o.scrollRect() ? parts.intersected(o.m_track.clip) : parts;
}

QRectF PaintTracking::account(DisplayObject& o, const Matrix& m)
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
        // The areas become empty but stay valid, so when the object shows again collect() has an
        // empty old area and only the new one matters.
        t.painted = t.own = t.clip = t.ownRowSensitive = t.rowSensitive = QRectF();
        if (c && below)
            for (const auto& child : c->children())
                if (child)
                    settle(*child);
        return {};
    }
    const Matrix contentM = contentMatrix(o, m);
    // Mapped with the content matrix, which already holds the scroll shift: under an identity `m`,
    // a 100 × 50 rectangle at (10, 20) gives a clip of 100 × 50 at (0, 0).
    t.clip = o.scrollRect() ? contentM.mapRect(*o.scrollRect()) : QRectF();
    const Rect own = o.contentBounds();
    t.own = hasArea(own) ? contentM.mapRect(own) : QRectF();
    t.ownRowSensitive = hasArea(t.own) && o.rowSensitive(contentM) ? t.own : QRectF();
    QRectF r = t.own, sensitive = t.ownRowSensitive;
    if (c)
        for (const auto& child : c->children())
            if (child) {
                // Runs before the next line, which reads the row-sensitive area this call stores
                // in the child.
                r = unite(r, account(*child, ownMatrix(*child) * contentM));
                sensitive = unite(sensitive, child->m_track.rowSensitive);
            }
    // Stored first because finishRowSensitive() may return t.painted itself.
    t.painted = finish(o, r);
    t.rowSensitive = finishRowSensitive(o, sensitive);
    return t.painted;
}

void PaintTracking::collect(DisplayObject& o, const Matrix& m, std::vector<QRectF>& out)
{
    auto& t = o.m_track;
    // A changed object gives two areas, the one it leaves and the one it now covers: moved from x
    // 0–10 to x 50–60, both strips need painting. The old one is copied out before account()
    // overwrites it; an object not yet accounted for has none.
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
    // Areas of children taken away join the changes found below, so they pass through this
    // object's clip and filters too.
    std::vector<QRectF> inner = std::move(t.gone);
    // A moved-from vector need not be empty, and pending() would take leftovers for a change.
    t.gone.clear();
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(&o); c && t.childDirty) {
        t.childDirty = false;
        const Matrix contentM = contentMatrix(o, m);
        for (const auto& child : c->children()) {
            if (!child)
                continue;
            const auto& ct = child->m_track;
            // Children without any flag are skipped, which keeps the walk to the changed branches.
            if (ct.selfDirty || ct.childDirty || !ct.valid || !ct.gone.empty())
                collect(*child, ownMatrix(*child) * contentM, inner);
        }
        // The object itself is unchanged here, so its own kept areas still hold. The union is
        // rebuilt from the kept areas of all valid children, changed or not, so that it can shrink
        // as well as grow.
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
    // Each area is finished separately rather than as one union, so two small changes far apart do
    // not become one large repaint.
    for (QRectF r : inner)
        if (hasArea(r))
            out.push_back(finish(o, r));
}

bool PaintTracking::pending(const DisplayObject& o)
{
    return o.m_track.selfDirty || o.m_track.childDirty || !o.m_track.gone.empty();
}

const QRectF& PaintTracking::rowSensitiveArea(const DisplayObject& o) { return o.m_track.rowSensitive; }

bool PaintTracking::liesOutside(const DisplayObject& o, const QRegion& region)
{
    const auto& t = o.m_track;
    // Without a kept area nothing can be ruled out, so the answer is that it must be drawn; a
    // non-finite area gets the same answer below.
    if (!t.valid)
        return false;
    if (!hasArea(t.painted))
        return true;
    return isFinite(t.painted) && !region.intersects(reachOf(t.painted));
}

const DisplayObject* PaintTracking::occluderOf(const DisplayObject& o, const Matrix& m, double alpha, const QRect& area)
{
    const auto& t = o.m_track;
    // Prunes whole branches: if the subtree's kept area does not contain `area`, no single picture
    // in it can cover it, and at reduced opacity whatever lies behind shows through.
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
        // A non-finite area cannot be turned into pixels, so everything is repainted.
        if (!isFinite(a))
            return QRegion(full);
        const QRect r = reachOf(a).intersected(full);
        if (r.isEmpty())
            continue;
        // Only rows are compared, not columns: a change beside row-sensitive drawing still widens
        // to a band if they share a row. QRect's bottom is inclusive, hence the `<=` here and the
        // + 1 for the half-open band.
        if (anySensitive && r.top() <= sens.bottom() && sens.top() <= r.bottom())
            rows.emplace_back(r.top(), r.bottom() + 1);
        else
            region += r;
    }
    if (rows.empty())
        return region;
    // Sorted by top, so one pass comparing each band with the open one is enough to merge them.
    std::sort(rows.begin(), rows.end());
    int top = rows.front().first, bottom = rows.front().second;
    auto flush = [&] { region += QRect(full.left(), top, full.width(), bottom - top); };
    for (const auto& [t, b] : rows) {
        // With a gap of 8, [0, 10) and [18, 30) join into [0, 30), while [19, 30) would start a
        // new band.
        if (t <= bottom + kJoinGap) {
            bottom = std::max(bottom, b);
            continue;
        }
        flush();
        top = t, bottom = b;
    }
    // The loop adds a band only when the next one starts, so the last is still open here.
    flush();
    return region;
}

} // namespace

// Asking uses the changes up: the flags are cleared on the way, so a second call with nothing new
// returns an empty region. The caller has to repaint what it is given.
QRegion Stage::takeChangedRegion(const Rect& area, const QRectF& target)
{
    // Returns before any flag is touched, so changes made while the view is empty stay pending.
    if (area.width() <= 0 || area.height() <= 0 || target.isEmpty())
        return {};
    const render::ZoomScope zoom(render::zoomOf(area, target));
    const Matrix m = ownMatrix(*this) * render::viewTransform(area, target);
    const QRect full = target.toAlignedRect();
    // Kept areas are in device pixels of one particular view. On the first call, or when the view
    // differs, they are all worked out again and the whole target is returned.
    if (!m_viewTracked || m_trackedArea != area || m_trackedTarget != target) {
        PaintTracking::account(*this, m);
        m_viewTracked = true;
        m_trackedArea = area;
        m_trackedTarget = target;
        return QRegion(full);
    }
    if (!PaintTracking::pending(*this))
        return {};
    std::vector<QRectF> areas;
    PaintTracking::collect(*this, m, areas);
    // Read after collect(), which brings the stage's row-sensitive area up to date.
    return changedRegionOf(areas, PaintTracking::rowSensitiveArea(*this), full);
}

} // namespace runtime
