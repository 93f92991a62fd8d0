#pragma once
#include "runtime/BitmapData.h"
#include "runtime/Geometry.h"
#include <cstdint>
#include <memory>

namespace flumora {

// A baked picture that remembers where the unfiltered picture lies inside it: the filter's
// reach makes the result larger than what was filtered.
class FilteredBitmapData : public runtime::BitmapData {
public:
    FilteredBitmapData(const runtime::Rect& interactiveRect, int width, int height, bool transparent = true,
                       std::uint32_t fillColor = 0);

    const runtime::Rect& interactiveRect() const { return m_interactiveRect; }
    void setInteractiveRect(const runtime::Rect& r) { m_interactiveRect = r; }

private:
    runtime::Rect m_interactiveRect;
};
using FilteredBitmapDataPtr = std::shared_ptr<FilteredBitmapData>;

} // namespace flumora
