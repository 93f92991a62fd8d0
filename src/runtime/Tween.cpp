/*
 * Moves properties of display objects, or of other owners through getter and setter pairs, from
 * one set of values to another as the stage's clock advances. The vars become channels, each
 * reading, interpolating and writing one property; to() builds them when the delay is over, from()
 * at once. Tweens live in one shared list: update renders a copy of it and then drops those marked
 * done, so a killed tween stays listed until then. A delayed call is a tween of no duration and no
 * channels whose onComplete is the call.
 */
#include "runtime/Tween.h"
#include "runtime/Filters.h"
#include "runtime/Stage.h"
#include "runtime/UncaughtError.h"
#include <algorithm>
#include <cmath>

namespace runtime {

namespace {

// In milliseconds. Clock times are floating-point sums, so a tween of 1000 ms counts as ended at
// 999.9999999.
constexpr double kTimeSlack = 1e-6;
using Values = std::vector<double>;

double clockNow()
{
    Stage* s = Stage::current();
    return s ? s->now() : 0.0;
}

// The program's callbacks run guarded: one that throws leaves the tween's own state whole.
void callBack(const std::function<void()>& fn, const char* source)
{
    if (fn)
        UncaughtError::guard(source, fn);
}

// One tweened property: values from → to, written by `set` (atEnd on the last write).
struct Channel {
    // `to` is filled when the channel is built, `from` just before the first write; from() swaps
    // their roles. Both must list their numbers in the same order, as they are paired by index.
    Values from, to;
    std::function<Values()> get;
    std::function<void(const Values&, double k, bool atEnd)> set;
    std::function<void()> finish;
};

// The order of the eight numbers must match ctFrom, which reads them back by index.
Values ctValues(const ColorTransform& c)
{
    return {c.redMultiplier, c.greenMultiplier, c.blueMultiplier, c.alphaMultiplier,
            c.redOffset,     c.greenOffset,     c.blueOffset,     c.alphaOffset};
}

ColorTransform ctFrom(const Values& v)
{
    ColorTransform c;
    c.redMultiplier = v[0];
    c.greenMultiplier = v[1];
    c.blueMultiplier = v[2];
    c.alphaMultiplier = v[3];
    c.redOffset = v[4];
    c.greenOffset = v[5];
    c.blueOffset = v[6];
    c.alphaOffset = v[7];
    return c;
}

// Takes a private copy of the first filter of class F (or a new one from `make`) into the live
// filters, and returns it.
template <class F>
std::shared_ptr<F> ownFilter(DisplayObject& o, const std::function<std::shared_ptr<F>()>& make)
{
    auto list = o.filters();
    for (auto& f : list) {
        if (auto* existing = dynamic_cast<F*>(f.get())) {
            // The copy takes the original's place in the list, so the order of the filters holds,
            // and a filter object that is also used elsewhere is not changed by the tween.
            auto mine = std::make_shared<F>(*existing);
            f = mine;
            o.setFilters(std::move(list));
            return mine;
        }
    }
    auto mine = make();
    list.push_back(mine);
    o.setFilters(std::move(list));
    return mine;
}

void putFilter(DisplayObject& o, const FilterPtr& f)
{
    auto list = o.filters();
    // Compared by pointer: if the filters were replaced while the tween ran, its own filter is not
    // among them and is appended again.
    if (std::find(list.begin(), list.end(), f) == list.end())
        list.push_back(f);
    o.setFilters(std::move(list)); // written again so that a cached picture is redrawn
}

void dropFilter(DisplayObject& o, const FilterPtr& f)
{
    auto list = o.filters();
    std::erase(list, f);
    o.setFilters(std::move(list));
}

std::uint32_t rgbFrom(double r, double g, double b)
{
    // Clamped before packing: if an ease overshoots and gives 300, it becomes 255 instead of
    // spilling into the bits of the neighbouring colour.
    auto c = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 255.0))); };
    return (c(r) << 16) | (c(g) << 8) | c(b);
}

Channel scalar(std::function<double()> get, std::function<void(double)> set, double end)
{
    Channel ch;
    ch.get = [get] { return Values{get()}; };
    ch.set = [set](const Values& v, double, bool) { set(v[0]); };
    ch.to = {end};
    return ch;
}

