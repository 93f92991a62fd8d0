/*
 * Animates a pipe section bouncing into place, a rainbow fading in and a drop riding it down into
 * a pool among a cheering crowd. The create() method builds the page and calls init(), which has
 * buildScene() fill the actor members before pose() first reads them. From then on pose() works
 * out the whole picture from the frame number and the caption cues, keeping nothing between calls,
 * so frames can be posed in any order. Most pieces move as offsets from their home in the drawing;
 * the crowd, the drop and the splash are placed at absolute design-stage points.
 */
#include "flumora/display/story/StoryPageFour.h"
#include "flumora/display/AssetLibrary.h"
#include <array>
#include <cmath>

namespace flumora {

namespace {
constexpr int kFallbackFrames = 660;
constexpr int kCrowd = 6;
// The rainbow's middle; the drop rides it this far out, from 100° (under the last pipe) down.
constexpr double kBowX = 330, kBowY = 430, kRide = 282;
// Degrees run anticlockwise from the right. At 100 the drop is at about (281, 152), almost
// straight below the mouth at x 280; at 12 it is at about (606, 371), just above the pool.
constexpr double kRideFrom = 100, kRideTo = 12;
constexpr int kRideFrames = 70;
constexpr int kFallFrames = 12;
constexpr double kMouthX = 280, kMouthY = 108;
constexpr double kPoolX = 560, kPoolY = 428;
// Where the crowd stands round the pool, and where the drop comes up in it.
constexpr std::array<double, kCrowd> kCrowdX{352, 420, 478, 622, 676, 730};
constexpr std::array<double, kCrowd> kCrowdY{394, 404, 408, 410, 402, 392};
constexpr double kSwimX = 545, kSwimY = 410;

double rideX(double degrees) { return kBowX + kRide * std::cos(degrees * M_PI / 180); }
// The sine is subtracted because y grows downwards on the stage.
double rideY(double degrees) { return kBowY - kRide * std::sin(degrees * M_PI / 180); }
} // namespace

// The init() call has to wait until the object is complete: it reaches buildScene() and pose(),
// and virtual calls made from the base constructor would not get to this class.
std::shared_ptr<StoryPageFour> StoryPageFour::create()
{
    auto page = std::make_shared<StoryPageFour>();
    page->init();
    return page;
}

runtime::DisplayObjectPtr StoryPageFour::build() { return create(); }

StoryPageFour::StoryPageFour()
    : StoryPage(AssetLibrary::StoryPageFourClass, AssetLibrary::StoryPageFourNarration, kFallbackFrames)
{
}

void StoryPageFour::buildScene(runtime::Sprite& world)
{
    m_sky = actor(world, QStringLiteral("sky"));
    m_sunRays = actor(world, QStringLiteral("sun-rays"));
    m_sun = actor(world, QStringLiteral("sun"));
    m_cloud = actor(world, QStringLiteral("cloud-0"));
    m_rainbow = actor(world, QStringLiteral("rainbow"));
    m_hills = actor(world, QStringLiteral("hills"));
    m_pool = actor(world, QStringLiteral("pool"));
    // Anchored at the bottom middle, so kCrowdY gives the height of their feet and the squash
    // leaves the feet planted. pose() indexes the position arrays by this vector's size, so it
    // must not grow beyond kCrowd.
    for (int i = 0; i < kCrowd; ++i)
        m_crowd.push_back(actor(world, QStringLiteral("buddy-%1").arg(i), 0.5, 1.0));
    m_pipe = actor(world, QStringLiteral("pipe"));
    m_pipeLast = actor(world, QStringLiteral("pipe-last"));
    m_splash = actor(world, QStringLiteral("splash"), 0.5, 1.0);
    m_drop = actor(world, QStringLiteral("drop"));
    m_theEnd = actor(world, QStringLiteral("the-end"));
}

void StoryPageFour::pose(int f)
{
    const int click = cue(0), slide = cue(1) + 10, cheer = cue(2), theEnd = cue(4);
    const int drip = click + 34;
    // Each stage starts where the one before ends, so changing a length moves all that follow.
    // With slide at 210, fall is 280, splash 292 and swim 306.
    const int fall = slide + kRideFrames, splash = fall + kFallFrames, swim = splash + 14;

    shift(m_sunRays, 0, 0, 1, 1, f * 0.3);
    shift(m_sun, 0, 0, 1 + 0.03 * std::sin(f * 0.08));
    shift(m_cloud, 0.1 * f, 0);
    shift(m_hills, 0, 80 * (1 - easeOut(ramp(f, 1, 40))));
    shift(m_pool, 0, 80 * (1 - easeOut(ramp(f, 1, 40))));

    // The last pipe drops into place with a bounce, and the rainbow comes out.
    shift(m_pipeLast, 0, -150 * (1 - bounceOut(ramp(f, click, 30))));
    // Starts two frames before the pipe's 30-frame bounce is over, so the two events overlap
    // slightly.
    shift(m_rainbow, 0, 0, 1, ramp(f, click + 28, 30));

    // The crowd bobs, waiting, then cheers: every drop jumps for joy.
    for (size_t i = 0; i < m_crowd.size(); ++i) {
        const double phase = static_cast<double>(i) * 1.3;
        double y = kCrowdY[i] + 80 * (1 - easeOut(ramp(f, 1, 40))) + 3 * std::sin(f * 0.1 + phase);
        double squash = 1;
        if (f >= cheer && f < cheer + 90) {
            const double jump = std::abs(std::sin((f - cheer) * 0.2 + phase));
            // The jump height shrinks over the last 30 frames of the cheer, so the crowd settles
            // back into its idle bob instead of dropping to it.
            y -= 24 * jump * (1 - ramp(f, cheer + 60, 30));
            squash = 1 + 0.06 * (1 - jump);
        }
        at(m_crowd[i], kCrowdX[i], y, squash, 1, 6 * std::sin(f * 0.07 + phase));
    }

    // The drop drips out of the pipe, rides the rainbow down and splashes into the pool.
    double x = kMouthX, y = rideY(kRideFrom), scale = 1, alpha = 1, rotation = 0;
    // The tests run in time order and the first match wins. If the slide cue comes before drip +
    // 20, the waiting stage is skipped and the ride is joined part-way, since its progress counts
    // from slide.
    if (f < drip) {
        alpha = 0;
    } else if (f < drip + 20) {
        const double t = ramp(f, drip, 20);
        y = lerp(kMouthY, rideY(kRideFrom), easeIn(t));
        scale = lerp(0.3, 1, easeOut(t));
    } else if (f < slide) {
        y += 2 * std::sin((f - drip) * 0.15);
    } else if (f < fall) {
        // Easing the angle rather than x and y keeps the drop on the arc while it gathers speed.
        const double t = easeIn(ramp(f, slide, kRideFrames));
        const double a = lerp(kRideFrom, kRideTo, t);
        x = rideX(a);
        y = rideY(a);
        rotation = (kRideFrom - a) * 0.7;
    } else if (f < splash) {
        const double t = ramp(f, fall, kFallFrames);
        x = lerp(rideX(kRideTo), kPoolX, t);
        y = lerp(rideY(kRideTo), kPoolY, easeIn(t));
        // Starts from the 61.6° the ride ends on, (100 - 12) * 0.7, so the tumble carries on
        // without a jerk.
        rotation = lerp((kRideFrom - kRideTo) * 0.7, 150, t);
        scale = lerp(1, 0.6, t);
    } else if (f < swim) {
        // Out of sight for 14 frames while the splash covers the change of place from kPoolX to
        // kSwimX.
        alpha = 0;
    } else {
        const double t = ramp(f, swim, 20);
        x = kSwimX;
        y = lerp(kSwimY + 30, kSwimY, backOut(t)) + 4 * std::sin((f - swim) * 0.1);
        scale = lerp(0.4, 1, backOut(t));
        alpha = t;
        rotation = 5 * std::sin((f - swim) * 0.08);
    }
    at(m_drop, x, y, scale, alpha, rotation);
    const double s = ramp(f, splash, 30);
    // The test on s is needed at both ends: before the splash, 1 - easeIn(0) would leave it fully
    // opaque.
    at(m_splash, kPoolX, kPoolY + 4, lerp(0.3, 1.3, easeOut(s)), s > 0 && s < 1 ? 1 - easeIn(s) : 0);

    // "The End" bounces in.
    const double end = ramp(f, theEnd, 24);
    // The bob is multiplied by the entrance progress, so it grows from nothing as the sign
    // arrives.
    shift(m_theEnd, 0, 4 * std::sin(f * 0.09) * end, backOut(end), ramp(f, theEnd, 6), -4 * (1 - easeOut(end)));
}

} // namespace flumora
