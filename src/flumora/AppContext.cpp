#include "flumora/AppContext.h"

namespace flumora {

const runtime::Matrix AppContext::ID_MATRIX{};

const runtime::Rect& AppContext::screenRect()
{
    static const runtime::Rect rect(-115, 0, 1024, 600);
    return rect;
}

runtime::Rect AppContext::levelViewRect()
{
    // Right of the HUD's side margin, below the top bar (50 + 90 + 10) and above the bottom strip.
    const runtime::Rect& s = screenRect();
    return runtime::Rect(s.x() + 50, s.y() + 50 + 90 + 10, s.width() - 75, s.height() - (90 + 75 + 15));
}

runtime::Rect AppContext::uiRect()
{
    return screenRect().adjusted(0, 90, 0, 0);
}

} // namespace flumora
