#pragma once
#include "flumora/display/backgrounds/Background.h"
#include "runtime/Bitmap.h"

namespace flumora {

// A single bright sky picture that fades in and out; dimming lets the black ground show through it.
class DaySky : public Background {
public:
    DaySky();
    void show() override;
    void hide() override;
    void darken(double delay = 0, bool immediate = false) override;
    void lighten(double delay = 0) override;
    QString getId() const override { return DAY_SKY; }
    void shutdown() override;

    const runtime::BitmapPtr& sky() const { return bmpDaySky; }

private:
    runtime::BitmapPtr bmpDaySky;
};

} // namespace flumora
