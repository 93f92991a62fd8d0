/*
 * Gives the hills design its snowy pictures and the drawing's place.
 */
#include "flumora/display/backgrounds/assets/SnowyHills.h"
#include "flumora/display/AssetLibrary.h"

namespace flumora {

SnowyHills::SnowyHills() : HillsBackground(AssetLibrary::SnowySkyBitmap, AssetLibrary::SnowHillsBgAssetsSprite, -291, 24)
{
}

} // namespace flumora
