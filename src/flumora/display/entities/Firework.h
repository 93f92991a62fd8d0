#pragma once
#include "flumora/display/entities/FireStar.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Sprite.h"
#include "flumora/utils/Particle.h"
#include <cstdint>
#include <memory>
#include <vector>

namespace flumora {

// One burst of 15 sparks thrown around an ellipse twice as wide as it is tall. Each spark rides a
// particle, frame by frame, for LIFE_SPAN frames; then the firework is an empty container.
class Firework : public runtime::Sprite {
public:
    static constexpr int LIFE_SPAN = 35;
    static constexpr int SPARK_COUNT = 15;

    Firework() = default;
    ~Firework() override;

    // Makes the sparks and starts the frame loop.
    void explode(std::uint32_t color = 0xFF0000, double scale = 1);
    // Stops the frame loop and removes the sparks that remain.
    void shutdown();

    int age() const { return m_age; }
    bool isBurning() const { return m_frameListener.active(); }
    const std::vector<Particle>& particles() const { return m_particles; }
    const std::vector<std::shared_ptr<FireStar>>& sparks() const { return m_sparks; }

private:
    void onFrame();
    void stopFrames();
    void removeSparks();

    std::vector<Particle> m_particles;
    std::vector<std::shared_ptr<FireStar>> m_sparks;
    int m_age = 0;
    runtime::Subscription m_frameListener;
};

} // namespace flumora
