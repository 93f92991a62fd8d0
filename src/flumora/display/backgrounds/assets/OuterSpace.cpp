/*
 * Animates one picture through two separate properties: show and hide move its alpha, darken and
 * lighten its colour transform, so dimming leaves the picture opaque. Both act on the picture and
 * not on the background around it. After shutdown the picture is null and only hide still does
 * something: it reports its end after the usual fade time.
 */
#include "flumora/display/backgrounds/assets/OuterSpace.h"
#include "flumora/AppContext.h"
#include "flumora/display/AssetLibrary.h"
#include "runtime/Tween.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"

namespace flumora {

namespace {

constexpr double FADE_TIME = 1;
constexpr double DIM_WAIT = 1;
constexpr double DIM_TIME = 1.6;
// Dimmed space keeps 70 % of its brightness.
constexpr double DIM_AMOUNT = 0.3;

} // namespace

OuterSpace::OuterSpace()
{
    bmpOuterSpace = std::make_shared<runtime::Bitmap>(
        vozevozeruvu::BitmapLibraryManager::getBitmapData(AssetLibrary::SpaceSkyBitmap));
    bmpOuterSpace->setPosition(AppContext::screenRect().x(), 0);
    addChild(bmpOuterSpace);
}

void OuterSpace::show()
{
    if (!bmpOuterSpace)
        return;
    bmpOuterSpace->setAlpha(0);
    runtime::TweenVars vars;
    vars.alpha = 1;
    runtime::Tween::to(bmpOuterSpace, FADE_TIME, std::move(vars));
}

void OuterSpace::hide()
{
    std::weak_ptr<runtime::EventDispatcher> weakSelf = weak_from_this();
    // Shared by both ways out below, so the end is reported alike with or without a picture.
    auto done = [weakSelf] {
        if (auto self = std::static_pointer_cast<OuterSpace>(weakSelf.lock()))
            self->dispatchHideComplete();
    };
    if (!bmpOuterSpace) {
        // Already shut down: nothing to fade, but whoever waits still hears the end.
        runtime::Tween::delayedCall(FADE_TIME, done, this);
        return;
    }
    runtime::TweenVars vars;
    vars.alpha = 0;
    vars.onComplete = done;
    runtime::Tween::to(bmpOuterSpace, FADE_TIME, std::move(vars));
}

void OuterSpace::darken(double delay, bool immediate)
{
    if (!bmpOuterSpace)
        return;
    // Comes first, so that a running tween cannot overwrite a tint that is set at once.
    stopDimming();
    if (immediate) {
        bmpOuterSpace->setColorTransform(towardBlack(DIM_AMOUNT));
        return;
    }
    runtime::TweenVars vars;
    vars.colorTransform = towardBlack(DIM_AMOUNT);
    vars.delay = DIM_WAIT + delay;
    darkenTween = runtime::Tween::to(bmpOuterSpace, DIM_TIME, std::move(vars));
}

void OuterSpace::lighten(double delay)
{
    if (!bmpOuterSpace)
        return;
    stopDimming();
    setFilters({});
    bmpOuterSpace->setColorTransform(runtime::ColorTransform());
    // Begins from the dimmed state whatever the tint was: without a darken before it, the picture
    // drops to 70 % and stays there for a second plus the delay before it brightens.
    bmpOuterSpace->setColorTransform(towardBlack(DIM_AMOUNT));
    runtime::TweenVars vars;
    vars.colorTransform = runtime::ColorTransform();
    vars.delay = DIM_WAIT + delay;
    darkenTween = runtime::Tween::to(bmpOuterSpace, DIM_TIME, std::move(vars));
}

void OuterSpace::shutdown()
{
    stopDimming();
    runtime::Tween::killTweensOf(static_cast<runtime::DisplayObject*>(this));
    // Cancels the delayed report of a hide that was called when the picture was already gone.
    runtime::Tween::killDelayedCallsTo(this);
    if (bmpOuterSpace) {
        runtime::Tween::killTweensOf(bmpOuterSpace.get());
        removeChild(bmpOuterSpace.get());
        bmpOuterSpace.reset();
    }
}

} // namespace flumora