// A live filter of class F tweened from its values (`read`) to `to` (`write` stores them): a
// private copy of the target's first F, or a new one from `make`, taken when the tween first reads
// or writes it. With `remove` it leaves the filters when the tween ends.
template <class F>
Channel filterChannel(DisplayObject* o, Values to, bool remove, std::function<std::shared_ptr<F>()> make,
                      std::function<Values(const F&)> read, std::function<void(F&, const Values&)> write)
{
    // One slot shared by get, set and finish. Whichever of get and set runs first fills it, and
    // the others then work on the same filter object.
    auto mine = std::make_shared<std::shared_ptr<F>>();
    auto own = [o, mine, make = std::move(make)]() -> F& {
        if (!*mine)
            *mine = ownFilter<F>(*o, make);
        return **mine;
    };
    Channel ch;
    ch.get = [own, read = std::move(read)] { return read(own()); };
    ch.to = std::move(to);
    ch.set = [o, mine, own, write = std::move(write)](const Values& val, double, bool) {
        write(own(), val);
        putFilter(*o, *mine);
    };
    if (remove)
        ch.finish = [o, mine] {
            if (*mine)
                dropFilter(*o, *mine);
        };
    return ch;
}

// The channels of the vars on a display object, with `to` set to the vars' values. `obj` is a
// raw pointer: the tween calls channels only while its weak hold on the target is alive.
std::vector<Channel> displayChannels(DisplayObject* o, const TweenVars& v)
{
    std::vector<Channel> out;
    // A value that is not set in the vars makes no channel, so the tween never writes that
    // property.
    auto add = [&](const std::optional<double>& val, std::function<double()> get, std::function<void(double)> set) {
        if (val)
            out.push_back(scalar(std::move(get), std::move(set), *val));
    };
    add(v.x, [o] { return o->x(); }, [o](double d) { o->setX(d); });
    add(v.y, [o] { return o->y(); }, [o](double d) { o->setY(d); });
    add(v.scaleX, [o] { return o->scaleX(); }, [o](double d) { o->setScaleX(d); });
    add(v.scaleY, [o] { return o->scaleY(); }, [o](double d) { o->setScaleY(d); });
    add(v.rotation, [o] { return o->rotation(); }, [o](double d) { o->setRotation(d); });
    add(v.rotationY, [o] { return o->rotationY(); }, [o](double d) { o->setRotationY(d); });
    add(v.alpha, [o] { return o->alpha(); }, [o](double d) { o->setAlpha(d); });
    add(v.width, [o] { return o->width(); }, [o](double d) { o->setWidth(d); });
    add(v.height, [o] { return o->height(); }, [o](double d) { o->setHeight(d); });
    if (v.autoAlpha) {
        Channel ch;
        ch.get = [o] { return Values{o->alpha()}; };
        ch.to = {*v.autoAlpha};
        // Visible while it fades towards something; hidden where it rests at 0.
        ch.set = [o, end = *v.autoAlpha](const Values& val, double k, bool atEnd) {
            o->setAlpha(val[0]);
            // Fading from 0 to 1, the object shows as soon as k is above 0, even if the eased
            // alpha is still 0. Fading to 0, only the alpha counts, so it hides once that reaches
            // 0.
            const bool running = !atEnd && k > 0 && end > 0;
            o->setVisible(val[0] > 0 || running);
        };
        out.push_back(std::move(ch));
    }
    // The three share one channel because they write the same transform. colorTransform wins over
    // tint, and tint over removeTint, which leaves `end` as a default transform.
    if (v.tint || v.removeTint || v.colorTransform) {
        Channel ch;
        ch.get = [o] { return ctValues(o->colorTransform()); };
        ColorTransform end;
        const ColorTransform now = o->colorTransform();
        if (v.colorTransform)
            end = *v.colorTransform;
        else {
            if (v.tint)
                end = ColorTransform::tint(*v.tint, 1.0);
            end.alphaMultiplier = now.alphaMultiplier; // a tint leaves alpha alone
            end.alphaOffset = now.alphaOffset;
        }
        ch.to = ctValues(end);
        ch.set = [o](const Values& val, double, bool) { o->setColorTransform(ctFrom(val)); };
        out.push_back(std::move(ch));
    }
    if (v.blurFilter) {
        const BlurVars b = *v.blurFilter;
        // With no blur on the target yet, the tween starts from a new one of 0 by 0, so the blur
        // grows from nothing.
        out.push_back(filterChannel<BlurFilter>(
            o, {b.blurX, b.blurY}, b.remove, [b] { return std::make_shared<BlurFilter>(0, 0, b.quality); },
            [](const BlurFilter& f) { return Values{f.blurX, f.blurY}; },
            [b](BlurFilter& f, const Values& val) {
                // An overshooting ease can give a negative size, hence the floor at 0.
                f.blurX = std::max(0.0, val[0]);
                f.blurY = std::max(0.0, val[1]);
                f.quality = b.quality;
            }));
    }
    if (v.glowFilter) {
        const GlowVars g = *v.glowFilter;
        // The colour is tweened channel by channel.
        auto values = [](std::uint32_t color, double alpha, double blurX, double blurY, double strength) {
            // The write below relies on this order: colour in 0 to 2, alpha 3, blur 4 and 5,
            // strength 6. The colour 0xFF8000 gives 255, 128, 0.
            return Values{double((color >> 16) & 0xFF), double((color >> 8) & 0xFF), double(color & 0xFF), alpha,
                          blurX, blurY, strength};
        };
        // A new glow starts with the end's colour and strength but no alpha or blur, so it fades
        // in without passing through other colours.
        out.push_back(filterChannel<GlowFilter>(
            o, values(g.color, g.alpha, g.blurX, g.blurY, g.strength), g.remove,
            [g] { return std::make_shared<GlowFilter>(g.color, 0, 0, 0, g.strength, g.quality, g.inner, g.knockout); },
            [values](const GlowFilter& f) { return values(f.color, f.alpha, f.blurX, f.blurY, f.strength); },
            [g](GlowFilter& f, const Values& val) {
                f.color = rgbFrom(val[0], val[1], val[2]);
                f.alpha = std::clamp(val[3], 0.0, 1.0);
                f.blurX = std::max(0.0, val[4]);
                f.blurY = std::max(0.0, val[5]);
                f.strength = std::max(0.0, val[6]);
                // Quality, inner and knockout are not interpolated; they take the vars' values at
                // the first write.
                f.quality = g.quality;
                f.inner = g.inner;
                f.knockout = g.knockout;
            }));
    }
    if (v.colorMatrixFilter) {
        const ColorMatrixVars c = *v.colorMatrixFilter;
        // Hue, saturation and brightness are turned into one matrix here, and the tween moves its
        // entries in straight lines, not the three settings themselves. Without an existing filter
        // it starts from the identity.
        const auto end = ColorMatrixFilter::fromHueSaturationBrightness(c.hue, c.saturation, c.brightness);
        out.push_back(filterChannel<ColorMatrixFilter>(
            o, Values(end.begin(), end.end()), c.remove,
            [] { return std::make_shared<ColorMatrixFilter>(ColorMatrixFilter::identity()); },
            [](const ColorMatrixFilter& f) { return Values(f.matrix.begin(), f.matrix.end()); },
            [](ColorMatrixFilter& f, const Values& val) { std::copy(val.begin(), val.end(), f.matrix.begin()); }));
    }
    return out;
}

