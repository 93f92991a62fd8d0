#pragma once
#include "runtime/DisplayObject.h"
#include "runtime/Ease.h"
#include "runtime/Geometry.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace runtime {

struct BlurVars {
    double blurX = 0, blurY = 0;
    int quality = 1;
    bool remove = false; // drop the filter at the end
};
struct GlowVars {
    std::uint32_t color = 0xFFFFFF;
    double alpha = 1, blurX = 0, blurY = 0, strength = 1;
    int quality = 1;
    bool inner = false, knockout = false, remove = false;
};
// Colour-matrix property: the matrix is ColorMatrixFilter::fromHueSaturationBrightness.
struct ColorMatrixVars {
    double hue = 0, saturation = 1, brightness = 1;
    bool remove = false;
};
// Any numeric property by getter and setter.
struct NumericProp {
    std::function<double()> get;
    std::function<void(double)> set;
    double end = 0;
};

// The settings of one tween. Unset fields are not tweened.
struct TweenVars {
    std::optional<double> x, y, scaleX, scaleY, rotation, rotationY, alpha, width, height;
    // Alpha that also sets visible = (alpha > 0) when the tween ends at 0, and visible = true at start.
    std::optional<double> autoAlpha;
    std::optional<std::uint32_t> tint; // towards a solid tint of this colour
    bool removeTint = false;           // towards no tint
    std::optional<ColorTransform> colorTransform;
    std::optional<BlurVars> blurFilter;
    std::optional<GlowVars> glowFilter;
    std::optional<ColorMatrixVars> colorMatrixFilter;
    std::vector<NumericProp> props;

    double delay = 0;                  // seconds
    Ease ease = Ease::quadOut();
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
};

class TweenInstance;
using TweenHandle = std::shared_ptr<TweenInstance>;

// The tweening engine on the runtime clock (durations and delays in seconds).
// A new tween never kills another: tweens of the same property on the same target all run, the
// one made last writes last. Targets are held weakly: a tween of an object that is gone ends.
// A `to` tween reads its start values when its delay is over. One of no duration and no delay
// jumps to its end (completion included) at once; a delayed call of no delay fires in the next
// frame. The filter properties work on a filter of that class in the target's live filters (a
// copy of it, so a filter shared with other objects is left alone), adding one if there is none.
// kill/isTweening take the target's address as a DisplayObject* or as its own class's pointer.
class Tween {
public:
    static TweenHandle to(const DisplayObjectPtr& target, double seconds, TweenVars vars);
    // Any display class's pointer (without it a SpritePtr would fit both overloads of `to`).
    template <class T, class = std::enable_if_t<std::is_base_of_v<DisplayObject, T>>>
    static TweenHandle to(const std::shared_ptr<T>& target, double seconds, TweenVars vars)
    {
        return to(DisplayObjectPtr(target), seconds, std::move(vars));
    }
    // Start values applied at once (when made) and held while the delay runs; ends at the values
    // the target had before.
    static TweenHandle from(const DisplayObjectPtr& target, double seconds, TweenVars vars);
    // Custom numeric properties only (vars.props); `owner` identifies the tween for kill/isTweening.
    static TweenHandle to(std::weak_ptr<void> owner, double seconds, TweenVars vars);
    // Calls fn after `seconds`; `owner` (may be null) lets killDelayedCallsTo cancel it.
    static TweenHandle delayedCall(double seconds, std::function<void()> fn, const void* owner = nullptr);

    // Ends every tween of the target. With complete, each jumps to its end values and runs its
    // completion first.
    static void killTweensOf(const void* target, bool complete = false);
    static void killDelayedCallsTo(const void* owner);
    static void killAll(bool complete = false);
    // Pauses what runs at this moment; resumeAll resumes exactly those.
    static void pauseAll();
    static void resumeAll();
    // A tween runs from the end of its delay until it finishes, unless paused.
    static bool isTweening(const void* target);
    // Tweens and delayed calls not yet finished or killed (paused ones included).
    static int activeCount();

private:
    friend class Stage;
    // Step 3 of a frame: every tween and delayed call moves to the clock's time.
    static void update(double nowMs);
    // Ends everything without completion (the stage going away).
    static void resetAll();
    // The earliest clock time at which a tween or delayed call has something to do in a frame
    // (its delay ends; at or before now for one that runs), if any has. Paused ones have not.
    static std::optional<double> nextDue();
    // Whether update(now) would move a tween or fire a delayed call.
    static bool anyDueBy(double now);
};

class TweenInstance {
public:
    virtual ~TweenInstance() = default;
    virtual void kill(bool complete = false) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual bool isActive() const = 0; // not finished and not killed
    virtual bool isPaused() const = 0;
};

} // namespace runtime
