#pragma once
#include "flumora/display/entities/Side.h"
#include "runtime/Bitmap.h"
#include "runtime/Geometry.h"
#include "runtime/LifeToken.h"
#include "runtime/Sprite.h"
#include "runtime/TextField.h"
#include "runtime/Tween.h"
#include <QHash>
#include <QPoint>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace flumora {

class Color;
class GamePiece;
class FlowTimer;
class Emitter;
class ScoreBlurb;

// One cell of the puzzle grid and the display container that shows it. It knows which of its
// sides are open and how far it is turned, holds the exit rule the liquid follows through it,
// starts its piece's fill and reports "exit" when the liquid leaves it (TileEvent). It also shows
// the player-facing states of a cell: selection and accent glows, the colour-blind letter, the
// spill of a leak, the score pop-up and the countdown before its fill.
class Tile : public runtime::Sprite {
public:
    // Open sides at direction 0, in the order UP, RIGHT, DOWN, LEFT.
    using Ports = std::array<bool, 4>;
    // By shape name; also holds a "Drain" row equal to the spigot's.
    static const QHash<QString, Ports>& PortType();

    Tile(QString type, QString shape, bool isMoveable = false, bool canRotate = false, bool isGate = false,
         bool isFreeze = false, bool isMagic = false, const Color* pipeColor = nullptr,
         const Color* liquidColor = nullptr, const Color* secondaryColor = nullptr, double liquidSpeed = 0.01);
    ~Tile() override;

    // --- turning ---
    // Clockwise by `turns` quarter turns. The ports and `direction` change at once; with a duration
    // (seconds) the drawing turns over that time and "rotatecomplete" follows, one per animated turn.
    void rotate(int turns = 1, double duration = 0);

    // --- the flow ---
    // The side the liquid would leave by when it enters from `entrySide`; changes nothing.
    Side::Value getExitSide(Side::Value entrySide) const;
    // False only for a side (not CENTER) whose port is closed.
    bool canFillFromSide(Side::Value side) const;
    // Lets the liquid in: fixes the tile for good and fixes the exit of this fill. False (and the
    // tile stays empty) when the port on that side is closed.
    bool startFilling(Side::Value side);

    // --- path highlight ---
    void hilightPath(Side::Value entrySide, unsigned walk, bool hold = false);
    void removePathHilight();

    // Same kind, shape, flags and (as the shape needs) direction.
    bool isEqualTo(const Tile& other) const;

    // --- colours and speed ---
    // The number is passed on to the piece and has no effect.
    void setPipeColor(const Color* color, double n = 0);
    void setLiquidColor(const Color* color, double n = 0);
    void setSecondaryColor(const Color* color, double n = 0);
    void setLiquidSpeed(double speed);

    // Stops the fill, the countdown and the spill; a fill or countdown that starts while paused
    // starts paused.
    void pause();
    void unpause();
    bool isPaused() const { return m_paused; }

    // --- layout ---
    void setRect(const runtime::Rect& r);
    void setGridPosition(int column, int row);
    // The cell's centre in the coordinates of the tile's parent's parent; NaN without a parent.
    runtime::Point getAbsolutePosition() const;
    bool isActing() const { return isRotating || isSwapping; }

    // --- overlays ---
    // A countdown on top; the next fill start waits for it. A countdown of 0 seconds counts as done.
    void createTimer(unsigned seconds, unsigned warningSeconds);
    void removeTimer();
    // Completes the countdown at once (fast-forward).
    void forceTimer();
    void showScoreBlurb(int score);
    // The spill stream of a leak at that side.
    void erupt(Side::Value side);
    void setColorBlindMode(bool on);

    // --- the sign (start or goal) and the countdown's watch ---
    // However small the cell, the sign and the watch are drawn at least at this scale of their
    // art, so that they stay readable; each then grows from its corner nearest the cell's
    // middle, away from it. 0 (the default) scales them with the cell.
    void setMinLabelScale(double scale);
    // In a grid drawn mirrored the sign is turned back, so that its word reads the right way.
    void setSignMirrored(bool on);
    // Moves the sign the least way (down, left or right) that clears every one of these areas
    // (given in `space`'s coordinates) and leaves the tile's middle uncovered; a sign that
    // meets none of them stays at its place.
    void keepSignClearOf(const std::vector<runtime::Rect>& areas, const runtime::DisplayObject& space);
    // Every sign of these tiles keeps clear of the areas; of two signs that would meet, the
    // smaller makes way.
    static void keepSignsClearOf(const std::vector<std::shared_ptr<Tile>>& tiles, std::vector<runtime::Rect> areas,
                                 const runtime::DisplayObject& space);
    // How far the sign stands moved from its place.
    const runtime::Point& signShift() const { return m_signShift; }
    // Where the sign and the countdown's watch are drawn, in the tile's coordinates (empty
    // without one).
    runtime::Rect signRect() const;
    runtime::Rect timerRect() const;

