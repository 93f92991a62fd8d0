/*
 * Implements the nodes of the display tree: placing them, measuring and hit testing their
 * subtrees, flagging changes and passing events along the tree. Geometry rests on one map,
 * contentToParent, which is chained upwards to reach global space and downwards to walk a subtree
 * for bounds and hits. Setters that alter a look end in markChanged, which flags the object, the
 * way up to its root and whatever it masks. A registry shared by all objects serves "enterFrame"
 * apart from the tree, keyed by a growing serial, so it is walked in order of registration.
 */
#include "runtime/DisplayObject.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/Stage.h"
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <map>

namespace runtime {

namespace {

// Registration order of the objects that listen for "enterFrame"; the serial tells a live
// registration from a stale pointer.
std::map<std::uint64_t, DisplayObject*>& enterFrameRegistry()
{
    static std::map<std::uint64_t, DisplayObject*> registry;
    return registry;
}
// Incremented before use, so the first serial given out is 1 and 0 can mean "not registered" in
// m_enterFrameSerial.
std::uint64_t g_enterFrameSerial = 0;

bool isNullRect(const Rect& r)
{
    return r.width() == 0 && r.height() == 0;
}

// Unlike QRectF::united this keeps zero-height lines and zero-width columns.
Rect unite(const Rect& a, const Rect& b)
{
    // An empty rectangle is left out whatever its position; otherwise a childless container's
    // default rectangle at 0,0 would stretch the union to the origin.
    if (isNullRect(b))
        return a;
    if (isNullRect(a))
        return b;
    const Rect na = a.normalized(), nb = b.normalized();
    const double l = std::min(na.left(), nb.left()), t = std::min(na.top(), nb.top());
    const double r = std::max(na.right(), nb.right()), bo = std::max(na.bottom(), nb.bottom());
    return Rect(l, t, r - l, bo - t);
}

Rect mapRect(const Matrix& m, const Rect& r)
{
    if (m.isAffine())
        return m.mapRect(r);
    // In perspective each corner is projected on its own.
    const QPointF pts[4] = {m.map(r.topLeft()), m.map(r.topRight()), m.map(r.bottomLeft()), m.map(r.bottomRight())};
    double l = pts[0].x(), t = pts[0].y(), rr = l, b = t;
    for (const auto& p : pts) {
        l = std::min(l, p.x());
        rr = std::max(rr, p.x());
        t = std::min(t, p.y());
        b = std::max(b, p.y());
    }
    return Rect(l, t, rr - l, b - t);
}

} // namespace

DisplayObject::DisplayObject() = default;

DisplayObject::~DisplayObject()
{
    // The registry and the mask's owner list hold plain pointers to this object, so both entries
    // must go before it does.
    if (m_enterFrameSerial)
        enterFrameRegistry().erase(m_enterFrameSerial);
    if (m_mask)
        std::erase(m_mask->m_maskOwners, this);
}

void DisplayObject::markChanged()
{
    ++s_changeSerial;
    // Must be set before flagAncestors runs: that walk skips mask owners already dirty, which ends
    // the recursion when objects mask each other in a ring.
    m_track.selfDirty = true;
    flagAncestors();
}

void DisplayObject::flagAncestors()
{
    // The walk goes all the way up and looks at the owners of every ancestor too, because a change
    // inside a mask's subtree alters what the mask lets through.
    for (DisplayObject* o = this; o; o = o->m_parent) {
        // A mask changes the look of the objects it masks, wherever it is itself.
        for (DisplayObject* owner : o->m_maskOwners)
            if (!owner->m_track.selfDirty && owner != o)
                owner->markChanged();
        if (o->m_parent)
            o->m_parent->m_track.childDirty = true;
    }
}

void DisplayObject::setFilters(std::vector<FilterPtr> filters)
{
    // Going from no filters to none is the one case treated as no change; the same non-empty list
    // set again still marks the object.
    if (filters.empty() && m_filters.empty())
        return;
    m_filters = std::move(filters);
    markChanged();
}

void DisplayObject::setMask(DisplayObjectPtr m)
{
    if (m == m_mask)
        return;
    // The old mask is unlinked first, since the assignment below may release its last reference. A
    // self-mask gets no owner entry.
    if (m_mask)
        std::erase(m_mask->m_maskOwners, this);
    m_mask = std::move(m);
    if (m_mask && m_mask.get() != this)
        m_mask->m_maskOwners.push_back(this);
    markChanged();
}

void DisplayObject::setRotation(double degrees)
{
    if (!std::isfinite(degrees))
        return;
    // fmod keeps the sign, so one correction by a full turn is enough: 270 becomes -90, -190
    // becomes 170, 540 becomes 180. Exactly 180 and -180 both stay as they are.
    double r = std::fmod(degrees, 360.0);
    if (r > 180)
        r -= 360;
    else if (r < -180)
        r += 360;
    assign(m_rotation, r);
}

Matrix DisplayObject::localMatrix() const
{
    // Each call is applied before the ones already in the matrix, so the steps are written in the
    // reverse of the order a point goes through them.
    Matrix m;
    m.translate(m_x, m_y);
    if (m_rotation != 0)
        m.rotate(m_rotation);
    if (m_rotationY != 0)
        m.rotate(m_rotationY, Qt::YAxis);
    if (m_scaleX != 1 || m_scaleY != 1)
        m.scale(m_scaleX, m_scaleY);
    return m;
}

Matrix DisplayObject::contentToParent(const DisplayObject& obj)
{
    // The left factor acts first. With a scroll rectangle at x 10 and an unscaled object at x 100,
    // content x 10 moves to 0 and lands at 100 in the parent.
    if (obj.m_scrollRect)
        return Matrix::fromTranslate(-obj.m_scrollRect->x(), -obj.m_scrollRect->y()) * obj.localMatrix();
    return obj.localMatrix();
}

Matrix DisplayObject::concatenatedMatrix() const
{
    Matrix m = contentToParent(*this);
    for (const DisplayObject* p = m_parent; p; p = p->m_parent)
        m = m * contentToParent(*p);
    return m;
}

Rect DisplayObject::subtreeBounds(const DisplayObject& obj, const Matrix& toSpace)
{
    // A scroll rectangle stands for the whole subtree: its full size counts even when the content
    // is smaller, and children are not visited.
    if (obj.m_scrollRect)
        return mapRect(toSpace, *obj.m_scrollRect);
    Rect r;
    const Rect own = obj.contentBounds();
    if (!isNullRect(own))
        r = mapRect(toSpace, own);
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&obj))
        for (const auto& child : c->children())
            r = unite(r, subtreeBounds(*child, contentToParent(*child) * toSpace));
    return r;
}

