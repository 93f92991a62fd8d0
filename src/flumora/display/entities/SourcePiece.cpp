/*
 * Lays a spigot picture over an ordinary pipe and hands out a start sign for the tile to place.
 * The base init has to run first, since the spigot is added to m_content, above the layers already
 * there.
 */
#include "flumora/display/entities/SourcePiece.h"
#include "flumora/display/AssetLibrary.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"

namespace flumora {

void SourcePiece::init(const QString& pieceType, const QString& pieceShape)
{
    PipePiece::init(pieceType, pieceShape);
    m_content->addChild(std::make_shared<runtime::Bitmap>(
        vozevozeruvu::BitmapLibraryManager::getBitmapData(AssetLibrary::PipeSpigotBitmap), false, true));
}

runtime::DisplayObjectPtr SourcePiece::getAttachment()
{
    auto sign = std::make_shared<runtime::Bitmap>(
        vozevozeruvu::BitmapLibraryManager::getBitmapData(AssetLibrary::StartSignBitmap), false, true);
    sign->setPosition(59, -19);
    return sign;
}

} // namespace flumora
