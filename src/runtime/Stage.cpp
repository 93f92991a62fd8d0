/*
 * Drives the stage's clock and its input. Time given to advance or advanceWallClock gathers in
 * m_pending and is spent in whole frames, which run timers, tweens, clips and enter-frame
 * listeners, then remake pictures and test the hover again. Pointer calls find a target, settle
 * the hover and then send their event; key calls go to the focus. While such work is under way a
 * busy count is above zero, and objects given to deferRelease stay alive until it is back at zero.
 */
#include "runtime/Stage.h"
#include "runtime/BitmapData.h"
#include "runtime/FocusEvent.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/MouseEvent.h"
#include "runtime/MovieClip.h"
#include "runtime/SpareTime.h"
#include "runtime/Sprite.h"
#include "runtime/TextField.h"
#include "runtime/Timer.h"
#include "runtime/Tween.h"
#include <QDebug>
#include <algorithm>
#include <cmath>
#include <utility>

namespace runtime {

namespace {

// In milliseconds. Steps that should add up to a whole interval can fall a rounding error short;
// within this slack the frame counts as due.
constexpr double kTimeSlack = 1e-6;

// A display object the stage keeps an eye on without keeping it alive.
struct Tracked {
    std::weak_ptr<EventDispatcher> weak;
    // To be used only while `weak` is alive; get() checks that first.
    DisplayObject* raw = nullptr;

    Tracked() = default;
    // An object no shared_ptr owns gives an empty weak pointer, so get() and lock() return null
    // for it although `raw` is set.
    explicit Tracked(DisplayObject* o) : weak(o ? o->weak_from_this() : std::weak_ptr<EventDispatcher>()), raw(o) {}
    DisplayObject* get() const { return weak.expired() ? nullptr : raw; }
    std::shared_ptr<DisplayObject> lock() const
    {
        auto s = weak.lock();
        // Shares ownership with the dispatcher's pointer but points at the display object, so no
        // cast is needed.
        return s ? std::shared_ptr<DisplayObject>(s, raw) : nullptr;
    }
};

// Takes a point from the parent's space into the child's content space. There is no answer when
// the matrix cannot be inverted (a scale of 0) or the point lies outside the scroll rectangle.
// With the child at x = 100 and a scroll rectangle starting at x = 20, content x 20 shows at 100,
// so a parent x of 110 becomes 30.
std::optional<Point> childPoint(const DisplayObject& child, const Point& parentPoint)
{
    bool ok = false;
    Matrix toParent = child.localMatrix();
    if (const auto& r = child.scrollRect())
        toParent = Matrix::fromTranslate(-r->x(), -r->y()) * toParent;
    const Matrix inv = toParent.inverted(&ok);
    if (!ok)
        return std::nullopt;
    const Point p = inv.map(parentPoint);
    if (const auto& r = child.scrollRect(); r && !r->contains(p))
        return std::nullopt;
    return p;
}

} // namespace

struct Stage::Impl {
    // Kept only to put off their destruction; the type does not matter here.
    std::vector<std::shared_ptr<void>> deferred;
    struct Clip {
        // May dangle: check `weak` before following it. Comparing the address is fine at any time.
        MovieClip* clip;
        std::weak_ptr<EventDispatcher> weak;
    };
    std::vector<Clip> clips;
    Tracked focus;
    Tracked hoverTarget;
    std::vector<Tracked> hoverChain; // the hovered object and its ancestors below the stage
    Tracked downTarget;
    bool downOnStage = false;
    // How many calls that may reach listeners are under way, one inside another; releaseDeferred()
    // waits for 0.
    int busy = 0;
    bool inFrame = false;
    std::uint64_t hoverSerial = 0; // the tree's change serial at the last hover test of a frame
};

namespace {
// Counts for the length of a scope, so the number comes back down when a listener throws, too.
struct Busy {
    int& n;
    explicit Busy(int& counter) : n(counter) { ++n; }
    ~Busy() { --n; }
};

// Set for the length of a frame, and cleared however the frame ends.
struct InFrame {
    bool& flag;
    explicit InFrame(bool& f) : flag(f) { flag = true; }
    ~InFrame() { flag = false; }
};

} // namespace

// Finds the topmost object under a point given in `obj`'s content space. Children are tried last
// to first, since later ones are drawn over earlier ones, and each is searched to its full depth
// before `obj` itself is considered.
DisplayObject* Stage::pick(const DisplayObject& obj, const Point& local)
{
    auto* container = dynamic_cast<const DisplayObjectContainer*>(&obj);
    if (container && container->mouseChildren()) {
        const auto& kids = container->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            const DisplayObject& child = **it;
            if (!child.visible())
                continue;
            if (auto p = childPoint(child, local))
                if (DisplayObject* t = pick(child, *p))
                    return t;
        }
    }
    // Asked only after the children: an object that takes no mouse events itself still lets its
    // children be picked.
    if (!obj.mouseEnabled())
        return nullptr;
    bool hit = false;
    auto* sprite = dynamic_cast<const Sprite*>(&obj);
    // The hit area replaces the sprite's own drawing in the test. A sprite that is its own hit
    // area is tested the ordinary way.
    if (sprite && sprite->hitArea() && sprite->hitArea().get() != sprite) {
        const Sprite& area = *sprite->hitArea();
        Point p;
        if (area.parent()) {
            // The hit area may sit on another branch of the tree, so the point goes through global
            // space.
            p = area.globalToLocal(obj.localToGlobal(local));
        } else {
            // Off the display list the hit area sits in the sprite's own space.
            bool ok = false;
            p = area.localMatrix().inverted(&ok).map(local);
            if (!ok)
                return nullptr;
        }
        hit = std::isfinite(p.x()) && std::isfinite(p.y()) && subtreeHit(area, p, true);
    } else {
        hit = obj.hitTestContent(local);
        // With mouseChildren off, a hit on a visible child counts as a hit on the container, which
        // becomes the target.
        if (!hit && container && !container->mouseChildren()) {
            const auto& kids = container->children();
            for (auto it = kids.rbegin(); it != kids.rend() && !hit; ++it) {
                const DisplayObject& child = **it;
                if (!child.visible())
                    continue;
                if (auto p = childPoint(child, local))
                    hit = subtreeHit(child, *p, true);
            }
        }
    }
    return hit ? const_cast<DisplayObject*>(&obj) : nullptr;
}

