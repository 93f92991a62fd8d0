#pragma once
#include "display/backgrounds/Background.h"
#include "runtime/Bitmap.h"
#include "runtime/Sprite.h"
#include "runtime/Tween.h"
#include "vozevozeruvu/display/Asset.h"
#include <memory>

namespace flumora {

// The shared design of the night and snowy hills: a sky picture with a layered hills drawing
// ("back", "mid", "front") whose pieces bounce up from below the screen. Dimming tints the whole
// drawing toward black.
class HillsBackground : public Background {
public:
    void show() override;
    void hide() override;
    void darken(double delay = 0, bool immediate = false) override;
    void lighten(double delay = 0) override;
    void shutdown() override;

    // The hills drawing. Public so a screen can put its own pieces among the hills; they take the
    // drawing's tint too.
    std::shared_ptr<runtime::Sprite> spriteAssets;

protected:
    HillsBackground(const vozevozeruvu::Asset& sky, const vozevozeruvu::Asset& drawing, double drawingX,
                    double drawingY);

    runtime::BitmapPtr bmpBlueWash;
};

} // namespace flumora