// Own content is tried first, then the children from last to first, stopping at the first hit. The
// visibility of `obj` itself is not looked at, just that of its descendants.
bool DisplayObject::subtreeHit(const DisplayObject& obj, const Point& local, bool respectVisibility)
{
    if (obj.m_scrollRect && !obj.m_scrollRect->contains(local))
        return false;
    if (obj.hitTestContent(local))
        return true;
    auto* c = dynamic_cast<const DisplayObjectContainer*>(&obj);
    if (!c)
        return false;
    const auto& kids = c->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        const DisplayObject& child = **it;
        if (respectVisibility && !child.visible())
            continue;
        bool ok = false;
        const Matrix inv = contentToParent(child).inverted(&ok);
        // A child whose matrix has no inverse, such as one scaled to 0, cannot be hit.
        if (ok && subtreeHit(child, inv.map(local), respectVisibility))
            return true;
    }
    return false;
}

double DisplayObject::width() const
{
    return subtreeBounds(*this, contentToParent(*this)).width();
}

double DisplayObject::height() const
{
    return subtreeBounds(*this, contentToParent(*this)).height();
}

void DisplayObject::setWidth(double w)
{
    if (!std::isfinite(w))
        return;
    // Without rotation the scale comes from the unscaled width, so it can be set even when the
    // current scale is 0. Content 50 wide set to 100 gets scale 2, or -2 if it was mirrored.
    // Content without width is left alone.
    if (m_rotation == 0 && m_rotationY == 0) {
        const double lw = subtreeBounds(*this, Matrix()).width();
        if (lw == 0)
            return;
        const double s = w / lw;
        setScaleX(m_scaleX < 0 ? -s : s);
        return;
    }
    // With a rotation the present scale is multiplied by wanted over current width, measured in
    // the parent's space; a current width of 0 changes nothing, which avoids the division.
    const double cw = width();
    if (cw != 0)
        setScaleX(m_scaleX * (w / cw));
}