// The newest stage becomes the current one; an earlier one lives on but is no longer returned by
// current().
Stage::Stage(double stageWidth, double stageHeight)
    : d(std::make_unique<Impl>()), m_stageWidth(stageWidth), m_stageHeight(stageHeight),
      m_visibleRect(0, 0, stageWidth, stageHeight)
{
    if (s_current)
        qWarning() << "runtime: a second stage replaces the current one";
    s_current = this;
}

Stage::~Stage()
{
    // A picture part-way made between frames is finished while the stage it was made for stands.
    stopRemaking();
    BitmapData::finishRemake();
    // What goes on the way out may let go of more (a screen's shutdown removes its children):
    // each round is released until nothing is left, never inside the list's own clear.
    Timer::resetAll();
    // Timers and tweens are reset again after the children are detached, since what runs in
    // between may start new ones.
    Tween::resetAll();
    drainDeferred();
    d->clips.clear();
    detachAllChildren();
    Timer::resetAll();
    Tween::resetAll();
    drainDeferred();
    if (s_current == this)
        s_current = nullptr;
}

Stage* Stage::current()
{
    return s_current;
}

// Remakes the pictures at once, dropping any remaking spread over frames. A stage that is not the
// current one only records the scale.
void Stage::setOutputScale(double scale)
{
    if (changeOutputScale(scale) && s_current == this) {
        stopRemaking();
        BitmapData::remakeAll();
    }
}

void Stage::setOutputScaleOverFrames(double scale, double budgetMs)
{
    if (!changeOutputScale(scale) || s_current != this)
        return;
    BitmapData::beginRemake();
    // A further change of scale while remaking goes on takes the new budget but keeps the
    // spare-time work already added.
    m_remakeBudgetMs = std::max(0.0, budgetMs);
    // The frames make the pictures on show; the time after them, once a frame had none left to
    // make, the others.
    if (!m_spareRemake)
        m_spareRemake = SpareTime::add([this] {
            // Reading the flag clears it, so a frame that made pictures on show puts off one turn
            // only.
            if (std::exchange(m_remadeOnShow, false))
                return;
            BitmapData::remakeSome(m_remakeBudgetMs, BitmapData::Which::All);
            // This removes the very work that is running; SpareTime::run() holds the function
            // until it returns.
            if (!BitmapData::remakePending())
                stopRemaking();
        });
}

