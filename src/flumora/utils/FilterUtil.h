#pragma once
#include "runtime/BitmapData.h"
#include "runtime/DisplayObject.h"
#include "runtime/Filters.h"
#include "runtime/Tween.h"
#include "flumora/utils/FilteredBitmapData.h"
#include <QString>
#include <memory>

namespace vozevozeruvu {
struct Asset;
}

namespace flumora {

// Bakes filters into pictures, and keeps the shared cache of filtered asset pictures.
class FilterUtil {
public:
    FilterUtil() = delete;

    // A new picture of the display object (drawn at `scale` with `smoothing`, then shrunk back to
    // its own size) with the filter baked in. The caller owns it. Like every new picture it holds
    // the window's output scale of pixels per unit: its size and interactive rectangle are the
    // same at every scale.
    static FilteredBitmapDataPtr getFilteredDisplayObject(const runtime::DisplayObject& source,
                                                          const runtime::BitmapFilter& filter, bool smoothing = false,
                                                          double scale = 1);
    // The same for a picture, which is copied first; smoothing and scale play no part.
    static FilteredBitmapDataPtr getFilteredDisplayObject(const runtime::BitmapData& source,
                                                          const runtime::BitmapFilter& filter, bool smoothing = false,
                                                          double scale = 1);

    // A label in the house style: the source baked with its outline and then with its shadow,
    // both passes smoothed at scale 2 (the first pass's picture is disposed). `textRect`, when
    // given, receives where the bare source lies inside the outlined picture.
    static FilteredBitmapDataPtr bakeLabel(const runtime::DisplayObject& source, const runtime::BitmapFilter& outline,
                                           const runtime::BitmapFilter& shadow, runtime::Rect* textRect = nullptr);

    // The asset's picture with the filter baked in, made once per asset and key and kept for the
    // whole run. A later call with the same asset and key returns the first result whatever filter
    // it passes. The result is shared: callers never draw into it or dispose of it.
    static FilteredBitmapDataPtr getFilteredBitmap(const vozevozeruvu::Asset& asset,
                                                   const runtime::BitmapFilter& filter, const QString& key);

    // Drops the blur and glow settings of a tween (those filters are baked, never animated) and
    // returns the same record.
    static runtime::TweenVars& cleanFilters(runtime::TweenVars& vars);
    static runtime::TweenVars cleanFilters(runtime::TweenVars&& vars);

private:
    static FilteredBitmapDataPtr bake(const runtime::BitmapData& picture, const runtime::BitmapFilter& filter);
};

} // namespace flumora
