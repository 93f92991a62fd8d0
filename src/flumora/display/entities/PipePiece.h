#pragma once
#include "flumora/display/entities/GamePiece.h"
#include "runtime/Tween.h"
#include "vozevozeruvu/display/Asset.h"
#include "vozevozeruvu/display/BitmapClip.h"
#include <QRect>
#include <functional>

namespace flumora {

// A glass pipe tinted with the pipe colour, whose liquid is revealed band by band as it flows in,
// with the path highlight above the liquid and below the glass. The base of the source, drain,
// portal and frozen pieces.
class PipePiece : public GamePiece {
public:
    // Cells of the paths sheet (128 px apart, left to right). HORIZ runs left to right, PLUS is
    // two crossing paths, SPIGOT runs from the centre to the bottom edge, TR from the top edge to
    // the right edge.
    static constexpr int HORIZ = 0;
    static constexpr int PLUS = 1;
    static constexpr int SPIGOT = 2;
    static constexpr int TR = 3;
    static constexpr int VERT = 4;
    static constexpr int TL = 5;
    static constexpr int BR = 6;
    static constexpr int BL = 7;
    // Width of the liquid band once it has swollen.
    static constexpr double FULL_THICKNESS = 48;

    // The cell and clockwise angle (degrees) that show a route through a piece.
    struct PathCell {
        int cell;
        double angle;
    };
    static PathCell pathCellFor(int entrySide, int exitSide);

    PipePiece();
    ~PipePiece() override;

    // Builds the pictures for a tile of that type and shape (the factory calls it once).
    virtual void init(const QString& type, const QString& shape);

    void shutdown() override;
    void setPipeColor(const Color* color, double number = 0) override;
    void setLiquidColor(const Color* color, double number = 0) override;
    void setSecondaryColor(const Color* color, double number = 0) override;
    void setLiquidSpeed(double speed) override;
    void startFilling(int entrySide, int exitSide, double speed) override;
    void hilightPath(int entrySide, int exitSide, unsigned walkNumber, bool hold = false) override;

    // One frame of the fill (runs every frame while filling).
    virtual void updateFill();
    // Reveals the band of the current half of the fill on the liquid picture.
    void redrawFullMask();
    void dispatchFillComplete();
    // The end of a highlight's fade-out; acts only if no newer highlight began since.
    void onHilightComplete(unsigned hilightNumber);
    // Liquid speed → fullness per frame at 30 frames a second.
    virtual double getFillSpeedDivisor(double speed) const;

    QString shape;
    QString type;
    // Width of the liquid band in piece pixels.
    double thickness = FULL_THICKNESS;

    // --- state, for the tile and for inspection --------------------------------------------------
    double fullness() const { return m_fullness; }
    double sectionFullness() const { return m_sectionFullness; }
    double fillSpeed() const { return m_fillSpeed; }
    // A fill (or a swallow) is under way.
    bool isFilling() const { return m_frameHandlerId != 0; }
    // The picture the liquid is revealed on (the piece's own).
    const runtime::BitmapDataPtr& liquidPicture() const;
    // The tinted liquid-filled picture the band is copied from.
    const runtime::BitmapDataPtr& fullSource() const { return m_fullSource; }
    const runtime::BitmapPtr& glassDisplay() const { return m_glassDisplay; }
    // The paths-sheet cell last shown and the angle of the path container.
    int pathCell() const { return static_cast<int>(m_cellWindow.x() / 128); }
    double pathAngle() const;

protected:
    // Runs `handler` every frame instead of what ran before; an empty handler stops it.
    void setFrameHandler(std::function<void()> handler);
    int getPathDepth() const override;
    // The asset of the shape's picture with that suffix ("FullBitmap", "ClearBitmap",
    // "FrostBitmap"), or null (logged) when the catalogue has none.
    const vozevozeruvu::Asset* shapeAsset(const QString& suffix) const;
    // A copy of an asset's shared picture, or a transparent 128 × 128 picture when there is none.
    static runtime::BitmapDataPtr copyOf(const vozevozeruvu::Asset* asset);
    static runtime::BitmapDataPtr transparentLike(const runtime::BitmapDataPtr& picture);
    // Sets the ends of the half being drawn.
    void drawFrom(int startSide, int endSide);
    // One display frame of liquid entering a drain or an entry portal: the band runs 20 % past
    // the centre and stops there. True on the frame it stops, when the swallow takes over.
    bool runPastCentre();
    // Under the drains' and entry portals' startDrainFill and checkDrainFill: the swallow clip
    // played once from its first frame, and the end of the fill on its last frame.
    void playSwallow();
    void endSwallowOnLastFrame();

    int m_entrySide = -1;
    int m_exitSide = -1;
    double m_fillSpeed = 0.01;
    int m_fillStartSide = -1;
    int m_fillEndSide = -1;
    double m_fullness = 0;
    double m_sectionFullness = 0;
    runtime::TweenHandle m_thicknessTween;
    runtime::SpritePtr m_content;
    runtime::SpritePtr m_pathContainer;
    runtime::BitmapDataPtr m_fullSource;
    runtime::BitmapPtr m_liquidDisplay;
    runtime::BitmapPtr m_glassDisplay;
    // The swallow clip of drains and portals (none for pipes) and whether it is playing out.
    vozevozeruvu::BitmapClipPtr m_swallowClip;
    bool m_swallowing = false;
    QRect m_cellWindow{0, 0, 128, 128};

private:
    runtime::BitmapDataPtr m_mask;
    bool m_frameSwitch = true;
    unsigned m_hilightCounter = 0;
    unsigned m_lastWalkNumber = 0;
    runtime::ListenerId m_frameHandlerId = 0;
    std::function<void()> m_frameHandler;
    // Owns the thickness tween (it is tweened as a plain number).
    std::shared_ptr<int> m_tweenOwner = std::make_shared<int>(0);
};
using PipePiecePtr = std::shared_ptr<PipePiece>;

} // namespace flumora
