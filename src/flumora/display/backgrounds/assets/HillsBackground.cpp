/*
 * Builds a scene from a sky picture and a layered drawing, and animates the two separately. On
 * entry the sky fades in while the pieces of each layer rise in black and then gain their colour;
 * once the slowest layer is due to have risen, neighbouring layers are redrawn into single
 * pictures to save drawing work. Entry colouring, darken and lighten share one tween, so the
 * latest of them wins. A null spriteAssets marks a background that has been shut down.
 */
#include "flumora/display/backgrounds/assets/HillsBackground.h"
#include "flumora/AppContext.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"
#include <QLoggingCategory>
#include <algorithm>
#include <cmath>
#include <iterator>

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

bool isLayer(const runtime::DisplayObject& child)
{
    return std::any_of(std::begin(LAYERS), std::end(LAYERS),
                       [&child](const char* name) { return child.name() == QLatin1String(name); });
}

// A picture the background drew itself: its pixels are nobody else's.
void disposeIfFlat(const runtime::DisplayObject& child)
{
    // The name is checked as well as the type, so a bitmap that a screen put into the drawing is
    // left alone.
    auto* flat = dynamic_cast<const runtime::Bitmap*>(&child);
    if (flat && flat->name() == HillsBackground::FLAT_NAME && flat->bitmapData())
        flat->bitmapData()->dispose();
}

