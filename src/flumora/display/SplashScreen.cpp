#include "flumora/display/SplashScreen.h"
#include "flumora/AppContext.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/events/UIEvent.h"
#include "runtime/Tween.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"
#include <cmath>

namespace flumora {

SplashScreen::SplashScreen()
{
    m_picture = std::make_shared<runtime::Bitmap>(
        vozevozeruvu::BitmapLibraryManager::getBitmapData(AssetLibrary::BntSplashBitmap), true, true);
    const runtime::Rect& screen = AppContext::screenRect();
    // Whole pixels, so a picture of odd size stays sharp.
    m_picture->setPosition(std::floor(screen.x() + screen.width() / 2 - m_picture->width() / 2),
                           std::floor(screen.y() + screen.height() / 2 - m_picture->height() / 2));
    graphics().beginFill(0xFFFFFF, 1);
    graphics().drawRect(m_picture->x(), m_picture->y(), m_picture->width(), m_picture->height());
    graphics().endFill();
    addChild(m_picture);
}

SplashScreen::~SplashScreen() = default;

void SplashScreen::show()
{
    runtime::Tween::delayedCall(HOLD_SECONDS, [weak = std::weak_ptr<runtime::DisplayObject>(sharedFromThis())] {
        if (auto self = std::static_pointer_cast<SplashScreen>(weak.lock()))
            self->hide();
    }, this);
}

void SplashScreen::hide()
{
    // Without the white ground the whole splash fades, not just the picture.
    graphics().clear();
    runtime::TweenVars vars;
    vars.alpha = 0;
    vars.onComplete = [this] {
        UIEvent done(UIEvent::HIDE_COMPLETE);
        dispatchEvent(done);
    };
    runtime::Tween::to(sharedFromThis(), FADE_SECONDS, std::move(vars));
}

void SplashScreen::shutdown()
{
    // A splash shut down early must not fade or report later.
    runtime::Tween::killDelayedCallsTo(this);
    runtime::Tween::killTweensOf(this);
    if (m_picture) {
        runtime::Tween::killTweensOf(m_picture.get());
        removeChild(m_picture.get());
        m_picture.reset();
    }
}

} // namespace flumora