void Stage::stopRemaking()
{
    // Marks that no remaking is under way: setOutputScaleOverFrames never sets a budget below 0.
    m_remakeBudgetMs = -1;
    if (m_spareRemake)
        SpareTime::remove(std::exchange(m_spareRemake, 0));
}

// Returns whether the scale really changed, so that callers remake nothing for an equal one. At
// scale 1, asking for 0.5 is clamped to 1 and gives false.
bool Stage::changeOutputScale(double scale)
{
    scale = std::isfinite(scale) ? std::clamp(scale, 1.0, MAX_OUTPUT_SCALE) : 1.0;
    if (std::abs(scale - m_outputScale) < 1e-6)
        return false;
    // Pictures are made at the current stage's scale.
    m_outputScale = scale;
    return true;
}

void Stage::setFrameRate(double fps)
{
    if (!std::isfinite(fps) || fps <= 0) {
        qWarning() << "runtime: ignoring frame rate" << fps;
        return;
    }
    // Extreme rates are pulled into range, so 5000 becomes 1000; the interval stays finite and
    // above zero, which the loops in advance() and idleFramesAhead() depend on.
    m_frameRate = std::clamp(fps, 0.01, 1000.0);
}

// Runs every frame that has come due, with no cap, and keeps the remainder. At an interval of 40
// ms with 10 pending, advance(100) makes 110, runs two frames and leaves 30.
void Stage::advance(double ms)
{
    if (!std::isfinite(ms) || ms <= 0)
        return;
    m_pending += ms;
    // The interval is asked for anew each time, since a frame may change the frame rate.
    while (m_pending + kTimeSlack >= frameInterval()) {
        m_pending -= frameInterval();
        runFrame();
    }
    // A frame run within the slack leaves a tiny negative remainder.
    m_pending = std::max(0.0, m_pending);
}

// Like advance(), but with a cap on the frames run in one call. At an interval of 40 ms and a cap
// of 3, 150 ms runs three frames and keeps 30; 200 ms also runs three, and the 80 left over is
// dropped.
void Stage::advanceWallClock(double elapsedMs, int maxCatchUpFrames)
{
    if (!std::isfinite(elapsedMs) || elapsedMs <= 0)
        return;
    m_pending += elapsedMs;
    int ran = 0;
    // A cap of 0 or less still lets one frame run, so the stage cannot stall.
    while (m_pending + kTimeSlack >= frameInterval() && ran < std::max(1, maxCatchUpFrames)) {
        m_pending -= frameInterval();
        runFrame();
        ++ran;
    }
    // Behind by more than the cap: the lost time is dropped rather than replayed.
    if (m_pending + kTimeSlack >= frameInterval())
        m_pending = 0;
    m_pending = std::max(0.0, m_pending);
}

// Whether the next frame could do more than move the clock. Timers and tweens are left out, as
// idleFramesAhead() looks at their due times. Work added to runFrame() needs its condition here as
// well, or passIdleFrames() will skip it.
bool Stage::hasFrameWork() const
{
    if (d->inFrame || !d->deferred.empty() || isRemaking() || DisplayObject::enterFrameWork() || SpareTime::pending())
        return true;
    for (const auto& c : d->clips)
        if (!c.weak.expired() && c.clip->isPlaying() && c.clip->stage() == this)
            return true;
    if (auto* field = dynamic_cast<TextField*>(focus()); field && field->type() == TextField::Type::Input)
        return true;
    return m_pointerInside && d->hoverSerial != changeSerial();
}

// Counts the coming frames, up to `limit`, that would do nothing. From time 0 at an interval of 40
// ms with a timer due at 100, the frames at 40 and 80 are idle and the one at 120 is not, so the
// answer is 2.
long long Stage::idleFramesAhead(long long limit) const
{
    if (limit <= 0 || hasFrameWork())
        return 0;
    std::optional<double> due = Timer::nextDue();
    if (const auto tween = Tween::nextDue())
        due = due ? std::min(*due, *tween) : *tween;
    if (!due)
        return limit;
    // The clock as the frames would move it; near the due time the tests the frame makes decide.
    double now = m_now;
    long long idle = 0;
    for (; idle < limit; ++idle) {
        now += frameInterval();
        if (now + 1.0 >= *due && (Timer::anyDueBy(now) || Tween::anyDueBy(now)))
            break;
    }
    return idle;
}

