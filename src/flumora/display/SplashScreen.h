#pragma once
#include "runtime/Bitmap.h"
#include "runtime/Sprite.h"

namespace flumora {

// The maker's splash picture over white, centred on the screen. show() holds it for 3.8 s, then
// hide() fades the whole splash out over 0.4 s and sends a non-bubbling UIEvent "hideComplete".
class SplashScreen : public runtime::Sprite {
public:
    static constexpr double HOLD_SECONDS = 3.8;
    static constexpr double FADE_SECONDS = 0.4;

    SplashScreen();
    ~SplashScreen() override;

    void show();
    void hide();
    // Stops the hold and the fade and drops the picture; the owner removes the splash itself.
    void shutdown();

    const runtime::BitmapPtr& picture() const { return m_picture; }

private:
    runtime::BitmapPtr m_picture;
};

} // namespace flumora
