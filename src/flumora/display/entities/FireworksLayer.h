#pragma once
#include "flumora/display/entities/Firework.h"
#include "runtime/Geometry.h"
#include "runtime/Sprite.h"
#include "runtime/Timer.h"
#include <cstdint>
#include <memory>
#include <vector>

namespace flumora {

// Launches fireworks at random places of a rectangle: every 100 ms after the start delay it tests
// for a launch, with odds of 1 in (frequency − 1) (a frequency of 1 or 2 launches every time).
class FireworksLayer : public runtime::Sprite {
public:
    static constexpr double TEST_INTERVAL_MS = 100;

    // rect is the launch rectangle in the layer's coordinates.
    FireworksLayer(const runtime::Rect& rect, std::uint32_t frequency);
    ~FireworksLayer() override;

    // Starts testing for launches after `delay` seconds.
    void start(double delay);
    // Stops launching (a start still waiting is cancelled) and removes and shuts down every
    // firework launched since the last stop. The layer can be started again.
    void stop();
    // As stop; the layer is not used again.
    void shutdown();

    bool isWaiting() const { return m_startTimer && m_startTimer->running(); }
    bool isLaunching() const { return m_launchTimer && m_launchTimer->running(); }
    // The fireworks launched since the last stop, spent ones included.
    const std::vector<std::shared_ptr<Firework>>& fireworks() const { return m_fireworks; }
    const runtime::Rect& rect() const { return m_rect; }
    std::uint32_t frequency() const { return m_frequency; }

private:
    void test();
    void launch();

    runtime::Rect m_rect;
    std::uint32_t m_frequency;
    std::vector<std::shared_ptr<Firework>> m_fireworks;
    runtime::TimerPtr m_launchTimer;
    runtime::TimerPtr m_startTimer;
    // The timers may outlive the layer while they run: they must not call back into it.
    runtime::Subscription m_launchTick, m_startTick;
    bool m_shutDown = false;
};

} // namespace flumora
