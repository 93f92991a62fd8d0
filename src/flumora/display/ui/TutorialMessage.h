#pragma once
#include "flumora/display/entities/TutorialBubble.h"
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
// a selection lets every tap through to the tiles. Make it with std::make_shared; it shows itself.
class TutorialMessage : public runtime::Sprite {
public:
    static constexpr double BLOCKER_WIDTH = 800;
    static constexpr double BLOCKER_HEIGHT = 600;
    // How far below the tile's centre the bubble's point is placed.
    static constexpr double BUBBLE_DROP = 25;
    // Room a bubble needs above its top (its outline included); without it the bubble hangs
    // below its tile.
    static constexpr double SCREEN_MARGIN = 6;

    TutorialMessage(const QString& message, const std::vector<TilePtr>& tiles, const std::vector<TilePtr>& swapTiles,
                    const std::vector<TilePtr>& dragTiles, const TilePtr& selectTile);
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
    void onTap();

    bool m_waitsForNothing = false;
    std::shared_ptr<runtime::Sprite> m_blocker;
    std::shared_ptr<runtime::Sprite> m_bubbleContainer;
    std::vector<TutorialBubblePtr> m_bubbles;
    runtime::ListenerId m_tapListener = 0;
};
using TutorialMessagePtr = std::shared_ptr<TutorialMessage>;

} // namespace flumora
