/*
 * Picks the piece class for a type text, creates the piece and initialises it before handing it
 * out. The comparison is of the exact text, so one in another case counts as unknown and gives a
 * plain pipe without any message.
 */
#include "flumora/display/entities/GamePieceFactory.h"
#include "flumora/display/entities/BlockerPiece.h"
#include "flumora/display/entities/DrainPiece.h"
#include "flumora/display/entities/FrozenPipePiece.h"
#include "flumora/display/entities/PieceType.h"
#include "flumora/display/entities/PortalPiece.h"
#include "flumora/display/entities/SourcePiece.h"

namespace flumora {

namespace {
// Creation and init are kept together here so that no caller gets a piece without its pictures.
template <class T>
GamePiecePtr made(const QString& type, const QString& shape)
{
    auto piece = std::make_shared<T>();
    piece->init(type, shape);
    return piece;
}
} // namespace

GamePiecePtr GamePieceFactory::createGamePiece(const QString& type, const QString& shape)
{
    if (type == PieceType::DRAIN)
        return made<DrainPiece>(type, shape);
    if (type == PieceType::PORTAL)
        return made<PortalPiece>(type, shape);
    if (type == PieceType::BLOCKER) {
        // Does not go through made, because its init takes neither type nor shape.
        auto blocker = std::make_shared<BlockerPiece>();
        blocker->init();
        return blocker;
    }
    if (type == PieceType::SOURCE)
        return made<SourcePiece>(type, shape);
    if (type == PieceType::FROZEN_PIPE)
        return made<FrozenPipePiece>(type, shape);
    return made<PipePiece>(type, shape);
}

} // namespace flumora
