#pragma once
#include "runtime/DisplayObjectContainer.h"
#include <QImage>
#include <QRegion>
#include <Qt>
#include <cstdint>
#include <functional>
#include <memory>

namespace runtime {

class KeyboardEvent;

// The root of the display tree. It owns the frame loop and the clock: the clock advances only when
// a frame runs. The window runs frames from wall time; tests run them by hand with advance().
//
// Order inside one frame (runFrame):
//   1. the clock moves on by one frame interval (1000 / frameRate ms);
//   2. timers and one-off delays that are due fire in order of due time (then order of creation);
//   3. tweens and delayed calls update (delayed calls fire when their time is reached);
//   4. playing movie clips advance one frame, then "enterFrame" goes to every listener of it;
//   5. objects dropped from the tree during the frame are released;
//   6. spare-time work takes its turn (SpareTime), unless a window runs it after its paint.
// A callback of the program that throws in any step is reported and skipped (UncaughtError); the
// step and the frame go on.
// Rendering is separate (render / renderToImage) and never changes state.
//
// Only one stage exists at a time; the timers and tweens run on the current one. Destroying the
// stage ends every timer, delay and tween without completing them.
//
// "enterFrame" goes, in order of the first listener added, to every display object that has a
// listener for it, on the display list or not; it does not bubble and has no capture phase.
// Pointer events go to the top-most object whose own content is hit (the stage when nothing is):
// an object with mouseEnabled false lets the pointer through to what lies below, a container
// with mouseChildren false takes the hits of its children itself, and a sprite with a hitArea is
// hit where its hit area is. Capture listeners on the stage also hear events that target the
// stage itself, so a capture listener on the stage hears every press and release. Objects that
// the runtime tracks (hover, press, focus) must be owned by shared_ptr.
class Stage : public DisplayObjectContainer {
public:
    Stage(double stageWidth = 800, double stageHeight = 600);
    ~Stage() override;
    static Stage* current();

    double stageWidth() const { return m_stageWidth; }
    double stageHeight() const { return m_stageHeight; }
    // The rectangle of stage space that the window shows (default: 0, 0, stageWidth, stageHeight).
    const Rect& visibleRect() const { return m_visibleRect; }
    // Both change what every object looks like (the perspective looks at the visible centre): the
    // next changed region is everything.
    void setVisibleRect(const Rect& r)
    {
        if (r != m_visibleRect)
            m_visibleRect = r, m_viewTracked = false;
    }
    std::uint32_t color() const { return m_color; }
    void setColor(std::uint32_t rgb)
    {
        if (rgb != m_color)
            m_color = rgb, m_viewTracked = false;
    }

    // How many pixels the window shows for each stage unit, at least 1: pictures made to be drawn
    // into (BitmapData) are made with that many pixels per unit, so that text and vector art baked
    // into them look as sharp in a large window as in one of the stage's own size. Capped, since
    // their memory grows with its square.
    static constexpr double MAX_OUTPUT_SCALE = 2;
    double outputScale() const { return m_outputScale; }
    // Every picture that keeps its recipe is made again at a new scale (BitmapData::remakeAll),
    // so the window sets it once its size has settled, not at every step of a drag.
    void setOutputScale(double scale);
    // The same, with the pictures made again over frames (BitmapData::remakeSome): those on show
    // within `budgetMs` of each frame, the others as much in the time after a frame (SpareTime),
    // so that a screen with a hundred of them (a switch to full screen) does not stall. A large
    // picture is made in parts and shows its old pixels, scaled, until it is done.
    static constexpr double REMAKE_BUDGET_MS = 6;
    void setOutputScaleOverFrames(double scale, double budgetMs = REMAKE_BUDGET_MS);
    // Until every picture is made at the output scale: the frames keep running meanwhile.
    bool isRemaking() const { return m_remakeBudgetMs >= 0; }

    double frameRate() const { return m_frameRate; }
    void setFrameRate(double fps);
    double frameInterval() const { return 1000.0 / m_frameRate; }
    // Milliseconds on the runtime clock since the stage was made.
    double now() const { return m_now; }
    std::uint64_t frameCount() const { return m_frameCount; }

    // Runs every whole frame that fits in `ms` (a remainder is carried to the next call).
    void advance(double ms);
    // Runs exactly one frame.
    void runFrame();
    // Called by the window with wall-clock time: runs the frames that are due, at most
    // `maxCatchUpFrames` at once so that a stall does not replay minutes.
    void advanceWallClock(double elapsedMs, int maxCatchUpFrames = 10);

    // --- frames that would do nothing --------------------------------------------------------
    // How many of the coming frames (at most `limit`) would do nothing at all: no "enterFrame"
    // listener with work (DisplayObject::hasFrameWork), no spare-time work waiting, no playing
    // clip, no running tween, no
    // timer, delay or tween start due in them, no focused input field, nothing for a still
    // pointer to find out again and nothing left to release. 0 inside a frame.
    long long idleFramesAhead(long long limit) const;
    // Lets up to `n` such frames pass without running them (no more than idleFramesAhead allows):
    // the clock and the frame count move on as if they had run. Returns how many passed.
    long long passIdleFrames(long long n);