// Moves the clock and the frame count over idle frames without running them. The result may be
// less than `n`; the frame after those has work and must go through runFrame(). Time in m_pending
// is left alone.
long long Stage::passIdleFrames(long long n)
{
    const long long idle = idleFramesAhead(n);
    // Added one interval at a time, as runFrame() does, so that m_now picks up the same rounding.
    for (long long i = 0; i < idle; ++i)
        m_now += frameInterval();
    m_frameCount += static_cast<std::uint64_t>(idle);
    return idle;
}

void Stage::runFrame()
{
    if (d->inFrame) {
        qWarning() << "runtime: a frame cannot run inside a frame";
        return;
    }
    {
        // Both guards end with this block, before releaseDeferred() below, which does nothing
        // while the busy count is above zero.
        InFrame frame(d->inFrame);
        Busy busy(d->busy);
        m_now += frameInterval();
        ++m_frameCount;
        Timer::runDue(m_now);
        Tween::update(m_now);
        // A copy, because a clip's frame may register or unregister clips. One added now waits for
        // the next frame; one taken out is caught by the `registered` check.
        auto clips = d->clips;
        for (const auto& c : clips) {
            auto hold = c.weak.lock();
            const bool registered = std::any_of(d->clips.begin(), d->clips.end(), [&](const Impl::Clip& x) { return x.clip == c.clip; });
            if (hold && registered && c.clip->stage() == this)
                c.clip->advanceFrame();
        }
        DisplayObject::broadcastEnterFrame();
        // After the frame's own work: the budget goes to the pictures on show.
        if (isRemaking() && s_current == this) {
            m_remadeOnShow = BitmapData::remakeSome(m_remakeBudgetMs, BitmapData::Which::OnShow).worked;
            if (!BitmapData::remakePending())
                stopRemaking();
        }
        // The focused input field's caret and selection move with typing and with its own calls.
        if (auto* field = dynamic_cast<TextField*>(focus()); field && field->type() == TextField::Type::Input)
            field->contentChanged();
        // Things move, appear and vanish under a pointer that stands still: find out again what
        // it is over, so over/out looks do not stick to an object that has gone from under it.
        if (m_pointerInside && d->hoverSerial != changeSerial()) {
            // Noted before the hover events go out, so changes made by their listeners lead to
            // another test in the next frame.
            d->hoverSerial = changeSerial();
            auto target = Tracked(hitTest(m_mouse));
            auto hold = target.lock();
            updateHover(target.raw);
        }
    }
    // When a listener of some input event runs this frame, the busy count is still up and the
    // release is left to that outer call.
    releaseDeferred();
    if (!SpareTime::heldForWindow())
        SpareTime::run();
}

void Stage::deferRelease(std::shared_ptr<void> obj)
{
    if (obj)
        d->deferred.push_back(std::move(obj));
}

void Stage::releaseDeferred()
{
    if (d->busy != 0)
        return;
    drainDeferred();
}

void Stage::drainDeferred()
{
    while (!d->deferred.empty()) {
        // Letting go of an object may defer more. Those land in the emptied list, not in the batch
        // being destroyed, and the loop takes them next.
        auto batch = std::move(d->deferred);
        d->deferred.clear();
        batch.clear();
    }
}

void Stage::registerEnterFrame(DisplayObject* obj)
{
    if (obj)
        obj->trackEnterFrame(true);
}

void Stage::unregisterEnterFrame(DisplayObject* obj)
{
    if (obj)
        obj->trackEnterFrame(false);
}

void Stage::registerClip(MovieClip* clip)
{
    if (!clip)
        return;
    // A clip listed twice would advance twice in a frame.
    if (std::any_of(d->clips.begin(), d->clips.end(), [clip](const Impl::Clip& c) { return c.clip == clip; }))
        return;
    // The clip must already be owned by a shared_ptr. In its constructor the weak pointer would be
    // empty, and runFrame() would pass it over for good.
    d->clips.push_back({clip, clip->weak_from_this()});
}

void Stage::unregisterClip(MovieClip* clip)
{
    std::erase_if(d->clips, [clip](const Impl::Clip& c) { return c.clip == clip; });
}

// --- pointer -------------------------------------------------------------------------------

DisplayObject* Stage::hitTest(const Point& p) const
{
    // Null stands for the bare stage; sendMouse() turns it back into the stage.
    DisplayObject* t = pick(*this, p);
    return t == this ? nullptr : t;
}

