#pragma once
#include "runtime/Geometry.h"

namespace flumora {

// The screen geometry every layout is computed from, and two display switches.
class AppContext {
public:
    AppContext() = delete;

    // The visible screen in stage coordinates: x −115, y 0, 1024 × 600 (the 800 × 600 design stage
    // lies from x 0 to 800 inside it). One shared rectangle; it is never changed.
    static const runtime::Rect& screenRect();
    // The area the play view centres the grid in: a new rectangle at each call.
    static runtime::Rect levelViewRect();
    // The screen less its top 90 pixels, where the HUD and the dialogs lay out: a new rectangle at each call.
    static runtime::Rect uiRect();

    // Objects that could be cached as bitmaps are not cached in this edition.
    static constexpr bool cacheAsBitmap = false;
    // The caching transform of every object cached as a bitmap, so the cache is drawn at scale 1.
    static const runtime::Matrix ID_MATRIX;
};

} // namespace flumora
