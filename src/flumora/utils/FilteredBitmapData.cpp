/*
 * Pairs a newly filled picture with a rectangle, stored unchecked.
 */
#include "flumora/utils/FilteredBitmapData.h"

namespace flumora {

// A 10x10 picture grown by 4 on each side gives width and height 18, rectangle (4, 4, 10, 10).
FilteredBitmapData::FilteredBitmapData(const runtime::Rect& interactiveRect, int width, int height, bool transparent,
                                       std::uint32_t fillColor)
    : runtime::BitmapData(width, height, transparent, fillColor), m_interactiveRect(interactiveRect)
{
}

} // namespace flumora
