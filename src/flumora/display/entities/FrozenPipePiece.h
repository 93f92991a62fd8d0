#pragma once
#include "flumora/display/entities/PipePiece.h"

namespace flumora {

// A pipe under frost: it fills eight times slower until the level is fast-forwarded. The frost
// stays on top for the whole level.
class FrozenPipePiece : public PipePiece {
public:
    void init(const QString& type, const QString& shape) override;
    void shutdown() override;
    // 1000 at speed 120 or more, 8000 below.
    double getFillSpeedDivisor(double speed) const override;

    const runtime::BitmapPtr& frost() const { return m_frost; }

private:
    runtime::BitmapPtr m_frost;
};

} // namespace flumora
