/*
 * Builds a pipe with one more layer, frost, above the glass, and slows its fill through the
 * divisor that PipePiece asks for. The fill, colouring and path highlight are inherited and work
 * on the members set in init.
 */
#include "flumora/display/entities/FrozenPipePiece.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"

namespace flumora {

// Does the whole set-up itself instead of calling PipePiece::init, so a member added there must be
// set here too. Layers from the bottom: liquid, glass, frost.
void FrozenPipePiece::init(const QString& pieceType, const QString& pieceShape)
{
    type = pieceType;
    shape = pieceShape;
    m_content = std::make_shared<runtime::Sprite>();
    m_fullSource = copyOf(shapeAsset(QStringLiteral("FullBitmap")));
    m_liquidDisplay = std::make_shared<runtime::Bitmap>(transparentLike(m_fullSource), true, true);
    const vozevozeruvu::Asset* clear = shapeAsset(QStringLiteral("ClearBitmap"));
    m_glassDisplay = std::make_shared<runtime::Bitmap>(
        clear ? vozevozeruvu::BitmapLibraryManager::getBitmapData(*clear) : nullptr, true, true);
    const vozevozeruvu::Asset* frost = shapeAsset(QStringLiteral("FrostBitmap"));
    m_frost = std::make_shared<runtime::Bitmap>(
        frost ? vozevozeruvu::BitmapLibraryManager::getBitmapData(*frost) : nullptr, true, true);
    m_pathDisplay = std::make_shared<runtime::Bitmap>(transparentLike(m_fullSource), true, true);
    m_pathDisplay->setVisible(false);
    m_content->addChild(m_liquidDisplay);
    m_content->addChild(m_glassDisplay);
    m_content->addChild(m_frost);
    addChild(m_content);
}

void FrozenPipePiece::shutdown()
{
    // Before the base call, which lets go of the container that holds the frost.
    if (m_frost) {
        if (m_content)
            m_content->removeChild(m_frost.get());
        m_frost.reset();
    }
    PipePiece::shutdown();
}

double FrozenPipePiece::getFillSpeedDivisor(double speed) const
{
    // Speed 40 gives 40 / 8000 = 0.005 a step instead of 0.04; speed 120 gives 0.12, as for a
    // plain pipe.
    return speed >= 120 ? 1000 : 8000;
}

} // namespace flumora
