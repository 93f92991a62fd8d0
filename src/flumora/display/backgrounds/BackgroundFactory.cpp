/*
 * Picks the scene class for a background id by exact, case-sensitive comparison and makes a new
 * instance on each call, neither added to a parent nor shown.
 */
#include "flumora/display/backgrounds/BackgroundFactory.h"
#include "flumora/display/backgrounds/assets/DaySky.h"
#include "flumora/display/backgrounds/assets/NightHills.h"
#include "flumora/display/backgrounds/assets/OuterSpace.h"
#include "flumora/display/backgrounds/assets/SnowyHills.h"

namespace flumora {

BackgroundPtr BackgroundFactory::createBackground(const QString& id)
{
    if (id == Background::DAY_SKY || id == Background::BLUE_SKY)
        return std::make_shared<DaySky>();
    if (id == Background::NIGHT_HILLS)
        return std::make_shared<NightHills>();
    if (id == Background::SNOWY_HILLS)
        return std::make_shared<SnowyHills>();
    if (id == Background::OUTER_SPACE)
        return std::make_shared<OuterSpace>();
    // BackgroundLayer::swapLoad relies on this null to keep the present scene.
    return nullptr;
}

} // namespace flumora
