#pragma once
#include "flumora/display/StarFieldStar.h"
#include "runtime/Geometry.h"
#include "runtime/Sprite.h"
#include <memory>
#include <vector>

namespace flumora {

// Flies the viewer through a field of stars: every frame each star is projected from its 3-D
// place onto the screen, moved toward the viewer, and sent back to the far end once it has
// passed. The field stands at the centre of its rectangle; the stars keep their creation order
// (later ones above), whatever their depth. Nothing is redrawn per frame: only the stars'
// position, rotation, scale and alpha change. Make it with std::make_shared.
class StarField : public runtime::Sprite {
public:
    static constexpr unsigned DEFAULT_STAR_COUNT = 250;
    static constexpr double STAR_RADIUS = 5;
    static constexpr double PP_DIST = 500; // scale = PP_DIST / (PP_DIST − depth)
    static constexpr double SPEED = 30;    // depth gained per frame
    static constexpr double DEPTH_WRAP = 2000;

    // `rect` is in the parent's coordinates. Builds the stars and starts the frame updates.
    explicit StarField(const runtime::Rect& rect, unsigned count = DEFAULT_STAR_COUNT, double pieceChance = 70);
    ~StarField() override;

    // Stops the frame updates; the stars stay where they are.
    void shutdown();

    const runtime::Rect& rect() const { return m_rect; }
    const std::vector<StarFieldStarPtr>& stars() const { return m_stars; }
    bool isRunning() const { return m_frame.active(); }

private:
    void onFrame();
    // Places a star at its projection for its current depth; false when it cannot be projected.
    static bool project(StarFieldStar& star);

    runtime::Rect m_rect;
    std::vector<StarFieldStarPtr> m_stars;
    runtime::Subscription m_frame;
};
using StarFieldPtr = std::shared_ptr<StarField>;

} // namespace flumora