std::vector<Channel> propChannels(const TweenVars& v)
{
    std::vector<Channel> out;
    for (const auto& p : v.props) {
        // Both functions are needed, one for the start value and one for the writes; a property
        // lacking either is skipped.
        if (!p.get || !p.set)
            continue;
        // The program's own getter and setter; a failing read counts as the end value.
        auto get = [get = p.get, end = p.end] {
            // Set beforehand, so that a read that throws leaves start and end equal: the property
            // then goes straight to its end value.
            double value = end;
            UncaughtError::guard("a tweened property", [&] { value = get(); });
            return value;
        };
        auto set = [set = p.set](double value) { UncaughtError::guard("a tweened property", [&] { set(value); }); };
        out.push_back(scalar(std::move(get), std::move(set), p.end));
    }
    return out;
}

// One tween or delayed call. It waits out its delay, is started once and ends as done, which is
// never taken back; a pause can come before or after the start.
class TweenImpl final : public TweenInstance {
public:
    // Identity for kill and isTweening: the target as a DisplayObject* and as its full object.
    const void* key = nullptr;
    // The two addresses differ when the DisplayObject part does not lie at the start of the whole
    // object. matches accepts either, so a caller may pass any of the two pointers.
    const void* fullKey = nullptr;
    bool isCall = false;
    std::weak_ptr<void> target;
    // An empty weak_ptr also reports itself expired, so this flag tells a tween without a target
    // from one whose target is gone.
    bool hasTarget = false;
    DisplayObject* display = nullptr;
    TweenVars vars;
    bool reversed = false; // from(): channels built at once, ending at the values found
    double createdAt = 0, delayMs = 0, durationMs = 0;
    bool started = false, done = false, paused = false;
    double pausedAt = 0, pausedFor = 0;
    std::vector<Channel> channels;

