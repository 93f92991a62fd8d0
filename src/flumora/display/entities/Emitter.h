#pragma once
#include "flumora/utils/Particle.h"
#include "runtime/Sprite.h"
#include <cstdint>
#include <vector>

namespace flumora {

class Color;

// The stream of liquid that spills out of a leaking tile: one thick line through a list of
// falling particles, drawn down to just below the bottom of the screen.
class Emitter : public runtime::Sprite {
public:
    static constexpr std::size_t MAX_PARTICLES = 140;
    static constexpr double LINE_WIDTH = 38;

    // The stream's colour for a tile's liquid colour: BLUE's value when the tile has none.
    static std::uint32_t spillColor(const Color* liquidColor);

    Emitter();
    ~Emitter() override;

    // (Qt reserves the word "emit" as a macro, hence the longer name.)
    // Starts the stream: a particle every `emissionRate` frames (0 counts as 1) with the given
    // forces, which shrink by the decay factors with every particle. Call it once the emitter is
    // on the display list: the stream's lowest point comes from where it stands on the stage.
    void emitStream(unsigned emissionRate, double xForce, double yForce, double xDecay, double yDecay,
                    std::uint32_t color);
    // A paused stream neither grows nor moves.
    void pause();
    void unpause();
    void shutdown();

    std::uint32_t color = 0;
    // Newest last.
    std::vector<Particle> particles;
    unsigned emissionRate = 0;
    unsigned tick = 0;
    double xForce = 0;
    double yForce = 0;
    double xDecay = 1;
    double yDecay = 1;
    double bottomEdge = 0;

    bool isPaused() const { return m_paused; }
    bool isEmitting() const { return m_frame.active(); }

private:
    void onFrame();

    bool m_paused = false;
    runtime::Subscription m_frame;
};
using EmitterPtr = std::shared_ptr<Emitter>;

} // namespace flumora