void DisplayObject::setHeight(double h)
{
    if (!std::isfinite(h))
        return;
    // The same two cases as in setWidth, on the vertical axis.
    if (m_rotation == 0 && m_rotationY == 0) {
        const double lh = subtreeBounds(*this, Matrix()).height();
        if (lh == 0)
            return;
        const double s = h / lh;
        setScaleY(m_scaleY < 0 ? -s : s);
        return;
    }
    const double ch = height();
    if (ch != 0)
        setScaleY(m_scaleY * (h / ch));
}

void DisplayObject::removeFromParent()
{
    if (m_parent)
        m_parent->removeChild(this);
}

Stage* DisplayObject::stage() const
{
    const DisplayObject* top = this;
    while (top->m_parent)
        top = top->m_parent;
    // The topmost ancestor may be any object; the cast gives null unless it is a Stage.
    return const_cast<Stage*>(dynamic_cast<const Stage*>(top));
}

DisplayObject* DisplayObject::root() const
{
    const DisplayObject* top = this;
    while (top->m_parent)
        top = top->m_parent;
    // Never null: an object without a parent is its own root.
    return const_cast<DisplayObject*>(top);
}

std::vector<DisplayObject*> DisplayObject::ancestors() const
{
    std::vector<DisplayObject*> out;
    for (DisplayObject* p = m_parent; p; p = p->m_parent)
        out.push_back(p);
    return out;
}

Rect DisplayObject::getBounds(const DisplayObject* targetSpace) const
{
    if (!targetSpace || targetSpace == this)
        return subtreeBounds(*this, Matrix());
    bool ok = false;
    // Goes through global space, so neither object needs to be an ancestor of the other. A target
    // space that cannot be inverted gives an empty rectangle.
    const Matrix toTarget = targetSpace->concatenatedMatrix().inverted(&ok);
    if (!ok)
        return {};
    return subtreeBounds(*this, concatenatedMatrix() * toTarget);
}

Point DisplayObject::localToGlobal(const Point& p) const
{
    return concatenatedMatrix().map(p);
}

Point DisplayObject::globalToLocal(const Point& p) const
{
    bool ok = false;
    const Matrix inv = concatenatedMatrix().inverted(&ok);
    // NaN marks "no such point"; hitTestPoint checks for it before testing shapes.
    if (!ok)
        return Point(qQNaN(), qQNaN());
    return inv.map(p);
}

bool DisplayObject::hitTestPoint(double globalX, double globalY, bool shapeFlag) const
{
    if (!shapeFlag)
        return subtreeBounds(*this, concatenatedMatrix()).contains(globalX, globalY);
    const Point local = globalToLocal(Point(globalX, globalY));
    if (!std::isfinite(local.x()) || !std::isfinite(local.y()))
        return false;
    // Invisible descendants count as hits here, as they do in the bounds test above.
    return subtreeHit(*this, local, false);
}