    // --- glow states ---
    bool selected() const { return m_selected; }
    void setSelected(bool on);
    bool hilighted() const { return m_hilighted; }
    void setHilighted(bool on);
    bool accented() const { return m_accented; }
    void setAccented(bool on);

    void shutdown();

    // --- state for the views, the controllers and tests ---
    bool port(Side::Value side) const;
    const Ports& ports() const { return m_ports; }
    Side::Value entrySide() const { return m_entrySide; }
    Side::Value exitSide() const { return m_exitSide; }
    // A grid side as the piece, drawn in its own unturned frame, sees it.
    Side::Value relativeSide(Side::Value side) const;
    // The turning container's angle now, and the one it is turning to (degrees, not normalised).
    double turnAngle() const { return m_angle; }
    double targetAngle() const { return m_targetAngle; }
    const std::shared_ptr<GamePiece>& piece() const { return m_piece; }
    const std::shared_ptr<runtime::Sprite>& turningContainer() const { return m_container; }
    const std::shared_ptr<FlowTimer>& flowTimer() const { return m_timer; }
    bool isWaitingForTimer() const { return m_waitingForTimer; }
    const std::shared_ptr<Emitter>& emitter() const { return m_emitter; }
    const std::shared_ptr<ScoreBlurb>& scoreBlurb() const { return m_blurb; }
    const runtime::DisplayObjectPtr& attachment() const { return m_attachment; }
    const runtime::BitmapPtr& whiteGlow() const { return m_whiteGlow; }
    const runtime::BitmapPtr& greenGlow() const { return m_greenGlow; }

    QString type;
    QString shape;
    const Color* pipeColor = nullptr;
    const Color* liquidColor = nullptr;
    const Color* secondaryColor = nullptr;
    double liquidSpeed = 0.01;
    std::optional<runtime::Rect> rect;
    unsigned direction = 0;
    QPoint gridPosition; // x = column, y = row
    bool isSwapping = false;
    bool isRotating = false;
    bool isMoveable = false;
    bool canRotate = false;
    bool isGate = false;
    bool isFreeze = false;
    bool isMagic = false;
    bool hasFilled = false;

protected:
    runtime::TextFieldPtr m_colorBlindLetter;

private:
    void setAngle(double degrees);
    void finishTurns();
    void startPieceFill();
    void raise();
    static void restackSiblings(runtime::DisplayObjectContainer& grid);
    void showGlow(const runtime::BitmapPtr& glow);
    void hideGlow(const runtime::BitmapPtr& glow);
    void placeColorBlindLetter();
    void placeSign();
    void placeTimer();
    double scale() const;

    Ports m_ports{};
    Side::Value m_entrySide = Side::CENTER;
    Side::Value m_exitSide = Side::UP;
    bool m_selected = false;
    bool m_hilighted = false;
    bool m_accented = false;
    bool m_paused = false;

    std::shared_ptr<GamePiece> m_piece;
    runtime::Subscription m_pieceListener;
    std::shared_ptr<runtime::Sprite> m_container;
    double m_angle = 0;
    double m_targetAngle = 0;
    runtime::TweenHandle m_turnTween;
    int m_pendingTurnEvents = 0;
    // Owns the turn's tween: it ends with the tile.
    runtime::LifeToken m_turnOwner;

    std::shared_ptr<FlowTimer> m_timer;
    runtime::Subscription m_timerListener;
    bool m_timerDone = false;
    bool m_waitingForTimer = false;
    std::shared_ptr<Emitter> m_emitter;
    std::shared_ptr<ScoreBlurb> m_blurb;
    runtime::DisplayObjectPtr m_attachment;
    runtime::Point m_attachmentBase;
    runtime::Rect m_attachmentArt; // the sign's own size, unscaled
    double m_minLabelScale = 0;
    runtime::Point m_signShift;
    bool m_signMirrored = false;
    runtime::BitmapPtr m_whiteGlow;
    runtime::BitmapPtr m_greenGlow;
};
using TilePtr = std::shared_ptr<Tile>;

} // namespace flumora
