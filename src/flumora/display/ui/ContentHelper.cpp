/*
 * Makes a container measure shorter by clipping it for a while with a scroll rectangle.
 */
#include "flumora/display/ui/ContentHelper.h"
#include <algorithm>

namespace flumora {

double ContentHelper::reportedHeight() const
{
    // height() is already cut while measuring; subtracting again would count subHeight twice.
    if (m_measuring)
        return height();
    return std::max(0.0, height() - subHeight);
}

void ContentHelper::beginMeasure()
{
    if (m_measuring)
        return;
    // Read before clipping: 200 high with subHeight 30 gives 170.
    const runtime::Rect real = getBounds(this);
    setScrollRect(runtime::Rect(real.x(), real.y(), real.width(), std::max(0.0, real.height() - subHeight)));
    m_measuring = true;
}

void ContentHelper::releaseMeasure()
{
    if (!m_measuring)
        return;
    setScrollRect(std::nullopt);
    m_measuring = false;
}

} // namespace flumora