bool DisplayObject::dispatchEvent(Event& event)
{
    // An event that is under way or already has a target is sent on as a clone, so the state of
    // its first dispatch stays intact; the result is then the clone's.
    if (event.m_dispatching || event.m_target) {
        auto copy = event.clone();
        return dispatchEvent(*copy);
    }
    // The propagation path is fixed when the dispatch starts; holding it keeps every object on it
    // alive even when a listener removes or drops one.
    std::vector<DisplayObject*> path;
    std::vector<std::shared_ptr<EventDispatcher>> keepAlive;
    if (auto self = weak_from_this().lock())
        keepAlive.push_back(std::move(self));
    for (DisplayObject* p = m_parent; p; p = p->m_parent) {
        path.push_back(p);
        if (auto s = p->weak_from_this().lock())
            keepAlive.push_back(std::move(s));
    }

    prepareDispatch(event, this);
    setPhase(event, Event::Phase::Capturing);
    // The path is stored parent first, so capturing reads it backwards and bubbling forwards. A
    // stop takes effect between objects here, and skips the later phases.
    for (auto it = path.rbegin(); it != path.rend() && !event.m_stopped; ++it)
        (*it)->invokeListeners(event, true);
    // The stage has no ancestor to capture for it: its capture listeners hear what targets the
    // stage itself too, so a capture listener on the stage hears every pointer event.
    if (!event.m_stopped && !m_parent && dynamic_cast<Stage*>(this)) {
        setPhase(event, Event::Phase::AtTarget);
        invokeListeners(event, true);
    }
    if (!event.m_stopped) {
        setPhase(event, Event::Phase::AtTarget);
        invokeListeners(event, false);
    }
    if (event.m_bubbles && !event.m_stopped) {
        setPhase(event, Event::Phase::Bubbling);
        for (auto it = path.begin(); it != path.end() && !event.m_stopped; ++it)
            (*it)->invokeListeners(event, false);
    }
    finishDispatch(event);
    return !event.isDefaultPrevented();
}

void DisplayObject::onListenerAdded(const QString& type)
{
    if (type == Event::ENTER_FRAME)
        trackEnterFrame(true);
}

void DisplayObject::onListenersRemoved()
{
    if (m_enterFrameSerial && !hasEventListener(Event::ENTER_FRAME))
        trackEnterFrame(false);
}

void DisplayObject::trackEnterFrame(bool on)
{
    // Further listeners on a registered object change nothing, so it keeps its place in the order.
    // Losing the last one and adding another later gives a new serial, at the end.
    if (on == (m_enterFrameSerial != 0))
        return;
    if (on) {
        m_enterFrameSerial = ++g_enterFrameSerial;
        enterFrameRegistry().emplace(m_enterFrameSerial, this);
    } else {
        enterFrameRegistry().erase(m_enterFrameSerial);
        m_enterFrameSerial = 0;
    }
}

bool DisplayObject::enterFrameWork()
{
    const auto& registry = enterFrameRegistry();
    return std::any_of(registry.begin(), registry.end(), [](const auto& entry) { return entry.second->hasFrameWork(); });
}

void DisplayObject::broadcastEnterFrame()
{
    auto& registry = enterFrameRegistry();
    if (registry.empty())
        return;
    // Registered after this point: first heard next frame. Gone before its turn: skipped.
    std::vector<std::pair<std::uint64_t, std::shared_ptr<EventDispatcher>>> calls;
    calls.reserve(registry.size());
    // The copy lets listeners add or remove registrations while it is walked, and its references
    // keep shared objects alive until the broadcast ends.
    for (const auto& [serial, obj] : registry)
        calls.emplace_back(serial, obj->weak_from_this().lock());
    for (const auto& [serial, hold] : calls) {
        // Looked up by serial, not by pointer: an object that left and registered again during
        // this broadcast has a new serial and waits for the next frame.
        auto it = registry.find(serial);
        if (it == registry.end())
            continue;
        Event e(Event::ENTER_FRAME);
        // The qualified call bypasses the tree dispatch above, so this event neither captures nor
        // bubbles. Each object gets a fresh event, so one listener's stop does not reach the next
        // object.
        it->second->EventDispatcher::dispatchEvent(e);
    }
}

} // namespace runtime
