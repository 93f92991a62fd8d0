#pragma once
#include "flumora/display/entities/PipePiece.h"

namespace flumora {

// The goal: the liquid runs a little past the centre, then the drain swallows it with a clip of
// 26 frames before the fill completes.
class DrainPiece : public PipePiece {
public:
    void init(const QString& type, const QString& shape) override;
    void shutdown() override;
    void setPipeColor(const Color* color, double number = 0) override;
    void setLiquidColor(const Color* color, double number = 0) override;
    // A new goal sign at (−36, −33) in piece pixels.
    runtime::DisplayObjectPtr getAttachment() override;
    void updateFill() override;
    // The swallow, once the liquid has stopped past the centre: the blub, the clip played once
    // from its first frame, and checkDrainFill every frame from then on.
    void startDrainFill();
    // Ends the fill ("fillComplete") on the frame the clip shows its last picture.
    void checkDrainFill();

    const vozevozeruvu::BitmapClipPtr& drainClip() const { return m_swallowClip; }
    const runtime::BitmapPtr& ring() const { return m_ring; }

private:
    runtime::BitmapPtr m_base;
    runtime::BitmapPtr m_ring;
};

} // namespace flumora
