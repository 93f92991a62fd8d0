#pragma once
#include "flumora/display/story/StoryPage.h"
#include <memory>
#include <vector>

namespace flumora {

// The last story page, after the final level: the last pipe clicks into place, the drop slides
// down a rainbow into a shining pool where a crowd of drops cheers, and "The End" bounces in.
class StoryPageFour : public StoryPage {
public:
    // A new clip on frame 1, playing as a timeline clip does once it is on the stage.
    static std::shared_ptr<StoryPageFour> create();
    // The asset catalogue's builder: a fresh clip at each call.
    static runtime::DisplayObjectPtr build();

    StoryPageFour();

protected:
    void buildScene(runtime::Sprite& world) override;
    void pose(int frame) override;

private:
    Actor m_sky, m_sunRays, m_sun, m_cloud, m_rainbow, m_hills, m_pool, m_pipe, m_pipeLast, m_splash;
    std::vector<Actor> m_crowd;
    Actor m_drop, m_theEnd;
};

} // namespace flumora
