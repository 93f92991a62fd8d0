#include "display/backgrounds/assets/HillsBackground.h"
#include "AppContext.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcHills, "flumora.backgrounds")

namespace flumora {

namespace {

constexpr double WASH_DELAY = 0.7;
constexpr double WASH_FADE = 1.5;
constexpr double COLOUR_DELAY = 2.8;
constexpr double COLOUR_FADE = 2;
constexpr double HIDE_TIME = 1;
constexpr double DIM_WAIT = 1;
constexpr double DIM_TIME = 1.6;
const char* const LAYERS[] = {"back", "mid", "front"};

std::shared_ptr<runtime::Sprite> buildDrawing(const vozevozeruvu::Asset& asset)
{
    runtime::DisplayObjectPtr built = asset.build ? asset.build() : nullptr;
    if (auto sprite = std::dynamic_pointer_cast<runtime::Sprite>(built))
        return sprite;
    qCWarning(lcHills) << "hills drawing" << asset.name << "did not build - showing the sky alone";
    return std::make_shared<runtime::Sprite>();
}

} // namespace

HillsBackground::HillsBackground(const vozevozeruvu::Asset& sky, const vozevozeruvu::Asset& drawing, double drawingX,
                                 double drawingY)
{
    drawBackground();
    bmpBlueWash = std::make_shared<runtime::Bitmap>(vozevozeruvu::BitmapLibraryManager::getBitmapData(sky), true, true);
    bmpBlueWash->setPosition(AppContext::screenRect().x(), 0);
    addChild(bmpBlueWash);
    spriteAssets = buildDrawing(drawing);
    spriteAssets->setPosition(drawingX, drawingY);
    addChild(spriteAssets);
}

void HillsBackground::show()
{
    if (!spriteAssets)
        return;
    bmpBlueWash->setAlpha(0);
    runtime::TweenVars wash;
    wash.alpha = 1;
    wash.delay = WASH_DELAY;
    runtime::Tween::to(bmpBlueWash, WASH_FADE, std::move(wash));

    for (const char* name : LAYERS) {
        auto layer = std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(
            spriteAssets->getChildByName(QString::fromLatin1(name)));
        if (layer)
            popupLayer(*layer);
    }

    stopDimming();
    spriteAssets->setColorTransform(towardBlack(1));
    runtime::TweenVars colours;
    colours.colorTransform = runtime::ColorTransform();
    colours.delay = COLOUR_DELAY;
    darkenTween = runtime::Tween::to(spriteAssets, COLOUR_FADE, std::move(colours));
}

void HillsBackground::hide()
{
    runtime::TweenVars vars;
    vars.alpha = 0;
    std::weak_ptr<runtime::EventDispatcher> weakSelf = weak_from_this();
    vars.onComplete = [weakSelf] {
        if (auto self = std::static_pointer_cast<HillsBackground>(weakSelf.lock()))
            self->dispatchHideComplete();
    };
    runtime::Tween::to(sharedFromThis(), HIDE_TIME, std::move(vars));
}

void HillsBackground::darken(double delay, bool immediate)
{
    if (!spriteAssets)
        return;
    stopDimming();
    if (immediate) {
        spriteAssets->setColorTransform(towardBlack(1));
        return;
    }
    runtime::TweenVars vars;
    vars.colorTransform = towardBlack(1);
    vars.delay = DIM_WAIT + delay;
    darkenTween = runtime::Tween::to(spriteAssets, DIM_TIME, std::move(vars));
}

void HillsBackground::lighten(double delay)
{
    if (!spriteAssets)
        return;
    stopDimming();
    // Dark at once, then brightened: a lighten with no darken before it flashes to black first.
    spriteAssets->setColorTransform(runtime::ColorTransform());
    spriteAssets->setColorTransform(towardBlack(1));
    runtime::TweenVars vars;
    vars.colorTransform = runtime::ColorTransform();
    vars.delay = DIM_WAIT + delay;
    darkenTween = runtime::Tween::to(spriteAssets, DIM_TIME, std::move(vars));
}

void HillsBackground::shutdown()
{
    stopDimming();
    if (spriteAssets) {
        runtime::Tween::killTweensOf(spriteAssets.get());
        // The pieces' own rises too, so nothing moves a dropped drawing.
        for (const auto& layer : spriteAssets->children()) {
            if (auto container = std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(layer))
                for (const auto& piece : container->children())
                    runtime::Tween::killTweensOf(piece.get());
        }
        if (spriteAssets->numChildren() > 0) {
            auto first = std::dynamic_pointer_cast<runtime::Bitmap>(spriteAssets->getChildAt(0));
            // Only the flattened copy is ours to dispose; the sky and the pieces are shared pictures.
            if (first && first->name() == QLatin1String("cached") && first->bitmapData())
                first->bitmapData()->dispose();
        }
    }
    if (bmpBlueWash)
        runtime::Tween::killTweensOf(bmpBlueWash.get());
    runtime::Tween::killTweensOf(static_cast<runtime::DisplayObject*>(this));
    removeChildren();
    bmpBlueWash.reset();
    spriteAssets.reset();
}

} // namespace flumora
