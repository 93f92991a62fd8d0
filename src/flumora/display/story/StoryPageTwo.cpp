/*
 * Animates a snowy scene in which a drop slides onto a frosty pipe, shivers in a gust and races up
 * towards a twinkle. alongPipe() turns a single distance into a point on the bent pipe, so pose()
 * only has to animate that distance. buildScene() also deals each snowflake its own fixed motion
 * values, which pose() combines with the frame number; nothing is updated from frame to frame.
 */
#include "flumora/display/story/StoryPageTwo.h"
#include "flumora/display/AssetLibrary.h"
#include <QPointF>
#include <array>
#include <cmath>

namespace flumora {

namespace {
constexpr int kFallbackFrames = 700;
constexpr int kFlakes = 26;
// The frosty pipe, corner by corner, as the drawing lays it.
constexpr std::array<QPointF, 8> kPipe{QPointF(60, 420), QPointF(230, 420), QPointF(230, 330), QPointF(430, 330),
                                       QPointF(430, 230), QPointF(640, 230), QPointF(640, 150), QPointF(800, 150)};
// The drop rides on top of the pipe: its middle this far above the pipe's axis.
constexpr double kRideHeight = 57;
constexpr double kStartAt = 30;   // along the pipe
// The pipe is 1010 long and its first six stretches take 850, so the drop stops 20 into the last
// one, at (660, 150).
constexpr double kStopAt = 870;
constexpr int kShiverFrames = 45;

// Walks the corners, taking off each stretch's length until the rest fits in one. For 200, the
// first stretch uses 170 and the remaining 30 lead up the second, to (230, 390).
QPointF alongPipe(double distance)
{
    for (size_t i = 0; i + 1 < kPipe.size(); ++i) {
        const QPointF a = kPipe[i], b = kPipe[i + 1];
        const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
        // The last stretch takes whatever is left, and the clamp holds too long a distance at the
        // final corner and a negative one at the first.
        if (distance <= len || i + 2 == kPipe.size()) {
            const double t = len > 0 ? std::clamp(distance / len, 0.0, 1.0) : 0.0;
            return a + (b - a) * t;
        }
        distance -= len;
    }
    return kPipe.back();
}
} // namespace

std::shared_ptr<StoryPageTwo> StoryPageTwo::create()
{
    auto page = std::make_shared<StoryPageTwo>();
    page->init();
    return page;
}

runtime::DisplayObjectPtr StoryPageTwo::build() { return create(); }

StoryPageTwo::StoryPageTwo()
    : StoryPage(AssetLibrary::StoryPageTwoClass, AssetLibrary::StoryPageTwoNarration, kFallbackFrames)
{
}

void StoryPageTwo::buildScene(runtime::Sprite& world)
{
    m_sky = actor(world, QStringLiteral("sky"));
    m_twinkleGlow = actor(world, QStringLiteral("twinkle-glow"));
    m_twinkle = actor(world, QStringLiteral("twinkle"));
    m_cloud0 = actor(world, QStringLiteral("cloud-0"));
    m_cloud1 = actor(world, QStringLiteral("cloud-1"));
    m_snowFar = actor(world, QStringLiteral("snow-far"));
    m_snowHills = actor(world, QStringLiteral("snow-hills"));
    m_pipe = actor(world, QStringLiteral("pipe"));
    m_icicles = actor(world, QStringLiteral("icicles"));
    m_dropGlow = actor(world, QStringLiteral("drop-glow"));
    m_drop = actor(world, QStringLiteral("drop"));
    m_snowFront = actor(world, QStringLiteral("snow-front"));
    m_gust = actor(world, QStringLiteral("gust"));
    // The same flake picture many times, each falling its own way (a fixed pattern, so every
    // frame always looks the same).
    std::uint32_t seed = 7;
    // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on every
    // platform. The top 24 bits divided by 2^24 give a value from 0 up to, but not including, 1.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / static_cast<double>(1u << 24);
    };
    for (int i = 0; i < kFlakes; ++i) {
        m_flakes.push_back(actor(world, QStringLiteral("flake")));
        // Values in braces are evaluated left to right, so the draws have a fixed order; adding or
        // moving one changes the pattern of the flakes. This list must grow in step with m_flakes,
        // as pose() pairs them by index.
        m_flakeMotion.push_back({PANEL_X + next() * PANEL_W, next() * (PANEL_H + 40), 0.8 + next() * 1.4,
                                 6 + next() * 14, next() * 6.28, -2 + next() * 4, 0.45 + next() * 0.8});
    }
}

