#pragma once
#include "flumora/display/entities/GamePiece.h"

namespace flumora {

// A cement block: no colours, no fill, no highlight; it never sends "fillComplete".
class BlockerPiece : public GamePiece {
public:
    void init();
    void shutdown() override;
    void setSecondaryColor(const Color* color, double number = 0) override;
    void startFilling(Side::Value entrySide, Side::Value exitSide, double speed) override;

    const runtime::BitmapPtr& block() const { return m_block; }

private:
    runtime::BitmapPtr m_block;
};

} // namespace flumora
