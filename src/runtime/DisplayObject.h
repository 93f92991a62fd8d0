#pragma once
#include "runtime/EventDispatcher.h"
#include "runtime/Filters.h"
#include "runtime/Geometry.h"
#include <QRectF>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace runtime {

class DisplayObjectContainer;
class Stage;
class DisplayObject;
using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

// What a subtree is drawn with: the accumulated transform to device space and alpha.
struct RenderState {
    Matrix matrix;     // local → target (device) coordinates
    double alpha = 1;  // accumulated alpha
    bool smoothing = true;
};

// A node of the display tree. Every display object is owned by shared_ptr (make them with
// std::make_shared); a container holds its children, a child knows its parent by a plain pointer.
// Objects removed from the tree live on as long as someone holds them, so a listener may remove
// or shut down the object it is dispatched to.
class DisplayObject : public EventDispatcher {
public:
    DisplayObject();
    ~DisplayObject() override;

    std::shared_ptr<DisplayObject> sharedFromThis() { return std::static_pointer_cast<DisplayObject>(shared_from_this()); }

    // --- transform -------------------------------------------------------------------------
    double x() const { return m_x; }
    double y() const { return m_y; }
    void setX(double v) { assign(m_x, v); }
    void setY(double v) { assign(m_y, v); }
    void setPosition(double px, double py) { assign(m_x, px), assign(m_y, py); }
    double scaleX() const { return m_scaleX; }
    double scaleY() const { return m_scaleY; }
    void setScaleX(double v) { assign(m_scaleX, v); }
    void setScaleY(double v) { assign(m_scaleY, v); }
    void setScale(double v) { assign(m_scaleX, v), assign(m_scaleY, v); }
    double rotation() const { return m_rotation; }       // degrees, clockwise, about the local origin
    void setRotation(double degrees);                    // normalised to −180..180 as the runtime reports it
    double rotationY() const { return m_rotationY; }     // degrees about the vertical axis, in perspective
    void setRotationY(double degrees) { assign(m_rotationY, degrees); }
    // Size of the bounds in the parent's space; the setters change the scale to reach it.
    double width() const;
    double height() const;
    virtual void setWidth(double w);
    virtual void setHeight(double h);
    // local → parent: scale, then rotationY (in perspective), then rotation, then position. The
    // scroll rectangle's shift is not in it (render and hit tests add it).
    Matrix localMatrix() const;
    // local → stage (global), every scroll rectangle's shift on the way included
    Matrix concatenatedMatrix() const;

    // --- appearance ------------------------------------------------------------------------
    double alpha() const { return m_alpha; }
    void setAlpha(double a) { assign(m_alpha, a); }
    bool visible() const { return m_visible; }
    void setVisible(bool v) { assign(m_visible, v); }
    const ColorTransform& colorTransform() const { return m_colorTransform; }
    void setColorTransform(const ColorTransform& ct) { assign(m_colorTransform, ct); }
    // Live filters, applied every time the object is drawn (offscreen, then composited). Setting
    // them always counts as a change: a filter may have been edited in place and set again.
    const std::vector<FilterPtr>& filters() const { return m_filters; }
    void setFilters(std::vector<FilterPtr> filters);
    // Clips the object to this rectangle of its own space and shifts it so the rectangle's top left
    // lies at the object's origin.
    const std::optional<Rect>& scrollRect() const { return m_scrollRect; }
    void setScrollRect(std::optional<Rect> r) { assign(m_scrollRect, r); }
    // An alpha mask: only where the mask draws (by its alpha) does this object show. The mask is
    // drawn in its own place in the tree's coordinates (it need not be on the display list).
    const DisplayObjectPtr& mask() const { return m_mask; }
    void setMask(DisplayObjectPtr m);
    bool cacheAsBitmap() const { return m_cacheAsBitmap; }
    void setCacheAsBitmap(bool v) { m_cacheAsBitmap = v; }

    const QString& name() const { return m_name; }
    void setName(const QString& n) { m_name = n; }

    // --- pointer ---------------------------------------------------------------------------
    bool mouseEnabled() const { return m_mouseEnabled; }
    void setMouseEnabled(bool v)
    {
        if (v != m_mouseEnabled)
            m_mouseEnabled = v, ++s_changeSerial;
    }
    // Counts every change to the tree that can change what lies under a point (looks, places,
    // children, pointer flags): a still pointer needs a new hit test only when it moved on.
    static std::uint64_t changeSerial() { return s_changeSerial; }

    // --- tree ------------------------------------------------------------------------------
    DisplayObjectContainer* parent() const { return m_parent; }
    // Takes it off its parent as the parent's removeChild does (events, release at the end of the
    // frame); nothing when it has none.
    void removeFromParent();
    Stage* stage() const;   // the stage when on the display list, else null
    DisplayObject* root() const;
    std::vector<DisplayObject*> ancestors() const; // parent first

    // --- geometry --------------------------------------------------------------------------
    // Bounds of this object and its children in `targetSpace` (null = this object's own space).
    Rect getBounds(const DisplayObject* targetSpace = nullptr) const;
    Point localToGlobal(const Point& p) const;
    Point globalToLocal(const Point& p) const;
    // Global (stage) point: inside the bounds, or, with shapeFlag, on drawn content.
    bool hitTestPoint(double globalX, double globalY, bool shapeFlag = false) const;

