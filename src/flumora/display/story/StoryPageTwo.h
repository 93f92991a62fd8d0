#pragma once
#include "flumora/display/story/StoryPage.h"
#include <memory>
#include <vector>

namespace flumora {

// The second story page: the pipes climb into the snowy hills; icicles grow, the wind gusts, snow
// falls, the drop shivers and then races up the frosty pipe towards a twinkle above the clouds.
class StoryPageTwo : public StoryPage {
public:
    // A new clip on frame 1, playing as a timeline clip does once it is on the stage.
    static std::shared_ptr<StoryPageTwo> create();
    // The asset catalogue's builder: a fresh clip at each call.
    static runtime::DisplayObjectPtr build();

    StoryPageTwo();

protected:
    void buildScene(runtime::Sprite& world) override;
    void pose(int frame) override;

private:
    struct Flake {
        double x, y, speed, sway, phase, spin, scale;
    };
    Actor m_sky, m_twinkleGlow, m_twinkle, m_cloud0, m_cloud1, m_snowFar, m_snowHills, m_pipe, m_icicles;
    Actor m_dropGlow, m_drop, m_snowFront, m_gust;
    std::vector<Actor> m_flakes;
    std::vector<Flake> m_flakeMotion;
};

} // namespace flumora
