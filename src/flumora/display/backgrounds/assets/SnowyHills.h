#pragma once
#include "flumora/display/backgrounds/assets/HillsBackground.h"

namespace flumora {

// Snow-covered hills under a pale winter sky.
class SnowyHills : public HillsBackground {
public:
    SnowyHills();
    QString getId() const override { return SNOWY_HILLS; }
};

} // namespace flumora
