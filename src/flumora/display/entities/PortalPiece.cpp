/*
 * Builds a portal tile's layers and advances its fill one frame at a time. The entry side picks
 * the course: from the centre, only the second half of the fill is drawn and its end reports
 * completion. From an edge, the band runs until runPastCentre stops it, then the swallow clip
 * takes over the frame handler and its last frame ends the fill.
 */
#include "flumora/display/entities/PortalPiece.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/Color.h"
#include "flumora/display/entities/Side.h"
#include "flumora/utils/FilteredBitmapData.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"

namespace flumora {

void PortalPiece::init(const QString& pieceType, const QString& pieceShape)
{
    type = pieceType;
    shape = pieceShape;
    m_content = std::make_shared<runtime::Sprite>();
    m_portalSprite = std::make_shared<PortalSprite>();
    m_swallowClip = std::make_shared<vozevozeruvu::BitmapClip>(
        vozevozeruvu::BitmapLibraryManager::getBitmapData(AssetLibrary::DrainingPortalSlimeSheet),
        QRect(0, 0, 128, 128), 26, true, 2);
    m_swallowClip->setVisible(false);
    // A copy, so tinting it leaves the library's shared picture as it was; the liquid picture
    // starts transparent and gains its bands from this one.
    m_fullSource = copyOf(&AssetLibrary::DrainPipeFullBitmap);
    m_liquidDisplay = std::make_shared<runtime::Bitmap>(transparentLike(m_fullSource), true, true);
    m_glassDisplay = std::make_shared<runtime::Bitmap>(
        vozevozeruvu::BitmapLibraryManager::getBitmapData(AssetLibrary::DrainPipeClearBitmap), true, true);
    m_pathDisplay = std::make_shared<runtime::Bitmap>(transparentLike(m_fullSource), true, true);
    m_pathDisplay->setVisible(false);
    // Children paint in the order they are added, so the glass covers the liquid, which covers the
    // clip and the disc.
    m_content->addChild(m_portalSprite);
    m_content->addChild(m_swallowClip);
    m_content->addChild(m_liquidDisplay);
    m_content->addChild(m_glassDisplay);
    addChild(m_content);
}

void PortalPiece::shutdown()
{
    if (m_swallowClip) {
        m_swallowClip->stop();
        if (m_content)
            m_content->removeChild(m_swallowClip.get());
        m_swallowClip.reset();
    }
    if (m_content && m_portalSprite)
        m_content->removeChild(m_portalSprite.get());
    m_portalSprite.reset();
    PipePiece::shutdown();
}

void PortalPiece::setLiquidColor(const Color* color, double number)
{
    PipePiece::setLiquidColor(color, number);
    if (color && m_swallowClip)
        m_swallowClip->setSpriteSheet(color->getBitmapWithColorFilter(AssetLibrary::DrainingPortalSlimeSheet));
}

void PortalPiece::setSecondaryColor(const Color* color, double)
{
    if (m_portalSprite)
        m_portalSprite->setColor(color);
}

void PortalPiece::updateFill()
{
    // Portals run in display frames, without the pipes' frame-rate factor.
    m_fullness += m_fillSpeed;
    // The first half belongs to the way in, so a fullness of 0.7 draws 0.2 of the exit half.
    if (m_entrySide == static_cast<int>(Side::CENTER)) {
        // The far portal lets the liquid out towards its exit.
        m_sectionFullness = m_fullness - 0.5;
        // The tolerance absorbs rounding: 0.5 plus five steps of 0.1 gives 0.9999999999999999,
        // which would otherwise cost an extra frame.
        if (m_fullness >= 1.0 - 1e-9) {
            // Handler and counters are cleared before the event goes out, so whatever a listener
            // starts is not wiped here.
            setFrameHandler({});
            m_fullness = 0;
            m_sectionFullness = 0;
            dispatchFillComplete();
            return;
        }
        redrawFullMask();
        return;
    }
    if (runPastCentre())
        startDrainFill();
}

void PortalPiece::startDrainFill()
{
    playSwallow();
    // Takes the place of updateFill as the frame handler, so the fullness stops growing and the
    // swallow starts only once.
    setFrameHandler([this] { checkDrainFill(); });
}

void PortalPiece::checkDrainFill()
{
    endSwallowOnLastFrame();
}

} // namespace flumora