// Sends one mouse event to `target`, or to the stage when it is null. The local position is worked
// out at sending time, since earlier listeners may have moved the target.
void Stage::sendMouse(DisplayObject* target, const QString& type, DisplayObject* related, bool bubbles)
{
    DisplayObject* t = target ? target : this;
    MouseEvent e(type, bubbles, false, 0, 0, related, m_pointerDown);
    const Point local = t->globalToLocal(m_mouse);
    e.localX = local.x();
    e.localY = local.y();
    e.stageX = m_mouse.x();
    e.stageY = m_mouse.y();
    t->dispatchEvent(e);
}

// Makes `target` the hovered object and tells those concerned: out, roll-outs, roll-overs, over.
// Going from A to B, both inside P, A gets MOUSE_OUT and ROLL_OUT, then B gets ROLL_OVER and
// MOUSE_OVER. P is in both chains and gets no roll event.
void Stage::updateHover(DisplayObject* target)
{
    DisplayObject* old = d->hoverTarget.get();
    std::vector<Tracked> chain;
    for (DisplayObject* o = target; o && o != this; o = o->parent())
        chain.emplace_back(o);
    if (old == target) {
        // The same object may have gained other ancestors, so the chain is renewed, without
        // events.
        d->hoverChain = std::move(chain);
        return;
    }
    // Everyone who hears of this change stays alive until it has been told.
    std::vector<std::shared_ptr<DisplayObject>> oldChain, newChain;
    for (const auto& t : d->hoverChain)
        if (auto s = t.lock())
            oldChain.push_back(std::move(s));
    for (const auto& t : chain)
        if (auto s = t.lock())
            newChain.push_back(std::move(s));
    auto holdOld = d->hoverTarget.lock();
    // Stored before any event is sent, so a listener that leads back here starts from the new
    // state.
    d->hoverTarget = Tracked(target);
    d->hoverChain = std::move(chain);

    auto in = [](const std::vector<std::shared_ptr<DisplayObject>>& v, const DisplayObject* o) {
        return std::any_of(v.begin(), v.end(), [o](const std::shared_ptr<DisplayObject>& x) { return x.get() == o; });
    };
    // The stage is checked again before each event, as any listener may have taken the next
    // receiver off it.
    if (old && old->stage() == this)
        sendMouse(old, MouseEvent::MOUSE_OUT, target);
    for (const auto& o : oldChain) // innermost first
        if (!in(newChain, o.get()) && o->stage() == this)
            sendMouse(o.get(), MouseEvent::ROLL_OUT, target, false);
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it) // outermost first
        if (!in(oldChain, it->get()) && (*it)->stage() == this)
            sendMouse(it->get(), MouseEvent::ROLL_OVER, old, false);
    if (target && target->stage() == this)
        sendMouse(target, MouseEvent::MOUSE_OVER, old);
}

// The common path of move, press and release: note the position, find the target, settle the
// hover, then let `send` deliver the event. `send` gets null for the bare stage.
void Stage::routePointer(const Point& p, const std::function<void(DisplayObject* target)>& send)
{
    {
        Busy busy(d->busy);
        m_mouse = p;
        m_pointerInside = true;
        auto target = Tracked(hitTest(p));
        // Keeps the target alive through the hover listeners and `send`, even if they drop its
        // last other owner.
        auto hold = target.lock();
        updateHover(target.raw);
        // The hover listeners may have taken it off the stage.
        send(target.raw && target.raw->stage() == this ? target.raw : nullptr);
    }
    releaseDeferred();
}

void Stage::pointerMove(const Point& p)
{
    routePointer(p, [this](DisplayObject* t) { sendMouse(t, MouseEvent::MOUSE_MOVE, nullptr); });
}

void Stage::pointerDown(const Point& p)
{
    routePointer(p, [this](DisplayObject* t) {
        m_pointerDown = true;
        d->downTarget = Tracked(t);
        // Kept apart from downTarget, whose empty state cannot tell a press on the bare stage from
        // no press at all.
        d->downOnStage = (t == nullptr);
        // An input field takes the keyboard when pressed; pressing anything else lets it go.
        auto* field = dynamic_cast<TextField*>(t);
        if (field && field->type() == TextField::Type::Input)
            setFocus(field);
        else if (auto* f = dynamic_cast<TextField*>(focus()); f && f->type() == TextField::Type::Input)
            setFocus(nullptr);
        sendMouse(t, MouseEvent::MOUSE_DOWN, nullptr);
    });
}

