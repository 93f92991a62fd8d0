/*
 * Fades a sky picture on two separate levels: entry and exit change the alpha of the whole
 * background, while dimming changes only the alpha of the picture inside it. Because of that, a
 * dimmed sky can fade out without first losing its dimming. After shutdown has dropped the
 * picture, darken and lighten do nothing.
 */
#include "flumora/display/backgrounds/assets/DaySky.h"
#include "flumora/AppContext.h"
#include "flumora/display/AssetLibrary.h"
#include "runtime/Tween.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"

namespace flumora {

namespace {

constexpr double FADE_TIME = 1;
constexpr double DIM_WAIT = 1;
constexpr double DIM_TIME = 1.6;
constexpr double DIM_ALPHA = 0.7;

} // namespace

DaySky::DaySky()
{
    drawBackground();
    bmpDaySky = std::make_shared<runtime::Bitmap>(
        vozevozeruvu::BitmapLibraryManager::getBitmapData(AssetLibrary::DaySkyBitmap));
    bmpDaySky->setPosition(AppContext::screenRect().x(), 0);
    addChild(bmpDaySky);
}

void DaySky::show()
{
    setAlpha(0);
    runtime::TweenVars vars;
    vars.alpha = 1;
    runtime::Tween::to(sharedFromThis(), FADE_TIME, std::move(vars));
}

void DaySky::hide()
{
    runtime::TweenVars vars;
    vars.alpha = 0;
    // The callback holds only a weak pointer, so it does not keep the background alive; if that is
    // gone, nothing is sent.
    std::weak_ptr<runtime::EventDispatcher> weakSelf = weak_from_this();
    vars.onComplete = [weakSelf] {
        if (auto self = std::static_pointer_cast<DaySky>(weakSelf.lock()))
            self->dispatchHideComplete();
    };
    runtime::Tween::to(sharedFromThis(), FADE_TIME, std::move(vars));
}

void DaySky::darken(double delay, bool immediate)
{
    if (!bmpDaySky)
        return;
    // Stopped before either branch, since a tween left running would move the alpha away from the
    // value set here.
    stopDimming();
    if (immediate) {
        bmpDaySky->setAlpha(DIM_ALPHA);
        return;
    }
    runtime::TweenVars vars;
    vars.alpha = DIM_ALPHA;
    // darken(0.5) waits 1.5 s, dims for 1.6 s and is done after 3.1 s.
    vars.delay = DIM_WAIT + delay;
    darkenTween = runtime::Tween::to(bmpDaySky, DIM_TIME, std::move(vars));
}

void DaySky::lighten(double delay)
{
    if (!bmpDaySky)
        return;
    stopDimming();
    runtime::TweenVars vars;
    // Brightens from whatever alpha the stopped dimming had reached, so there is no jump.
    vars.alpha = 1;
    vars.delay = DIM_WAIT + delay;
    darkenTween = runtime::Tween::to(bmpDaySky, DIM_TIME, std::move(vars));
}

void DaySky::shutdown()
{
    stopDimming();
    runtime::Tween::killTweensOf(static_cast<runtime::DisplayObject*>(this));
    if (bmpDaySky) {
        runtime::Tween::killTweensOf(bmpDaySky.get());
        removeChild(bmpDaySky.get());
        bmpDaySky.reset();
    }
}

} // namespace flumora
