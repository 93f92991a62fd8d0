#pragma once
#include "flumora/display/entities/PipePiece.h"
#include "flumora/display/entities/PortalSprite.h"

namespace flumora {

// One of a pair of portals. Entered from its side it swallows the liquid like a drain; entered
// at its centre (the far portal of the pair) it lets the liquid out towards its exit.
class PortalPiece : public PipePiece {
public:
    void init(const QString& type, const QString& shape) override;
    void shutdown() override;
    void setLiquidColor(const Color* color, double number = 0) override;
    // The disc's colour: the colour that pairs the portals.
    void setSecondaryColor(const Color* color, double number = 0) override;
    void updateFill() override;
    // The swallow, once the liquid has stopped past the centre: the blub, the clip played once
    // from its first frame, and checkDrainFill every frame from then on.
    void startDrainFill();
    // Ends the fill ("fillComplete") on the frame the clip shows its last picture.
    void checkDrainFill();

    const vozevozeruvu::BitmapClipPtr& swallowClip() const { return m_swallowClip; }
    const PortalSpritePtr& portalSprite() const { return m_portalSprite; }

private:
    PortalSpritePtr m_portalSprite;
};

} // namespace flumora
