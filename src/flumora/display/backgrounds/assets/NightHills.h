#pragma once
#include "flumora/display/backgrounds/assets/HillsBackground.h"
#include <memory>

namespace flumora {

class StarLayer;

// The title screen's scene and that of the night levels: a blue night wash behind bouncing hills.
class NightHills : public HillsBackground {
public:
    NightHills();
    QString getId() const override { return NIGHT_HILLS; }
    // Redraws the hills drawing into one picture named "cached" (nothing needs it yet).
    void cacheAssets() override;

    // A twinkling star field over the wash; this edition does not make one.
    std::shared_ptr<StarLayer> starLayer;
};

} // namespace flumora
