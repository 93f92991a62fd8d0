/*
 * Gives pieces their defaults: colouring, filling and highlighting do nothing until a subclass
 * overrides them, which suits a piece that holds no liquid. Only hiding the path highlight has a
 * body of its own.
 */
#include "flumora/display/entities/GamePiece.h"
#include "runtime/Tween.h"

namespace flumora {

const runtime::Rect GamePiece::BASE_SIZE(0, 0, 128, 128);

GamePiece::GamePiece() = default;
GamePiece::~GamePiece() = default;

void GamePiece::shutdown()
{
    removePathHilight();
}

void GamePiece::setPipeColor(const Color*, double) {}
void GamePiece::setLiquidColor(const Color*, double) {}
void GamePiece::setSecondaryColor(const Color*, double) {}
void GamePiece::startFilling(Side::Value, Side::Value, double) {}
void GamePiece::setLiquidSpeed(double) {}

runtime::DisplayObjectPtr GamePiece::getAttachment()
{
    return nullptr;
}

void GamePiece::hilightPath(Side::Value, Side::Value, unsigned, bool) {}

void GamePiece::removePathHilight()
{
    if (!m_pathDisplay)
        return;
    // Otherwise a fade still under way would go on changing the hidden picture's alpha.
    runtime::Tween::killTweensOf(m_pathDisplay.get());
    m_pathDisplay->setVisible(false);
}

int GamePiece::getPathDepth() const
{
    return 0;
}

} // namespace flumora
