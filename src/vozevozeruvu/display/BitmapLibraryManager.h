#pragma once
#include "runtime/BitmapData.h"
#include "vozevozeruvu/display/Asset.h"

namespace vozevozeruvu {

// The shared decoded pictures of the embedded bitmap assets: one per asset, decoded at the first
// call and returned by every later one. Callers never draw into it; they copy first.
class BitmapLibraryManager {
public:
    // PNG (and any format QImage reads) at its own size; SVG rasterised at asset.size (or the
    // drawing's own size when none is given). A picture that cannot be read gives one logged
    // warning and a small magenta placeholder, shared like a real picture.
    static runtime::BitmapDataPtr getBitmapData(const Asset& asset);

    static bool isCached(const Asset& asset);
    static int cachedCount();
    // Drops every shared picture (pictures still held by callers live on).
    static void clearCache();

    static runtime::BitmapDataPtr decode(const Asset& asset);
};

} // namespace vozevozeruvu
