#include "flumora/display/story/StoryPageOne.h"
#include "flumora/display/AssetLibrary.h"
#include <cmath>

namespace flumora {

namespace {
// Without a script the page still runs past the frame the story screen ends it on.
constexpr int kFallbackFrames = 600;
// The old pipe's mouth and where the drop comes to rest after popping out of it.
constexpr double kMouthX = 272, kMouthY = 318;
constexpr double kRestX = 330, kRestY = 262;
// The drop's trip along the new pipes.
constexpr double kTripEndX = 745;
constexpr int kTripFrames = 115;
} // namespace

std::shared_ptr<StoryPageOne> StoryPageOne::create()
{
    auto page = std::make_shared<StoryPageOne>();
    page->init();
    return page;
}

runtime::DisplayObjectPtr StoryPageOne::build() { return create(); }

StoryPageOne::StoryPageOne()
    : StoryPage(AssetLibrary::StoryPageOneClass, AssetLibrary::StoryPageOneNarration, kFallbackFrames)
{
}

void StoryPageOne::buildScene(runtime::Sprite& world)
{
    m_sky = actor(world, QStringLiteral("sky"));
    m_starsA = actor(world, QStringLiteral("stars-a"));
    m_starsB = actor(world, QStringLiteral("stars-b"));
    m_moonGlow = actor(world, QStringLiteral("moon-glow"));
    m_moon = actor(world, QStringLiteral("moon"));
    m_hillsBack = actor(world, QStringLiteral("hills-back"));
    m_hillsMid = actor(world, QStringLiteral("hills-mid"));
    m_pipe = actor(world, QStringLiteral("pipe"));
    m_hillsFront = actor(world, QStringLiteral("hills-front"));
    for (int i = 0; i < 4; ++i)
        m_road.push_back(actor(world, QStringLiteral("road-%1").arg(i)));
    m_dropGlow = actor(world, QStringLiteral("drop-glow"));
    m_drop = actor(world, QStringLiteral("drop"), 0.5, 0.5);
}

void StoryPageOne::pose(int f)
{
    const int gurgle = cue(0) + 40, pop = cue(1), lookUp = cue(2), lay = cue(3), go = cue(4);

    // The night comes in: stars, the moon rising, the hills sliding up one behind the other.
    const double starsIn = ramp(f, 1, 60);
    shift(m_starsA, 0, 0, 1, starsIn * (0.7 + 0.3 * std::sin(f * 0.11)));
    shift(m_starsB, 0, 0, 1, starsIn * (0.7 + 0.3 * std::sin(f * 0.11 + M_PI)));
    const double moonUp = 90 * (1 - easeOut(ramp(f, 8, 75)));
    shift(m_moon, 0, moonUp, 1, ramp(f, 8, 30));
    const double glowBoost = 0.7 + 0.3 * easeInOut(ramp(f, lookUp, 30));
    shift(m_moonGlow, 0, moonUp, 1 + 0.05 * std::sin(f * 0.06), ramp(f, 8, 40) * glowBoost);
    shift(m_hillsBack, 0, 70 * (1 - easeOut(ramp(f, 1, 40))));
    shift(m_hillsMid, 0, 100 * (1 - easeOut(ramp(f, 5, 45))));
    const double frontUp = 130 * (1 - easeOut(ramp(f, 10, 45)));
    shift(m_hillsFront, 0, frontUp);

    // The old pipe gurgles: it shudders and swells a little before the drop pops out.
    const double shudder = f >= gurgle && f < pop + 4 ? 1.0 : 0.0;
    const double swell = 1 + 0.05 * bell(f, pop - 14, 18);
    shift(m_pipe, shudder * 1.6 * std::sin(f * 2.3), frontUp, swell, 1, shudder * 0.8 * std::sin(f * 1.7));

    // New pipes lay themselves one after the other from the old pipe's mouth.
    for (size_t i = 0; i < m_road.size(); ++i) {
        const double t = ramp(f, lay + static_cast<int>(i) * 14, 16);
        shift(m_road[i], 0, 40 * (1 - backOut(t)), 0.6 + 0.4 * backOut(t), t);
    }

    // The drop: pops out, bobs, looks up at the moon, then hops along the new pipes.
    double x = kRestX, y = kRestY, scale = 1, alpha = 1, rotation = 0;
    if (f < pop) {
        alpha = 0;
    } else if (f < pop + 22) {
        const double t = ramp(f, pop, 22);
        x = lerp(kMouthX, kRestX, easeOut(t));
        y = lerp(kMouthY, kRestY, easeOut(t)) - 40 * std::sin(t * M_PI);
        scale = lerp(0.2, 1, backOut(t));
    } else if (f < go) {
        y += 5 * std::sin((f - pop) * 0.09);
        rotation = -12 * easeInOut(ramp(f, lookUp, 20)) * (1 - easeInOut(ramp(f, lay - 10, 20)));
    } else {
        const double t = ramp(f, go + 8, kTripFrames);
        x = lerp(kRestX, kTripEndX, easeInOut(t));
        const double hop = std::abs(std::sin(t * M_PI * 5));
        y = kRestY - 32 * hop * (t > 0 && t < 1 ? 1 : 0);
        rotation = t > 0 && t < 1 ? 8 * std::sin(t * M_PI * 10) : 0;
        // A little squash each time it lands.
        scale = 1 - 0.05 * (1 - hop) * (t > 0 && t < 1 ? 1 : 0);
    }
    at(m_drop, x, y, scale, alpha, rotation);
    at(m_dropGlow, x, y + 4, scale * (1 + 0.06 * std::sin(f * 0.15)), alpha * 0.85);
}

} // namespace flumora