    void kill(bool complete) override;
    void pause() override;
    void resume() override;
    bool isActive() const override { return !done; }
    bool isPaused() const override { return paused; }

    // Pauses do not count. Created at 1000, paused at 1200 and resumed at 1500, a tween has
    // pausedFor 300 and is at 500 when the clock shows 1800. While paused, `now` cancels out and
    // the result stands still.
    double elapsed(double now) const { return now - createdAt - pausedFor - (paused ? now - pausedAt : 0); }
    bool targetGone() const { return hasTarget && target.expired(); }
    bool running(double now) const { return !done && !paused && elapsed(now) + kTimeSlack >= delayMs; }
    // A null pointer matches nothing, so calls made without an owner cannot be hit by accident.
    bool matches(const void* p) const { return p && (p == key || p == fullKey); }
    // Whether render(now) has something to do (the test it makes itself).
    bool dueBy(double now) const { return !done && !paused && !(elapsed(now) - delayMs + kTimeSlack < 0); }

    void buildChannels()
    {
        // Reads the target through the raw pointer, so callers check first that it still lives.
        channels = display ? displayChannels(display, vars) : std::vector<Channel>{};
        auto props = propChannels(vars);
        std::move(props.begin(), props.end(), std::back_inserter(channels));
    }
    void readStarts()
    {
        // All starts are read before any channel's values are written, so one setter cannot shift
        // the start of another property.
        for (auto& ch : channels)
            ch.from = ch.get();
    }
    void apply(double k, bool atEnd)
    {
        for (auto& ch : channels) {
            Values v(ch.from.size());
            // From 10 to 30 at k = 0.25 gives 15. The last write takes `to` itself, so rounding or
            // an ease that does not end on exactly 1 leaves no remainder.
            for (std::size_t i = 0; i < v.size() && i < ch.to.size(); ++i)
                v[i] = atEnd ? ch.to[i] : ch.from[i] + (ch.to[i] - ch.from[i]) * k;
            ch.set(v, k, atEnd);
        }
    }
    void start()
    {
        // Set before onStart runs: a callback that kills the tween with completion would otherwise
        // start it a second time.
        started = true;
        if (!reversed) {
            buildChannels();
            readStarts();
        }
        callBack(vars.onStart, "a tween's start");
    }
    void finishNow()
    {
        // Set first, so that a kill from within the callback returns at once and onComplete cannot
        // run twice.
        done = true;
        if (!targetGone())
            for (auto& ch : channels)
                if (ch.finish)
                    ch.finish();
        if (vars.onComplete) {
            auto fn = vars.onComplete;
            callBack(fn, isCall ? "a delayed call" : "a tween's completion");
        }
    }
    // Moves the tween to the clock's time.
    void render(double now)
    {
        if (done || paused)
            return;
        // A tween whose target is gone ends silently: neither its channels nor onComplete run.
        if (targetGone()) {
            done = true;
            return;
        }
        const double t = elapsed(now) - delayMs;
        if (t + kTimeSlack < 0)
            return; // in the delay: from-values stay as they were applied
        // Holds the tween until the end of this function, since a callback may drop other
        // references to it.
        auto self = std::static_pointer_cast<TweenImpl>(keepSelf.lock());
        if (!started) {
            start();
            // onStart may have killed the tween or let the target go; the channels must not be
            // touched after that.
            if (done || targetGone())
                return;
        }
        // The test for no duration also keeps the division below from dividing by zero. With a
        // delay of 200 and a duration of 1000, a tween 700 ms old has t = 500 and asks the ease
        // for 0.5.
        const bool atEnd = durationMs <= 0 || t + kTimeSlack >= durationMs;
        const double k = atEnd ? 1.0 : vars.ease.valueAt(std::clamp(t / durationMs, 0.0, 1.0));
        apply(k, atEnd);
        callBack(vars.onUpdate, "a tween's update");
        // onUpdate may have killed the tween, in which case it must not complete.
        if (atEnd && !done)
            finishNow();
    }
    std::weak_ptr<TweenInstance> keepSelf;
};

