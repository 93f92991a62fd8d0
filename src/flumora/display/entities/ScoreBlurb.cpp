/*
 * Runs a pop-up as two tweens on one inner container, a rise and then a vanish, and sends an event
 * when the second ends. The owner answers that event by removing the pop-up and shutting it down.
 */
#include "flumora/display/entities/ScoreBlurb.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/events/UIEvent.h"
#include "runtime/Tween.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"
#include <cmath>

namespace flumora {

ScoreBlurb::ScoreBlurb(int points)
    : m_points(points),
      m_inner(std::make_shared<runtime::Sprite>()),
      m_picture(std::make_shared<runtime::Bitmap>(
          vozevozeruvu::BitmapLibraryManager::getBitmapData(AssetLibrary::ScoreBlurbOneHundred), true, true))
{
    const auto& picture = m_picture->bitmapData();
    // Centres the picture on the origin in whole pixels: a width of 75 gives an x of -37.
    m_picture->setPosition(-std::floor(picture->width() / 2.0), -std::floor(picture->height() / 2.0));
    m_inner->addChild(m_picture);
    addChild(m_inner);

    runtime::TweenVars rise;
    // Relative to the pop-up itself, so the position the owner sets stays untouched: placed at y
    // 64, the picture's centre rises to 4.
    rise.y = -60;
    rise.alpha = 0.5;
    rise.scaleX = 1.3;
    rise.scaleY = 1;
    rise.ease = runtime::Ease::sineOut();
    runtime::Tween::to(m_inner, 0.6, std::move(rise));

    runtime::TweenVars vanish;
    vanish.scaleX = 0.1;
    vanish.scaleY = 0.1;
    vanish.alpha = 0;
    // Equals the rise's duration. Both tweens drive scale and alpha, so an overlap would have them
    // fight over the same values.
    vanish.delay = 0.6;
    vanish.ease = runtime::Ease::backIn();
    // The inner container lives only as long as this pop-up, so `this` is still there.
    vanish.onComplete = [this] {
        UIEvent done(UIEvent::SHOW_COMPLETE);
        // A listener may call shutdown() from here and release the container, so no member is used
        // after this call.
        dispatchEvent(done);
    };
    runtime::Tween::to(m_inner, 0.3, std::move(vanish));
}

ScoreBlurb::~ScoreBlurb() = default;

void ScoreBlurb::shutdown()
{
    if (m_inner) {
        // Stops a pending vanish from reporting completion after teardown.
        runtime::Tween::killTweensOf(m_inner.get());
        m_inner->removeChildren();
        removeChild(m_inner.get());
    }
    m_picture.reset();
    m_inner.reset();
}

} // namespace flumora
