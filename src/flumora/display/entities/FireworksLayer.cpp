/*
 * Runs two timers in turn: a one-shot start timer waits out the delay, then sets off the launch
 * timer, whose ticks each draw a random number that decides whether a firework goes up. Launched
 * fireworks stay in m_fireworks, burnt out or not, until stop takes them off the display and shuts
 * them down. After shutdown, start does nothing.
 */
#include "flumora/display/entities/FireworksLayer.h"
#include "flumora/display/AssetLibrary.h"
#include "runtime/Random.h"
#include "runtime/TimerEvent.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include <algorithm>
#include <cmath>

namespace flumora {

namespace {

constexpr std::uint32_t COLORS[] = {0xFF0000, 0x00FF00, 0x0000FF};
constexpr double SOUND_VOLUME = 0.4;

} // namespace

FireworksLayer::FireworksLayer(const runtime::Rect& rect, std::uint32_t frequency)
    : m_rect(rect), m_frequency(frequency)
{
    m_launchTimer = std::make_shared<runtime::Timer>(TEST_INTERVAL_MS, 0);
    // Only subscribes; the timer stands still until the start delay has passed.
    m_launchTick = m_launchTimer->listen(runtime::TimerEvent::TIMER, [this](runtime::Event&) { test(); });
}

FireworksLayer::~FireworksLayer()
{
    if (m_launchTimer)
        m_launchTimer->stop();
    if (m_startTimer)
        m_startTimer->stop();
}

void FireworksLayer::start(double delay)
{
    if (m_shutDown)
        return;
    // Started twice without a stop: the second start replaces the first.
    m_launchTimer->stop();
    if (m_startTimer)
        m_startTimer->stop();
    // A negative delay counts as 0. The first launch test comes one test interval after this timer
    // completes, not at once.
    m_startTimer = std::make_shared<runtime::Timer>(std::max(0.0, delay) * 1000, 1);
    m_startTick = m_startTimer->listen(runtime::TimerEvent::TIMER_COMPLETE, [this](runtime::Event&) {
        m_launchTimer->reset();
        m_launchTimer->start();
    });
    m_startTimer->start();
}

void FireworksLayer::stop()
{
    if (m_startTimer)
        m_startTimer->stop();
    if (m_launchTimer)
        m_launchTimer->stop();
    for (const auto& firework : m_fireworks) {
        removeChild(firework.get());
        firework->shutdown();
    }
    m_fireworks.clear();
}

void FireworksLayer::shutdown()
{
    // stop must run while the list is still filled, since it shuts down each firework in it.
    stop();
    m_fireworks.shrink_to_fit();
    m_shutDown = true;
}

void FireworksLayer::test()
{
    // Frequency in doubles: a frequency of 0 almost never launches rather than wrapping around.
    const double n = std::floor(runtime::Random::next() * (static_cast<double>(m_frequency) - 1) + 1);
    // With a frequency of 11, n is 1 when the random number is below 0.1: one test in ten, or
    // about one launch a second.
    if (n == 1)
        launch();
}

void FireworksLayer::launch()
{
    auto firework = std::make_shared<Firework>();
    // The bound must match the number of entries in COLORS.
    const std::uint32_t color = COLORS[runtime::Random::nextInt(3)];
    const double scale = runtime::Random::range(1, 1.2);
    firework->setY(runtime::Random::range(m_rect.top(), m_rect.bottom()));
    firework->setX(runtime::Random::range(m_rect.left(), m_rect.right()));
    addChild(firework);
    m_fireworks.push_back(firework);
    // Placed and added to the layer first, so the sparks start at the chosen point.
    firework->explode(color, scale);
    vozevozeruvu::SoundManager::getInstance().playRandomSound(
        {&AssetLibrary::FireworkOneSound, &AssetLibrary::FireworkTwoSound}, SOUND_VOLUME);
}

} // namespace flumora