// Sends MOUSE_UP, then CLICK if the press began on the same object. Pressed on A and released over
// B, B gets MOUSE_UP and nobody gets CLICK; pressed and released on the bare stage, the stage gets
// both.
void Stage::pointerUp(const Point& p)
{
    routePointer(p, [this](DisplayObject* t) {
        const bool wasDown = m_pointerDown;
        m_pointerDown = false;
        sendMouse(t, MouseEvent::MOUSE_UP, nullptr);
        const bool sameObject = t ? d->downTarget.get() == t : d->downOnStage;
        // The press is forgotten before CLICK goes out, so its listeners start from a clean state.
        d->downTarget = Tracked();
        d->downOnStage = false;
        if (wasDown && sameObject && (!t || t->stage() == this))
            sendMouse(t, MouseEvent::CLICK, nullptr);
    });
}

void Stage::pointerLeave()
{
    {
        Busy busy(d->busy);
        // Stops the hover test in frames until the pointer is back. The press is not forgotten:
        // coming back and releasing over the pressed object still clicks.
        m_pointerInside = false;
        updateHover(nullptr);
    }
    releaseDeferred();
}

// --- keyboard ------------------------------------------------------------------------------

DisplayObject* Stage::focus() const
{
    DisplayObject* f = d->focus.get();
    // An object that has left the stage is not reported, though it stays stored and counts again
    // if it returns while still alive.
    return f && f->stage() == this ? f : nullptr;
}

// Moves the focus; null or the stage itself clears it. The new focus is stored before FOCUS_OUT is
// sent, so listeners already see it.
void Stage::setFocus(DisplayObject* obj)
{
    if (obj == this)
        obj = nullptr;
    if (obj && obj->stage() != this) {
        qWarning() << "runtime: only an object on the stage can take the focus";
        return;
    }
    DisplayObject* old = focus();
    if (old == obj)
        return;
    // Deferred objects are not released here at the end; they wait for the next call that does so.
    Busy busy(d->busy);
    auto holdOld = d->focus.lock();
    d->focus = Tracked(obj);
    auto holdNew = d->focus.lock();
    // An input field draws its caret and selection only while it has the focus.
    for (DisplayObject* o : {old, obj})
        if (o)
            o->contentChanged();
    if (old) {
        FocusEvent e(FocusEvent::FOCUS_OUT, true, false, obj);
        old->dispatchEvent(e);
    }
    // A FOCUS_OUT listener may have moved the focus elsewhere; then FOCUS_IN is not sent for this
    // object.
    if (obj && d->focus.get() == obj) {
        FocusEvent e(FocusEvent::FOCUS_IN, true, false, old);
        obj->dispatchEvent(e);
    }
}

void Stage::keyDown(KeyboardEvent& e)
{
    {
        Busy busy(d->busy);
        DisplayObject* t = focus();
        auto hold = Tracked(t).lock();
        // With no focus the stage itself gets the key. A false result keeps the field from typing
        // it.
        const bool proceed = (t ? t : this)->dispatchEvent(e);
        // The focused input field types after the listeners had their say.
        if (proceed)
            if (auto* field = dynamic_cast<TextField*>(focus()); field && field->type() == TextField::Type::Input)
                field->handleKey(e);
    }
    releaseDeferred();
}

void Stage::keyUp(KeyboardEvent& e)
{
    {
        Busy busy(d->busy);
        DisplayObject* t = focus();
        auto hold = Tracked(t).lock();
        (t ? t : this)->dispatchEvent(e);
    }
    releaseDeferred();
}

// A hidden system cursor wins over everything, then an input field's text cursor, then the hand.
Qt::CursorShape Stage::cursorShape() const
{
    if (!m_systemCursorVisible)
        return Qt::BlankCursor;
    DisplayObject* hovered = d->hoverTarget.get();
    if (!hovered || hovered->stage() != this)
        return Qt::ArrowCursor;
    if (auto* field = dynamic_cast<TextField*>(hovered); field && field->type() == TextField::Type::Input)
        return Qt::IBeamCursor;
    // The hand also shows over anything inside a button sprite, so the ancestors are searched.
    for (DisplayObject* o = hovered; o && o != this; o = o->parent())
        if (auto* s = dynamic_cast<Sprite*>(o); s && s->buttonMode() && s->useHandCursor())
            return Qt::PointingHandCursor;
    return Qt::ArrowCursor;
}

} // namespace runtime
