/*
 * Throws 15 sparks outward and moves them frame by frame until their life span ends. explode fills
 * two parallel lists, a particle and a star for each spark, and starts listening for frames;
 * onFrame then steps each particle and copies its place to the star at the same index. When the
 * life span is over, or on shutdown, the listener goes first and the stars leave the display after
 * it.
 */
#include "flumora/display/entities/Firework.h"
#include "runtime/Event.h"
#include "runtime/Random.h"
#include <cmath>
#include <numbers>

namespace flumora {

namespace {

// Times SPARK_COUNT this must stay 360, or the ring gets a gap or an overlap.
constexpr double ANGLE_STEP = 24; // degrees: 15 sparks around the circle
constexpr double X_REACH = 30;
constexpr double Y_REACH = 15;
constexpr double FORCE_SCALE = 0.31;
constexpr double MIN_STRENGTH = 0.8;

} // namespace

Firework::~Firework()
{
    stopFrames();
}

void Firework::explode(std::uint32_t color, double scale)
{
    for (int i = 0; i < SPARK_COUNT; ++i) {
        const double angle = ANGLE_STEP * i * std::numbers::pi / 180;
        // Angle 0 points down the screen.
        const double xForce = std::sin(angle) * X_REACH * scale * FORCE_SCALE * (runtime::Random::next() + MIN_STRENGTH);
        // Spark 0, at scale 1 and with a random part of 0.5, gets no sideways force and 15 × 0.31
        // × 1.3 = 6.045 downwards.
        const double yForce = std::cos(angle) * Y_REACH * scale * FORCE_SCALE * (runtime::Random::next() + MIN_STRENGTH);
        m_particles.emplace_back(0, 0, xForce, yForce, 0.7, 0.7, 0.05, 1.05);
        auto star = FireStar::create(color);
        addChild(star);
        m_sparks.push_back(std::move(star));
    }
    if (!m_frameListener)
        m_frameListener = listen(runtime::Event::ENTER_FRAME, [this](runtime::Event&) { onFrame(); });
}

void Firework::onFrame()
{
    ++m_age;
    for (std::size_t i = 0; i < m_particles.size() && i < m_sparks.size(); ++i) {
        m_particles[i].update();
        m_sparks[i]->setPosition(m_particles[i].x, m_particles[i].y);
    }
    if (m_age >= LIFE_SPAN) {
        stopFrames();
        m_particles.clear();
        removeSparks();
    }
}

void Firework::shutdown()
{
    stopFrames();
    removeSparks();
}

void Firework::stopFrames()
{
    m_frameListener.reset();
}

void Firework::removeSparks()
{
    for (const auto& star : m_sparks) {
        removeChild(star.get());
        star->setFilters({});
    }
    m_sparks.clear();
}

} // namespace flumora
