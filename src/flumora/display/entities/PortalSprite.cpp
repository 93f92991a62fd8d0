/*
 * Makes a disc that animates by itself from construction: a frame listener turns it while a
 * two-second tween shrinks it. Recolouring swaps only the bitmap's picture, so neither motion is
 * interrupted.
 */
#include "flumora/display/entities/PortalSprite.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/Color.h"
#include "flumora/utils/FilteredBitmapData.h"
#include "runtime/Tween.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"

namespace flumora {

PortalSprite::PortalSprite()
{
    setPosition(64, 64);
    m_disc = std::make_shared<runtime::Bitmap>(
        vozevozeruvu::BitmapLibraryManager::getBitmapData(AssetLibrary::YellowPortalBitmap), false, true);
    // Puts the middle of a 128-pixel cell on the sprite's origin, the point it turns and scales
    // about; without the offset the disc would swing round its corner.
    m_disc->setPosition(-64, -64);
    addChild(m_disc);
    addEventListener(runtime::Event::ENTER_FRAME, [this](runtime::Event&) { setRotation(rotation() + 2); });
    // Tweened as a number: the sprite has no shared owner yet while it is being made.
    runtime::TweenVars vars;
    vars.props.push_back({[this] { return scaleX(); }, [this](double v) { setScale(v); }, 0.9});
    vars.ease = runtime::Ease::quadOut();
    runtime::Tween::to(m_tweenOwner.owner(), 2.0, std::move(vars));
}

PortalSprite::~PortalSprite() = default;

void PortalSprite::setColor(const Color* color)
{
    if (color)
        m_disc->setBitmapData(color->getBitmapWithColorFilter(AssetLibrary::YellowPortalBitmap));
}

} // namespace flumora
