#pragma once
#include "flumora/display/story/StoryPage.h"
#include <memory>
#include <vector>

namespace flumora {

// The first story page, before the first level: in the night hills an old pipe gurgles, a drop of
// glowing goo pops out, looks up at the moon, and sets off along new pipes that lay themselves.
// It has 600 frames; the story screen turns it away at frame 575, after its narration.
class StoryPageOne : public StoryPage {
public:
    // A new clip on frame 1, playing as a timeline clip does once it is on the stage.
    static std::shared_ptr<StoryPageOne> create();
    // The asset catalogue's builder: a fresh clip at each call.
    static runtime::DisplayObjectPtr build();

    StoryPageOne();

protected:
    void buildScene(runtime::Sprite& world) override;
    void pose(int frame) override;

private:
    Actor m_sky, m_starsA, m_starsB, m_moonGlow, m_moon, m_hillsBack, m_hillsMid, m_pipe, m_hillsFront;
    std::vector<Actor> m_road;
    Actor m_dropGlow, m_drop;
};

} // namespace flumora