    // --- dispatch through the tree: capture from the stage down, target, bubble up ----------
    bool dispatchEvent(Event& event) override;
    using EventDispatcher::dispatchEvent;

    // --- rendering -------------------------------------------------------------------------
    // Draws this object and its subtree: transform, alpha, colour transform, filters, scroll
    // rectangle and mask applied. Invisible objects draw nothing.
    void render(QPainter& painter, const RenderState& state) const;
    // Draws the subtree as a picture's draw() sees it: the object's own transform, alpha, colour
    // transform, filters, scroll rectangle, mask and visibility are left out; its children's apply.
    // `filterZoom`: how many target pixels a unit covers, so that live filters reach as far.
    void renderAsSource(QPainter& painter, const RenderState& state, double filterZoom = 1) const;

    // Own content only, children excluded (local space). Overridden by drawing classes.
    virtual Rect contentBounds() const { return {}; }
    // Whether a local point lies on drawn content (shape test). Children excluded.
    virtual bool hitTestContent(const Point& local) const { return false; }
    // Draws own content in local space; containers draw their children after it.
    virtual void renderContent(QPainter& painter, const RenderState& state) const {}
    // Whether drawing the own content with this local → device matrix gives pixels that depend on
    // where a clip cuts its rows (resampling straight into the device, gradients, pattern fills):
    // a repaint of part of such a row then spans the whole row. Unknown drawing classes answer yes.
    virtual bool rowSensitive(const Matrix& toDevice) const { return true; }
    // Whether this object's "enterFrame" listeners have anything to do. Every listener counts as
    // work unless its class knows better: a class that listens for its own frames may answer
    // false while they would do nothing (a stopped clip), and counts the listeners others add.
    // A stage with nothing to do lets frames pass without running them (Stage::idleFramesAhead).
    virtual bool hasFrameWork() const { return true; }

protected:
    friend class DisplayObjectContainer;
    friend class Stage;
    friend class BitmapData;
    friend class Graphics;
    friend struct PaintTracking;
    // What the object draws itself (renderContent, contentBounds) changed. The runtime's drawing
    // classes call it on every change; a subclass that draws its own content must call it too,
    // so that the window repaints the area.
    void contentChanged() { markChanged(); }
    static inline std::uint64_t s_changeSerial = 0; // see changeSerial()
    virtual void setParent(DisplayObjectContainer* p) { m_parent = p; }
    // Bounds of own content and children in local space (containers override).
    virtual Rect localBounds() const { return contentBounds(); }
    void onListenerAdded(const QString& type) override;
    void onListenersRemoved() override;

    // Own content coordinates → the parent's content coordinates: localMatrix() after the scroll
    // rectangle's shift.
    static Matrix contentToParent(const DisplayObject& obj);
    // Bounds of the subtree, own content coordinates mapped by `toSpace`.
    static Rect subtreeBounds(const DisplayObject& obj, const Matrix& toSpace);
    // Whether a point of the object's content space lies on drawn content of the subtree (scroll
    // rectangles clip). With respectVisibility, invisible descendants are skipped.
    static bool subtreeHit(const DisplayObject& obj, const Point& local, bool respectVisibility);

private:
    // Change tracking: the window repaints only the areas of what changed since the last paint.
    template <class T>
    void assign(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        markChanged();
    }
    // This object's look or place changed: it and the way up to the stage are flagged.
    void markChanged();
    void flagAncestors();
    struct Track {
        QRectF painted;           // device area the subtree covered when last accounted for
        QRectF own;               // own content's device bounds then
        QRectF clip;              // the scroll rectangle's device area then
        QRectF ownRowSensitive;   // the part of `own` drawn row-sensitively (see rowSensitive)
        QRectF rowSensitive;      // the part of `painted` drawn row-sensitively
        bool valid = false;       // `painted` holds for the view the stage tracks
        bool selfDirty = false;   // own look or place changed since
        bool childDirty = false;  // something below changed since
        std::vector<QRectF> gone; // device areas of children taken away since
    };
    Track m_track;
    std::vector<DisplayObject*> m_maskOwners; // objects that use this one as their mask

    // Objects with "enterFrame" listeners hear it every frame, on the display list or not.
    void trackEnterFrame(bool on);
    static void broadcastEnterFrame();
    // Whether any object that listens for "enterFrame" has work (hasFrameWork).
    static bool enterFrameWork();
    std::uint64_t m_enterFrameSerial = 0;

private:
    double m_x = 0, m_y = 0, m_scaleX = 1, m_scaleY = 1, m_rotation = 0, m_rotationY = 0;
    double m_alpha = 1;
    bool m_visible = true;
    bool m_mouseEnabled = true;
    bool m_cacheAsBitmap = false;
    ColorTransform m_colorTransform;
    std::vector<FilterPtr> m_filters;
    std::optional<Rect> m_scrollRect;
    DisplayObjectPtr m_mask;
    QString m_name;
    DisplayObjectContainer* m_parent = nullptr;
};

} // namespace runtime
