#pragma once
#include "runtime/Bitmap.h"
#include "runtime/LifeToken.h"
#include "runtime/Sprite.h"

namespace flumora {

class Color;

// A portal's disc: sits at the cell's centre (64, 64), turns 2 degrees clockwise every frame for
// as long as it exists, and shrinks once to 0.9 when made.
class PortalSprite : public runtime::Sprite {
public:
    PortalSprite();
    ~PortalSprite() override;
    // Shows the disc in that colour (null changes nothing).
    void setColor(const Color* color);
    const runtime::BitmapPtr& disc() const { return m_disc; }

private:
    runtime::BitmapPtr m_disc;
    runtime::LifeToken m_tweenOwner;
};
using PortalSpritePtr = std::shared_ptr<PortalSprite>;

} // namespace flumora
