#pragma once
#include "flumora/display/backgrounds/Background.h"
#include "runtime/Bitmap.h"

namespace flumora {

// A deep-space picture with no ground of its own: while it fades, the layer's black shows through.
class OuterSpace : public Background {
public:
    OuterSpace();
    void show() override;
    void hide() override;
    void darken(double delay = 0, bool immediate = false) override;
    void lighten(double delay = 0) override;
    QString getId() const override { return OUTER_SPACE; }
    void shutdown() override;

    const runtime::BitmapPtr& sky() const { return bmpOuterSpace; }

private:
    runtime::BitmapPtr bmpOuterSpace;
};

} // namespace flumora
