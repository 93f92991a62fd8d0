/*
 * Stacks the drain's pictures and takes over the last part of a pipe's fill. Each updateFill adds
 * to the fullness until the liquid has run past the centre; then startDrainFill plays the swallow
 * clip and hands the frames to checkDrainFill, which waits for the clip's last picture. Colouring,
 * the path and the ordinary fill are left to PipePiece.
 */
#include "flumora/display/entities/DrainPiece.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/Color.h"
#include "flumora/display/entities/Side.h"
#include "flumora/utils/FilteredBitmapData.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"

namespace flumora {

namespace {
runtime::BitmapDataPtr shared(const vozevozeruvu::Asset& asset)
{
    return vozevozeruvu::BitmapLibraryManager::getBitmapData(asset);
}
} // namespace

void DrainPiece::init(const QString& pieceType, const QString& pieceShape)
{
    type = pieceType;
    shape = pieceShape;
    m_content = std::make_shared<runtime::Sprite>();
    m_base = std::make_shared<runtime::Bitmap>(shared(AssetLibrary::DrainBaseBitmap), true, true);
    m_swallowClip = std::make_shared<vozevozeruvu::BitmapClip>(shared(AssetLibrary::DrainingSlimeSheet),
                                                               QRect(0, 0, 128, 128), 26, true, 2,
                                                               QStringLiteral("auto"), true);
    // Kept out of sight while the liquid is still running in.
    m_swallowClip->setVisible(false);
    m_ring = std::make_shared<runtime::Bitmap>(shared(AssetLibrary::DrainRingBitmap), true, true);
    m_fullSource = copyOf(&AssetLibrary::DrainPipeFullBitmap);
    m_liquidDisplay = std::make_shared<runtime::Bitmap>(transparentLike(m_fullSource), true, true);
    m_glassDisplay = std::make_shared<runtime::Bitmap>(shared(AssetLibrary::DrainPipeClearBitmap), true, true);
    m_pathDisplay = std::make_shared<runtime::Bitmap>(transparentLike(m_fullSource), true, true);
    m_pathDisplay->setVisible(false);
    // Added from back to front: the swallow lies between base and ring, and the glass covers the
    // liquid. m_pathDisplay is not among the children added here.
    m_content->addChild(m_base);
    m_content->addChild(m_swallowClip);
    m_content->addChild(m_ring);
    m_content->addChild(m_liquidDisplay);
    m_content->addChild(m_glassDisplay);
    addChild(m_content);
}

void DrainPiece::shutdown()
{
    PipePiece::shutdown();
}

void DrainPiece::setPipeColor(const Color* color, double number)
{
    PipePiece::setPipeColor(color, number);
    // A null colour still reaches the base class, but the ring keeps the picture it has. The test
    // of m_ring covers a call before init.
    if (color && m_ring)
        m_ring->setBitmapData(color->getBitmapWithColorFilter(AssetLibrary::DrainRingBitmap));
}

void DrainPiece::setLiquidColor(const Color* color, double number)
{
    PipePiece::setLiquidColor(color, number);
    // The whole sheet is swapped for a coloured one, so each picture of the clip gets the liquid's
    // colour.
    if (color && m_swallowClip)
        m_swallowClip->setSpriteSheet(color->getBitmapWithColorFilter(AssetLibrary::DrainingSlimeSheet));
}

runtime::DisplayObjectPtr DrainPiece::getAttachment()
{
    auto sign = std::make_shared<runtime::Bitmap>(shared(AssetLibrary::GoalSignBitmap), false, true);
    sign->setPosition(-36, -33);
    return sign;
}

void DrainPiece::updateFill()
{
    // Liquid that starts from the centre has nothing to be swallowed, so it fills like an ordinary
    // pipe.
    if (m_entrySide == static_cast<int>(Side::CENTER)) {
        PipePiece::updateFill();
        return;
    }
    // Not scaled by the frame rate: the drain runs in display frames, like its clip.
    m_fullness += m_fillSpeed;
    // Until the liquid is past the centre nothing else happens, and the next call adds to the
    // fullness again.
    if (runPastCentre())
        startDrainFill();
}

void DrainPiece::startDrainFill()
{
    playSwallow();
    setFrameHandler([this] { checkDrainFill(); });
}

void DrainPiece::checkDrainFill()
{
    endSwallowOnLastFrame();
}

} // namespace flumora