struct Engine {
    std::vector<std::shared_ptr<TweenImpl>> tweens;
    // Only tweens that pauseAll itself paused, so those already paused by then stay paused after
    // resumeAll. The weak references do not keep ended tweens alive.
    std::vector<std::weak_ptr<TweenImpl>> pausedByAll;
};

Engine& engine()
{
    static Engine e;
    return e;
}

std::shared_ptr<TweenImpl> make(double seconds, TweenVars vars)
{
    auto t = std::make_shared<TweenImpl>();
    // Weak, as a strong reference to itself would keep the tween from ever being freed.
    t->keepSelf = t;
    t->createdAt = clockNow();
    // A negative, infinite or NaN time counts as 0. The delay is read from the vars before they
    // are moved away below.
    t->durationMs = std::isfinite(seconds) ? std::max(0.0, seconds * 1000.0) : 0.0;
    t->delayMs = std::isfinite(vars.delay) ? std::max(0.0, vars.delay * 1000.0) : 0.0;
    t->vars = std::move(vars);
    return t;
}

// The handle for a call without a target. It never enters the engine, and being done already it
// makes kill and pause return at once.
std::shared_ptr<TweenImpl> finished()
{
    auto t = std::make_shared<TweenImpl>();
    t->done = true;
    return t;
}

void TweenImpl::kill(bool complete)
{
    if (done)
        return;
    // Without completion the values stay where they are, no callback runs, and a filter marked for
    // removal stays on, because only finishNow takes it off.
    if (!complete || targetGone()) {
        done = true;
        return;
    }
    auto self = std::static_pointer_cast<TweenImpl>(keepSelf.lock());
    paused = false;
    // A tween killed with completion while in its delay is started first, so onStart, onUpdate and
    // onComplete still come in that order.
    if (!started) {
        start();
        if (done || targetGone()) {
            done = true;
            return;
        }
    }
    apply(1.0, true);
    callBack(vars.onUpdate, "a tween's update");
    if (!done)
        finishNow();
}

void TweenImpl::pause()
{
    if (done || paused)
        return;
    paused = true;
    pausedAt = clockNow();
}

void TweenImpl::resume()
{
    if (!paused)
        return;
    pausedFor += clockNow() - pausedAt;
    paused = false;
}

TweenHandle add(std::shared_ptr<TweenImpl> t)
{
    engine().tweens.push_back(t);
    return t;
}

// A tween of a display object, known by its address as a DisplayObject and as its own class.
std::shared_ptr<TweenImpl> makeFor(const DisplayObjectPtr& target, double seconds, TweenVars vars)
{
    auto t = make(seconds, std::move(vars));
    t->key = target.get();
    // This cast gives the address of the whole object, whatever its class, which is what a caller
    // holding a pointer to the derived class may pass.
    t->fullKey = dynamic_cast<const void*>(target.get());
    t->target = target;
    t->hasTarget = true;
    t->display = target.get();
    return t;
}

// Into the engine; one of no duration and no delay jumps to its end at once.
TweenHandle launch(std::shared_ptr<TweenImpl> t)
{
    // Listed before it renders, so that callbacks run by that first render can find and kill it.
    add(t);
    if (t->durationMs <= 0 && t->delayMs <= 0)
        t->render(clockNow());
    return t;
}

// Copies of the live list: callbacks may add or kill tweens while we walk it.
std::vector<std::shared_ptr<TweenImpl>> snapshot()
{
    return engine().tweens;
}

} // namespace

TweenHandle Tween::to(const DisplayObjectPtr& target, double seconds, TweenVars vars)
{
    if (!target)
        return finished();
    return launch(makeFor(target, seconds, std::move(vars)));
}

TweenHandle Tween::from(const DisplayObjectPtr& target, double seconds, TweenVars vars)
{
    if (!target)
        return finished();
    auto t = makeFor(target, seconds, std::move(vars));
    t->reversed = true;
    // The vars are where it starts: the channels end at the values found now, and the start
    // values show at once.
    t->buildChannels();
    // With x at 100 and 0 in the vars, the channel is built with `to` = 0; the swap makes it run
    // from 0 to the 100 read now. A later change of x by others does not move that end.
    for (auto& ch : t->channels) {
        ch.from = ch.to;
        ch.to = ch.get();
    }
    t->apply(0.0, false);
    return launch(std::move(t));
}