    // --- input (stage coordinates) ---------------------------------------------------------
    void pointerMove(const Point& p);
    void pointerDown(const Point& p);
    void pointerUp(const Point& p);
    // Leaving the window: the pointer is over nothing.
    void pointerLeave();
    void keyDown(KeyboardEvent& e);
    void keyUp(KeyboardEvent& e);
    double mouseX() const { return m_mouse.x(); }
    double mouseY() const { return m_mouse.y(); }
    bool isPointerDown() const { return m_pointerDown; }
    // The top-most object under a stage point that takes the pointer (respects visible,
    // mouseEnabled, mouseChildren, hitArea, scroll rectangles). Null when only the stage is there.
    DisplayObject* hitTest(const Point& p) const;

    // Keyboard focus (an interactive object on this stage, or null).
    DisplayObject* focus() const;
    void setFocus(DisplayObject* obj);

    // Pointer look: a pointing hand over a sprite with buttonMode and useHandCursor, unless the
    // system cursor is hidden (the game draws its own).
    Qt::CursorShape cursorShape() const;
    bool systemCursorVisible() const { return m_systemCursorVisible; }
    void setSystemCursorVisible(bool v) { m_systemCursorVisible = v; }

    // --- rendering -------------------------------------------------------------------------
    // Draws `area` of stage space into the painter's current device rectangle `target`.
    void render(QPainter& painter, const Rect& area, const QRectF& target) const;
    // The visible rectangle at 1:1 (or the given area and size).
    QImage renderToImage() const;
    QImage renderToImage(const Rect& area, QSize size) const;

    // --- drawing only what changed ---------------------------------------------------------
    // The runtime tracks every change to the tree (properties, children, pictures' pixels, texts,
    // drawings, filters, masks, clips' frames) for one view: `area` of stage space drawn into
    // `target` as render() does. This answers which device pixels of that view may differ from
    // the last time it was asked: the old and new areas of whatever changed, grown by the reach of
    // the filters on the way, as bands across the whole width of the target (so every drawing
    // starts its rows where a full repaint starts them, and a repainted band is pixel-identical
    // to a full repaint). All of `target` when first asked, after the view changed and after the
    // stage's colour or visible rectangle did; empty when nothing changed.
    QRegion takeChangedRegion(const Rect& area, const QRectF& target);
    // render() inside `region` (device pixels) only; the device keeps its pixels elsewhere. Right
    // after takeChangedRegion for the same view, whatever lies wholly outside the region is not
    // even visited.
    void render(QPainter& painter, const Rect& area, const QRectF& target, const QRegion& region) const;

    // Keeps an object alive until the end of the current frame or pointer/key input, or when
    // called outside both, until the end of the next one (the tree drops removed children
    // through here, since code of theirs may still be on the call stack). So a removed object
    // that nobody else holds is freed at the end of a frame, not at once; tests that check it
    // is gone run a frame first. Destroying the stage frees them all.
    void deferRelease(std::shared_ptr<void> obj);

    // The runtime's event-frame plumbing (used by MovieClip and DisplayObject).
    void registerEnterFrame(DisplayObject* obj);
    void unregisterEnterFrame(DisplayObject* obj);
    void registerClip(class MovieClip* clip);
    void unregisterClip(class MovieClip* clip);

private:
    struct Impl;
    void updateHover(DisplayObject* target);
    void sendMouse(DisplayObject* target, const QString& type, DisplayObject* related, bool bubbles = true);
    // What every pointer event does first: the pointer moves to p, its target is found and held,
    // the hover follows it; then `send` with the target if it is still on this stage, else null.
    void routePointer(const Point& p, const std::function<void(DisplayObject* target)>& send);
    void releaseDeferred();
    void drainDeferred();
    // Work for the next frame whatever the clock says (see idleFramesAhead).
    bool hasFrameWork() const;
    // Sets the scale; false when it stays as it was.
    bool changeOutputScale(double scale);
    void stopRemaking();
    // The pointer's target inside `obj` at a point of its content space, or null.
    static DisplayObject* pick(const DisplayObject& obj, const Point& local);
    static inline Stage* s_current = nullptr;
    std::unique_ptr<Impl> d;
    double m_stageWidth, m_stageHeight;
    Rect m_visibleRect;
    std::uint32_t m_color = 0x000000;
    // The view whose changes are tracked (see takeChangedRegion).
    Rect m_trackedArea;
    QRectF m_trackedTarget;
    bool m_viewTracked = false;
    double m_outputScale = 1;
    double m_remakeBudgetMs = -1; // while pictures are still to be made at the output scale
    std::uint64_t m_spareRemake = 0; // the time after frames that makes the others (SpareTime)
    bool m_remadeOnShow = false;     // this frame made pictures on show: its spare time is left alone
    double m_frameRate = 30;
    double m_now = 0;
    double m_pending = 0;
    std::uint64_t m_frameCount = 0;
    Point m_mouse;
    bool m_pointerDown = false;
    bool m_pointerInside = false; // the pointer has been seen over the stage and has not left it
    bool m_systemCursorVisible = true;
};

} // namespace runtime
