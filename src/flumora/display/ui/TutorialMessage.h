#pragma once
#include "flumora/display/entities/TutorialBubble.h"
#include "runtime/Geometry.h"
#include "runtime/Sprite.h"
#include <QString>
#include <memory>
#include <vector>

namespace flumora {

class Tile;
using TilePtr = std::shared_ptr<Tile>;

// One tutorial step on screen: a bubble over each of the step's tiles and, for a step that waits
// for nothing, an invisible catcher over the 800 × 600 design area whose tap (or a tap on a
// bubble) sends "buttonSelect" with the action "continue". A step that waits for a swap, a drag or
// a selection lets every tap through to the tiles. Each bubble stands above its tile unless it
// would hide what the step is about there; then it moves the least that keeps that in sight.
// Make it with std::make_shared; it shows itself.
class TutorialMessage : public runtime::Sprite {
public:
    static constexpr double BLOCKER_WIDTH = 800;
    static constexpr double BLOCKER_HEIGHT = 600;
    // How far below the tile's centre the bubble's point is placed.
    static constexpr double BUBBLE_DROP = 25;
    // Room a bubble keeps from the screen's edges (its outline included).
    static constexpr double SCREEN_MARGIN = 6;
    // A bubble slides from its place no further than keeps its pointer's tip this share of the
    // tile's height inside the tile, in steps of SLIDE_STEP pixels.
    static constexpr double TIP_INSET = 0.125;
    static constexpr double SLIDE_STEP = 2;

    // The bubbles also keep clear, where they can, of the `keepClear` areas (in the play view's
    // coordinates).
    TutorialMessage(const QString& message, const std::vector<TilePtr>& tiles, const std::vector<TilePtr>& swapTiles,
                    const std::vector<TilePtr>& dragTiles, const TilePtr& selectTile,
                    const std::vector<runtime::Rect>& keepClear = {});
    ~TutorialMessage() override;

    void show();
    void hide() {}
    // Removes the catcher and its listener, shuts every bubble down and removes the bubbles.
    void shutdown();

    bool waitsForNothing() const { return m_waitsForNothing; }
    const std::shared_ptr<runtime::Sprite>& blocker() const { return m_blocker; }
    const std::shared_ptr<runtime::Sprite>& bubbleContainer() const { return m_bubbleContainer; }
    const std::vector<TutorialBubblePtr>& bubbles() const { return m_bubbles; }

private:
    // What a bubble should leave in sight, in the play view's coordinates: the centres of the
    // tiles the step names, of the board's source, drain and portals and of the tiles the last
    // move has lit; the start and goal signs, the caller's areas and the step's bubbles placed
    // so far.
    struct Sights {
        std::vector<runtime::Point> centres;
        std::vector<runtime::Rect> areas;
    };
    static Sights sightsOf(const std::vector<TilePtr>& named);
    struct Placement {
        TutorialBubble::Pointing pointing = TutorialBubble::Pointing::Down;
        runtime::Point origin;
    };
    // Where the bubble of a tile (its centre at `centre`) hides least of the sights.
    static Placement bestPlacement(const TutorialBubble& bubble, const Tile& tile, const runtime::Point& centre,
                                   const Sights& sights);
    // How much a bubble's box there would hide; 0 when it hides nothing and fits the screen.
    static double hiddenBy(const runtime::Rect& box, const Sights& sights);

    void onTap();

    bool m_waitsForNothing = false;
    std::shared_ptr<runtime::Sprite> m_blocker;
    std::shared_ptr<runtime::Sprite> m_bubbleContainer;
    std::vector<TutorialBubblePtr> m_bubbles;
    runtime::Subscription m_tapListener;
};
using TutorialMessagePtr = std::shared_ptr<TutorialMessage>;

} // namespace flumora
