#pragma once
#include "flumora/display/story/StoryPage.h"
#include <memory>
#include <vector>

namespace flumora {

// The third story page: up past the clouds into space; planets and a comet drift by, and the drop,
// in a bubble helmet, dives into one portal and pops out of another beside the moon.
class StoryPageThree : public StoryPage {
public:
    // A new clip on frame 1, playing as a timeline clip does once it is on the stage.
    static std::shared_ptr<StoryPageThree> create();
    // The asset catalogue's builder: a fresh clip at each call.
    static runtime::DisplayObjectPtr build();

    StoryPageThree();

protected:
    void buildScene(runtime::Sprite& world) override;
    void pose(int frame) override;

private:
    Actor m_sky, m_nebula0, m_nebula1, m_starsA, m_starsB, m_planet, m_moon, m_comet, m_portalA, m_portalB;
    Actor m_pipe, m_cloudsLow, m_drop;
};

} // namespace flumora