void StoryPageTwo::pose(int f)
{
    const int windUp = cue(1), shiver = cue(2), twinkle = cue(3);
    const int race = shiver + kShiverFrames;
    // Stretches the race to end 10 frames after the twinkle cue. With shiver at 300 and twinkle at
    // 420 it starts at 345 and lasts 85. A twinkle at 360 would leave 25, so the minimum of 30
    // applies.
    const int raceFrames = std::max(30, twinkle + 10 - race);

    shift(m_snowFar, 0, 60 * (1 - easeOut(ramp(f, 1, 40))));
    shift(m_snowHills, 0, 90 * (1 - easeOut(ramp(f, 4, 45))));
    shift(m_snowFront, 0, 120 * (1 - easeOut(ramp(f, 8, 45))));
    shift(m_cloud0, 0.12 * f, 0, 1, 1);
    shift(m_cloud1, -0.08 * f, 0, 1, 1);

    // Icicles grow on the pipe as the wind gets up, and a gust whistles across.
    const double ice = ramp(f, windUp, 25);
    shift(m_icicles, 0, -8 * (1 - ice), 1, ice);
    const double gust = ramp(f, windUp + 15, 80);
    // The bell hides the gust at both ends of its flight, so its start and stop are not seen.
    shift(m_gust, lerp(-350, 800, gust), 4 * std::sin(f * 0.3), 1, bell(f, windUp + 15, 80));

    for (size_t i = 0; i < m_flakes.size(); ++i) {
        const Flake& m = m_flakeMotion[i];
        // Faster in the gust.
        const double windPush = 60 * easeInOut(gust);
        // Wraps over the panel height plus 40, from 20 above the panel to 20 below, so a flake
        // returns to the top outside the visible area. One starting at 480 with speed 1 has gone
        // 510 by frame 30, which wraps to 10 and puts it at y 4.
        const double y = PANEL_Y - 20 + std::fmod(m.y + f * m.speed, PANEL_H + 40);
        // Bigger flakes are pushed further, and the push stays after the gust, so none drift back.
        // At x 700 and scale 2 the full push gives 680 + 120 = 800, which wraps to 40, or x 60.
        // The sway is added after wrapping, so it never makes a flake jump across.
        const double x = PANEL_X + std::fmod(m.x - PANEL_X + windPush * m.scale + PANEL_W, PANEL_W) +
                         m.sway * std::sin(f * 0.04 + m.phase);
        at(m_flakes[i], x, y, m.scale, 0.9, f * m.spin);
    }

    // The drop slides in, shivers, then races up the pipe faster and faster.
    const double slideIn = easeOut(ramp(f, 10, 40));
    double distance = kStartAt;
    double dx = 0, rotation = 0, bob = 3 * std::sin(f * 0.1);
    if (f >= shiver && f < race) {
        // A fast, small sideways jitter; the slow bob is switched off so that only the shiver
        // shows.
        dx = 2.5 * std::sin(f * 2.7);
        bob = 0;
    } else if (f >= race) {
        const double t = ramp(f, race, raceFrames);
        // The distance is eased, not the position, so the drop speeds up yet still follows the
        // corners.
        distance = lerp(kStartAt, kStopAt, easeIn(t));
        // Leans further as it runs, up to 10°, then tips the other way over the 20 frames after it
        // stops.
        rotation = t < 1 ? 10 * t : -10 * easeInOut(ramp(f, race + raceFrames, 20));
        if (t > 0 && t < 1)
            bob = 0;
    }
    const QPointF p = alongPipe(distance);
    // Starts at x -60, left of the panel and so clipped from view, and reaches the pipe by frame
    // 50.
    const double x = lerp(-60, p.x(), slideIn) + dx;
    const double y = p.y() - kRideHeight + bob;
    at(m_drop, x, y, 1, 1, rotation);
    at(m_dropGlow, x, y + 4, 1 + 0.05 * std::sin(f * 0.15), 0.8);

    // Far above, something twinkles.
    const double star = backOut(ramp(f, twinkle, 20));
    const double pulse = 1 + 0.12 * std::sin(f * 0.2);
    // Zero scale and zero alpha keep the star hidden until its cue, although it is already pulsing
    // and turning.
    shift(m_twinkle, 0, 0, star * pulse, ramp(f, twinkle, 6), f * 1.5);
    shift(m_twinkleGlow, 0, 0, star * (1 + 0.2 * std::sin(f * 0.2)), ramp(f, twinkle, 20) * (0.7 + 0.3 * std::sin(f * 0.13)));
}

} // namespace flumora
