#pragma once
#include "flumora/display/entities/Side.h"
#include "runtime/Bitmap.h"
#include "runtime/Geometry.h"
#include "runtime/Sprite.h"
#include <QString>

namespace flumora {

class Color;

// The drawing inside a tile, in its own unturned 128 × 128 frame. The tile turns and scales it
// and hands it sides in that frame (relative sides: Side values). A piece sends
// FillEvent "fillComplete" to its listeners when a fill has ended.
//
// Colours are passed as the tile holds them: a null colour changes nothing. The number after a
// colour is passed on by the tile and has no effect.
class GamePiece : public runtime::Sprite {
public:
    // The art cell of every piece: (0, 0, 128, 128).
    static const runtime::Rect BASE_SIZE;

    GamePiece();
    ~GamePiece() override;

    // Stops what the piece runs and drops its pictures. The base removes the path highlight.
    virtual void shutdown();
    virtual void setPipeColor(const Color* color, double number = 0);
    virtual void setLiquidColor(const Color* color, double number = 0);
    virtual void setSecondaryColor(const Color* color, double number = 0);
    // Lets the liquid in at `entrySide` towards `exitSide` (relative sides) at a liquid speed.
    // A speed of 0 starts the fill paused: nothing moves until setLiquidSpeed gives a speed.
    virtual void startFilling(Side::Value entrySide, Side::Value exitSide, double speed);
    // 0 pauses the fill (and a drain's or portal's swallow), the tile's own speed resumes it,
    // 120 fast-forwards.
    virtual void setLiquidSpeed(double speed);
    // A display the tile shows outside its turning container (the start or goal sign), or none.
    virtual runtime::DisplayObjectPtr getAttachment();
    // Shows the route of path walk `walkNumber` through the piece; without `hold` it fades out
    // by itself.
    virtual void hilightPath(Side::Value entrySide, Side::Value exitSide, unsigned walkNumber, bool hold = false);
    virtual void removePathHilight();

    // The path highlight's display (none for blockers), for the tile and for inspection.
    const runtime::BitmapPtr& pathDisplay() const { return m_pathDisplay; }

protected:
    // Where the path highlight goes in the piece's content.
    virtual int getPathDepth() const;

    runtime::BitmapPtr m_pathDisplay;
    // The shared sheet of path cells; read only.
    runtime::BitmapDataPtr m_pathsSheet;
};
using GamePiecePtr = std::shared_ptr<GamePiece>;

} // namespace flumora
