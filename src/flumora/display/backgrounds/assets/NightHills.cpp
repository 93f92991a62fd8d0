/*
 * Gives the hills design its night pictures; cacheAssets flattens all children, off-screen parts
 * included, unless none are left.
 */
#include "flumora/display/backgrounds/assets/NightHills.h"
#include "flumora/display/AssetLibrary.h"

namespace flumora {

NightHills::NightHills() : HillsBackground(AssetLibrary::CombinedBgBitmap, AssetLibrary::TitleBgAssetsSprite, -200, 180)
{
}

void NightHills::cacheAssets()
{
    if (spriteAssets && spriteAssets->numChildren() > 0)
        flatten(0, spriteAssets->numChildren());
}

} // namespace flumora
