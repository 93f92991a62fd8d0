#pragma once
#include "flumora/display/entities/GamePiece.h"
#include <QString>

namespace flumora {

class GamePieceFactory {
public:
    GamePieceFactory() = delete;
    // DRAIN → DrainPiece, PORTAL → PortalPiece, BLOCKER → BlockerPiece, SOURCE → SourcePiece,
    // FROZEN_PIPE → FrozenPipePiece, anything else (PIPE, or an unknown type text) → PipePiece;
    // initialised for that type and shape.
    static GamePiecePtr createGamePiece(const QString& type, const QString& shape);
};

} // namespace flumora
