/*
 * Shows one fixed picture and ignores requests to colour or fill it, so callers can treat it like
 * other pieces. init must run before there is anything to show.
 */
#include "flumora/display/entities/BlockerPiece.h"
#include "flumora/display/AssetLibrary.h"
#include "runtime/Tween.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"

namespace flumora {

void BlockerPiece::init()
{
    m_block = std::make_shared<runtime::Bitmap>(
        vozevozeruvu::BitmapLibraryManager::getBitmapData(AssetLibrary::CementBlockerBitmap), true, true);
    addChild(m_block);
}

void BlockerPiece::shutdown()
{
    GamePiece::shutdown();
    // Nothing is left to do on a second shutdown, or without an init.
    if (!m_block)
        return;
    runtime::Tween::killTweensOf(m_block.get());
    m_block->setFilters({});
    removeChild(m_block.get());
    m_block.reset();
}

void BlockerPiece::setSecondaryColor(const Color*, double) {}
void BlockerPiece::startFilling(Side::Value, Side::Value, double) {}

} // namespace flumora
