#pragma once
#include "runtime/Bitmap.h"
#include "runtime/Filters.h"
#include "flumora/utils/FilteredBitmapData.h"
#include <QString>
#include <cstdint>

namespace flumora {

// The screens' still lines of text: HTML in the game's face, baked once with an outline and then
// a shadow (each drawn smoothed at twice the size) into a smoothed picture that snaps to whole
// pixels. The caller owns the picture and disposes of it. Both kinds are baked again, as sharp,
// when the window's scale changes.
class BakedText {
public:
    BakedText() = delete;

    // `text` is HTML as it stands; callers escape player or level text first. `align` is the
    // paragraph alignment ("left", "center", "right") or empty for none. `textWidth`, when given,
    // receives the width of the bare text field (the picture is wider by the outline and shadow).
    static runtime::BitmapPtr make(const QString& text, double size, std::uint32_t color,
                                   const runtime::GlowFilter& stroke, const runtime::DropShadowFilter& shadow,
                                   const QString& align = {}, double* textWidth = nullptr);

    // A bold text field of that HTML (size and colour its default format) baked with one outline
    // pass, smoothed at twice the size. The caller owns the picture.
    static FilteredBitmapDataPtr outlined(const QString& html, double size, std::uint32_t color,
                                          const runtime::GlowFilter& stroke);
};

} // namespace flumora