std::shared_ptr<runtime::Sprite> buildDrawing(const vozevozeruvu::Asset& asset)
{
    // A missing builder and a result that is no Sprite both end in an empty sprite, so the
    // constructor can place and add it without a test.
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

    double risen = 0;
    for (const char* name : LAYERS) {
        auto layer = std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(
            spriteAssets->getChildByName(QString::fromLatin1(name)));
        if (layer) {
            popupLayer(*layer);
            // The slowest layer sets the time: layers of 1.2, 1.5 and 1.4 s give a merge after 1.5
            // s.
            risen = std::max(risen, popupSeconds(*layer));
        }
    }
    std::weak_ptr<runtime::EventDispatcher> weakSelf = weak_from_this();
    // Registered under this background, so that shutdown can cancel the merge.
    runtime::Tween::delayedCall(risen, [weakSelf] {
        if (auto self = std::static_pointer_cast<HillsBackground>(weakSelf.lock()))
            self->mergeLayers();
    }, this);

    // The entry's brightening takes the dimming tween's place, so a darken or lighten during the
    // entry replaces it instead of competing with it.
    stopDimming();
    spriteAssets->setColorTransform(towardBlack(1));
    runtime::TweenVars colours;
    colours.colorTransform = runtime::ColorTransform();
    // The hills stay black for 2.8 s and reach their full colours after 4.8 s.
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

void HillsBackground::mergeLayers()
{
    if (!spriteAssets)
        return;
    // One moving piece is enough to leave all layers unmerged, because a picture taken now would
    // freeze it halfway.
    for (const auto& child : spriteAssets->children())
        if (auto layer = std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(child); layer && isLayer(*layer))
            for (const auto& piece : layer->children())
                if (runtime::Tween::isTweening(piece.get()))
                    return; // still moving: left as it is
    // The child count is read again on each pass because flatten shrinks it. With back, mid, a
    // screen's piece and front, the first pass turns back and mid into one picture at index 0, the
    // second steps over the piece at 1, and the third redraws front at 2, leaving three children.
    for (int i = 0; i < spriteAssets->numChildren();) {
        int run = 0;
        while (i + run < spriteAssets->numChildren() && isLayer(*spriteAssets->getChildAt(i + run)))
            ++run;
        // What lies off the screen never shows: the drawing does not move again.
        if (run > 0)
            flatten(i, run, spriteAssets->concatenatedMatrix().inverted().mapRect(AppContext::screenRect()));
        ++i;
    }
}

void HillsBackground::flatten(int first, int count, const std::optional<runtime::Rect>& within)
{
    // The caller must pass a range that lies within the children, and spriteAssets must still
    // exist; neither is tested here.
    std::vector<runtime::DisplayObjectPtr> parts;
    runtime::Rect bounds;
    for (int i = first; i < first + count; ++i) {
        const runtime::DisplayObjectPtr part = spriteAssets->getChildAt(i);
        const runtime::Rect b = part->getBounds(spriteAssets.get());
        // A part without area is left out, or its empty rectangle could stretch the union to a
        // place where nothing is drawn.
        if (b.width() > 0 && b.height() > 0)
            bounds = bounds.width() > 0 && bounds.height() > 0 ? bounds.united(b) : b;
        parts.push_back(part);
    }
    if (within)
        bounds = bounds.intersected(*within);
    // Whole pixels, so that nothing is resampled on the way.
    const int left = static_cast<int>(std::floor(bounds.left()));
    const int top = static_cast<int>(std::floor(bounds.top()));
    // Edges at 10.4 and 20.2 become 10 and 21, a width of 11. The minimum of 1 covers parts that
    // have no area or lie wholly outside the limit.
    const int width = std::max(1, static_cast<int>(std::ceil(bounds.right())) - left);
    const int height = std::max(1, static_cast<int>(std::ceil(bounds.bottom())) - top);
    const runtime::Matrix toPicture = runtime::Matrix::fromTranslate(-left, -top);
    auto picture = std::make_shared<runtime::BitmapData>(width, height, true, 0);
    auto drawnFrom = std::make_shared<std::vector<FlatPart>>();
    // Runs over the copied list, because removing children shifts their indexes. A hidden part is
    // removed as well, but is drawn nowhere.
    for (const runtime::DisplayObjectPtr& part : parts) {
        if (part->visible()) {
            picture->draw(*part, part->localMatrix() * toPicture, nullptr, nullptr, true);
            // For an earlier flat picture the new one takes over the original parts, each matrix
            // carried on through that picture's own place, since its pixels are disposed of below.
            if (auto earlier = m_flatParts.find(part.get()); earlier != m_flatParts.end()) {
                for (const FlatPart& p : *earlier->second)
                    drawnFrom->push_back({p.part, p.matrix * part->localMatrix() * toPicture});
            } else {
                drawnFrom->push_back({part, part->localMatrix() * toPicture});
            }
        }
        // The map is keyed by address, so the entry has to go before another object can come to
        // live at the same one.
        m_flatParts.erase(part.get());
        spriteAssets->removeChild(part.get());
        // Comes after the draw above, which still needs these pixels.
        disposeIfFlat(*part);
    }
    // Drawn again from its parts, as sharp, when the window's scale changes.
    picture->setRecipe([width, height, parts = FlatParts(drawnFrom)] {
        // The captured list keeps the removed parts alive, so they can be drawn again although
        // they have left the display list.
        auto again = std::make_shared<runtime::BitmapData>(width, height, true, 0);
        for (const FlatPart& p : *parts)
            again->draw(*p.part, p.matrix, nullptr, nullptr, true);
        return again;
    });
    auto flat = std::make_shared<runtime::Bitmap>(picture, true, true);
    m_flatParts[flat.get()] = drawnFrom;
    flat->setName(FLAT_NAME);
    flat->setPosition(left, top);
    // The whole run is gone by now, so index `first` puts the picture at the depth where the run
    // began and its neighbours keep their order.
    spriteAssets->addChildAt(flat, first);
}

void HillsBackground::shutdown()
{
    // A merge still waiting for its time must not run on a drawing that is being taken apart.
    runtime::Tween::killDelayedCallsTo(this);
    stopDimming();
    if (spriteAssets) {
        runtime::Tween::killTweensOf(spriteAssets.get());
        // The pieces' own rises too, so nothing moves a dropped drawing.
        for (const auto& layer : spriteAssets->children()) {
            if (auto container = std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(layer))
                for (const auto& piece : container->children())
                    runtime::Tween::killTweensOf(piece.get());
        }
        // Only the flattened copies are ours to dispose; the sky and the pieces are shared pictures.
        for (const auto& child : spriteAssets->children())
            disposeIfFlat(*child);
    }
    m_flatParts.clear();
    if (bmpBlueWash)
        runtime::Tween::killTweensOf(bmpBlueWash.get());
    runtime::Tween::killTweensOf(static_cast<runtime::DisplayObject*>(this));
    removeChildren();
    bmpBlueWash.reset();
    // show tests only spriteAssets before it uses the sky as well, so the two must be dropped
    // together. hide has no such test and still fades the background itself.
    spriteAssets.reset();
}

} // namespace flumora