TweenHandle Tween::to(std::weak_ptr<void> owner, double seconds, TweenVars vars)
{
    auto t = make(seconds, std::move(vars));
    const std::weak_ptr<void> empty;
    // True for an owner that has already expired, false for a weak_ptr that never had one. The
    // first kind ends at its first render, the second runs without a target.
    t->hasTarget = owner.owner_before(empty) || empty.owner_before(owner);
    if (auto o = owner.lock())
        t->key = t->fullKey = o.get();
    t->target = std::move(owner);
    return launch(std::move(t));
}

TweenHandle Tween::delayedCall(double seconds, std::function<void()> fn, const void* owner)
{
    TweenVars v;
    v.delay = seconds;
    v.onComplete = std::move(fn);
    auto t = make(0, std::move(v));
    t->isCall = true;
    // The owner is just a key and is never dereferenced. The call is made even if the owner is
    // gone by then, unless killDelayedCallsTo came first.
    t->key = t->fullKey = owner;
    // Not launched, so a call with no delay still waits for the next update instead of running
    // inside this function.
    return add(t);
}

void Tween::killTweensOf(const void* target, bool complete)
{
    if (!target)
        return;
    // Takes in paused tweens and those still in their delay, which isTweening does not report.
    for (auto& t : snapshot())
        if (!t->isCall && !t->done && t->matches(target))
            t->kill(complete);
}

void Tween::killDelayedCallsTo(const void* owner)
{
    if (!owner)
        return;
    for (auto& t : snapshot())
        if (t->isCall && t->matches(owner))
            t->kill(false);
}

void Tween::killAll(bool complete)
{
    // Delayed calls are included: with completion they are made now, ahead of time. Tweens added
    // by callbacks on the way are not in the copy and live on.
    for (auto& t : snapshot())
        t->kill(complete);
}

void Tween::pauseAll()
{
    auto& e = engine();
    for (auto& t : e.tweens)
        if (!t->done && !t->paused) {
            t->pause();
            e.pausedByAll.push_back(t);
        }
}

void Tween::resumeAll()
{
    auto& e = engine();
    auto paused = std::move(e.pausedByAll);
    e.pausedByAll.clear();
    for (auto& w : paused)
        if (auto t = w.lock())
            t->resume();
}

bool Tween::isTweening(const void* target)
{
    if (!target)
        return false;
    const double now = clockNow();
    for (const auto& t : engine().tweens)
        if (!t->isCall && t->matches(target) && t->running(now))
            return true;
    return false;
}

int Tween::activeCount()
{
    int n = 0;
    // Counted by flag, since done tweens stay in the list until the next update. Paused ones count
    // as active.
    for (const auto& t : engine().tweens)
        n += t->done ? 0 : 1;
    return n;
}

void Tween::update(double nowMs)
{
    // In the order they were added, so of two tweens on the same property the later one has the
    // last word. One added by a callback here is first reached by the next update, unless its
    // launch renders it at once.
    for (auto& t : snapshot())
        t->render(nowMs);
    std::erase_if(engine().tweens, [](const std::shared_ptr<TweenImpl>& t) { return t->done; });
}

std::optional<double> Tween::nextDue()
{
    std::optional<double> next;
    for (const auto& t : engine().tweens)
        if (!t->done && !t->paused) {
            // The moment the delay ends: created at 1000, paused for 50 and delayed by 200 gives
            // 1250. For a tween under way this lies in the past, meaning there is work at any
            // time.
            const double due = t->createdAt + t->pausedFor + t->delayMs;
            next = next ? std::min(*next, due) : due;
        }
    return next;
}

bool Tween::anyDueBy(double now)
{
    return std::any_of(engine().tweens.begin(), engine().tweens.end(),
                       [now](const std::shared_ptr<TweenImpl>& t) { return t->dueBy(now); });
}

void Tween::resetAll()
{
    auto& e = engine();
    // Emptied before the tweens are released at the end of the function, so code run by their
    // destruction sees an empty engine. No callback is sent; the done flag tells handles still
    // held elsewhere that the tween is over.
    auto all = std::move(e.tweens);
    e.tweens.clear();
    e.pausedByAll.clear();
    for (auto& t : all)
        t->done = true;
}

} // namespace runtime
