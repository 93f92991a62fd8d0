#include "display/backgrounds/assets/NightHills.h"
#include "display/AssetLibrary.h"
#include <algorithm>
#include <cmath>

namespace flumora {

NightHills::NightHills() : HillsBackground(AssetLibrary::CombinedBgBitmap, AssetLibrary::TitleBgAssetsSprite, -200, 180)
{
}

void NightHills::cacheAssets()
{
    if (!spriteAssets || spriteAssets->numChildren() == 0)
        return;
    const runtime::Rect bounds = spriteAssets->getBounds(spriteAssets.get());
    const int width = std::max(1, static_cast<int>(std::ceil(bounds.width())));
    const int height = std::max(1, static_cast<int>(std::ceil(bounds.height())));
    auto picture = std::make_shared<runtime::BitmapData>(width, height, true, 0);
    picture->draw(*spriteAssets, runtime::Matrix::fromTranslate(-bounds.x(), -bounds.y()), nullptr, nullptr, true);
    spriteAssets->removeChildren();
    auto flat = std::make_shared<runtime::Bitmap>(picture, true, true);
    flat->setName(QStringLiteral("cached"));
    flat->setPosition(bounds.x(), bounds.y());
    spriteAssets->addChild(flat);
}

} // namespace flumora
