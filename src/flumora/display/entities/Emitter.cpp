/*
 * Draws a falling stream by linking particles with one line, rebuilt on each running frame.
 * emitStream sets the forces and starts listening; onFrame then adds a particle when one is due,
 * draws from the newest to the oldest and moves each after drawing it. Coordinates are the
 * emitter's own, with the spout at (0, 0).
 */
#include "flumora/display/entities/Emitter.h"
#include "flumora/AppContext.h"
#include "flumora/display/Color.h"
#include <QLoggingCategory>

namespace flumora {

namespace {
Q_LOGGING_CATEGORY(lcEmitter, "flumora.emitter")
}

std::uint32_t Emitter::spillColor(const Color* liquidColor)
{
    return liquidColor ? liquidColor->rgb() : Color::BLUE.rgb();
}

Emitter::Emitter() = default;

Emitter::~Emitter() = default;

void Emitter::emitStream(unsigned rate, double forceX, double forceY, double decayX, double decayY,
                         std::uint32_t rgb)
{
    if (rate == 0)
        qCWarning(lcEmitter) << "emission rate 0; using a particle every frame";
    emissionRate = rate == 0 ? 1 : rate;
    xForce = forceX;
    yForce = forceY;
    xDecay = decayX;
    yDecay = decayY;
    color = rgb;
    if (!stage())
        qCWarning(lcEmitter) << "spill started off the display list; its lowest point may be wrong";
    // With the screen's bottom at 600 and an unscaled emitter at 400, this gives 225: 25 below the
    // edge.
    bottomEdge = AppContext::screenRect().bottom() - localToGlobal(runtime::Point(0, 0)).y() + 25;
    // A second call changes the forces and colour but keeps the listener and the particles already
    // falling.
    if (!m_frame)
        m_frame = listen(runtime::Event::ENTER_FRAME, [this](runtime::Event&) { onFrame(); });
}

void Emitter::onFrame()
{
    if (m_paused)
        return;
    ++tick;
    // At rate 3 the first particle comes on the third frame. With a decay of 0.9 the third
    // particle starts with 0.81 of the first one's force.
    if (tick % emissionRate == 0) {
        particles.emplace_back(0, 0, xForce, yForce);
        xForce *= xDecay;
        yForce *= yDecay;
        // At the cap the stream keeps its length; the forces go on shrinking.
        if (particles.size() > MAX_PARTICLES)
            particles.pop_back();
    }
    if (particles.empty())
        return;
    runtime::Graphics& g = graphics();
    g.clear();
    g.lineStyle(LINE_WIDTH, color);
    g.moveTo(0, 0);
    const Particle* previous = nullptr;
    // Newest first, so the line runs outward from the spout.
    for (auto it = particles.rbegin(); it != particles.rend(); ++it) {
        // Past the bottom of the screen nothing more is drawn or moved.
        if ((previous ? previous->y : it->y) > bottomEdge)
            break;
        g.lineTo(it->x, it->y);
        it->update();
        previous = &*it;
    }
}

void Emitter::pause()
{
    m_paused = true;
}

void Emitter::unpause()
{
    m_paused = false;
}

void Emitter::shutdown()
{
    // Ends the listening first; isEmitting is false from here on.
    m_frame.reset();
    particles.clear();
    graphics().clear();
    setFilters({});
}

} // namespace flumora
