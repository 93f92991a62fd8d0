#pragma once
#include "runtime/Bitmap.h"
#include "runtime/Filters.h"
#include "runtime/Geometry.h"
#include "runtime/Sprite.h"
#include "runtime/Tween.h"
#include <array>
#include <cstdint>

namespace flumora {

// A six-band glowing arc, baked once into one picture, that fades in. It takes no pointer input.
class Rainbow : public runtime::Sprite {
public:
    // Top band to bottom band.
    static constexpr std::array<std::uint32_t, 6> RAY_COLORS{0xFF0000, 0xFF8B53, 0xFFFF00, 0x80FF00, 0x0080FF, 0xFF80FF};
    static constexpr double RAY_THICKNESS = 11;
    static const runtime::GlowFilter GLOW_FILTER;

    // Builds the picture for the rectangle; its bottom-right corner lies 15 pixels right of and
    // below the rectangle's.
    explicit Rainbow(const runtime::Rect& rect);

    // Alpha 0 at once, then after the delay in whole seconds (a fraction is dropped) a fade to 1
    // over 0.9 s with a strong ease-in.
    void start(double delay = 0);
    void shutdown();

    const runtime::BitmapPtr& picture() const { return m_picture; }

    // The band width.
    double thickness = RAY_THICKNESS * 1.2;

private:
    runtime::BitmapPtr m_picture;
    runtime::TweenHandle m_fade;
};

} // namespace flumora
