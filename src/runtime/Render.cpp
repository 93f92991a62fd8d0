// Drawing the display tree: DisplayObject::render, DisplayObjectContainer::renderContent and the
// stage's render entry points. Everything that needs an offscreen pass (live filters, colour
// transforms, masks) is drawn into a device-aligned picture, processed, then composited. What
// changed since the last paint is PaintTracking's; a repaint of a changed region asks it what it
// may leave out.
#include "runtime/Bitmap.h"
#include "runtime/DisplayObject.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/PaintTracking.h"
#include "runtime/PictureLimit.h"
#include "runtime/RenderGeometry.h"
#include "runtime/Stage.h"
#include <QPainter>
#include <QPaintDevice>
#include <QRegion>
#include <algorithm>
#include <cmath>

namespace runtime {

namespace {

using render::drawnToParent;
using render::hasArea;
using render::liveFilters;
using render::ownMatrix;
using render::parentChain;
using render::unite;
using render::viewTransform;
using render::ZoomScope;
using render::zoomOf;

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

// Nothing of `o` is drawn: the changed region being repainted lies wholly outside it.
bool culled(const DisplayObject& o, const QPainter& painter)
{
    return g_cull.painter == &painter && PaintTracking::liesOutside(o, g_cull.region);
}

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
    if (!(alpha > 0) || culled(o, painter) || occluded(o, painter))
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
    const ZoomScope zoom({filterZoom, filterZoom});
    drawTree(*this, painter, state.matrix, state.matrix, state.alpha, state.smoothing, false);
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
    {
        const ZoomScope zoom(zoomOf(area, target));
        if (visible())
            drawTree(*this, painter, ownMatrix(*this) * toTarget, toTarget, alpha(), true, true);
    }
    painter.restore();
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
            const ZoomScope zoom(zoomOf(area, target));
            g_cull.occluder = PaintTracking::occluderOf(*this, ownMatrix(*this) * viewTransform(area, target), alpha(),
                                                        region.boundingRect());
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
