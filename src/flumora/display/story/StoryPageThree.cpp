/*
 * Animates a climb into space where a drop leaves a pipe, vanishes into one portal and comes out
 * of another. The scenery enters on fixed frame numbers, while the drop, comet and portals are
 * timed from caption cues, so a new script shifts the story but not the opening. buildScene() must
 * have filled the actors before pose() runs, which create() ensures through init(). Since pose()
 * derives everything from the frame number, a frame looks the same however it is reached.
 */
#include "flumora/display/story/StoryPageThree.h"
#include "flumora/display/AssetLibrary.h"
#include <cmath>

namespace flumora {

namespace {
constexpr int kFallbackFrames = 660;
constexpr double kMouthX = 200, kMouthY = 270;   // where the space pipe ends
constexpr double kFloatX = 252, kFloatY = 262;   // where the drop floats after leaving it
constexpr double kPortalAX = 330, kPortalAY = 200;
constexpr double kPortalBX = 560, kPortalBY = 250;
constexpr double kMoonSideX = 492, kMoonSideY = 338; // beside the moon
} // namespace

std::shared_ptr<StoryPageThree> StoryPageThree::create()
{
    auto page = std::make_shared<StoryPageThree>();
    page->init();
    return page;
}

runtime::DisplayObjectPtr StoryPageThree::build() { return create(); }

StoryPageThree::StoryPageThree()
    : StoryPage(AssetLibrary::StoryPageThreeClass, AssetLibrary::StoryPageThreeNarration, kFallbackFrames)
{
}

void StoryPageThree::buildScene(runtime::Sprite& world)
{
    m_sky = actor(world, QStringLiteral("sky"));
    m_nebula0 = actor(world, QStringLiteral("nebula-0"));
    m_nebula1 = actor(world, QStringLiteral("nebula-1"));
    m_starsA = actor(world, QStringLiteral("stars-a"));
    m_starsB = actor(world, QStringLiteral("stars-b"));
    m_planet = actor(world, QStringLiteral("planet"));
    m_moon = actor(world, QStringLiteral("moon"));
    m_comet = actor(world, QStringLiteral("comet"));
    m_portalA = actor(world, QStringLiteral("portal-a"));
    m_portalB = actor(world, QStringLiteral("portal-b"));
    m_pipe = actor(world, QStringLiteral("pipe"));
    m_cloudsLow = actor(world, QStringLiteral("clouds-low"));
    m_drop = actor(world, QStringLiteral("drop"));
}

void StoryPageThree::pose(int f)
{
    const int out = cue(0) + 30, comet = cue(1) + 5, portals = cue(2), happy = cue(3);
    // Timed against the portals: the first is fully open at portals + 20, before the dive, and the
    // second at portals + 30, well before the drop emerges. The dive ends at portals + 55, leaving
    // seven frames with no drop in view.
    const int dive = portals + 25, emerge = portals + 62;

    // Rising: the clouds fall away below and the stars come down to meet us.
    const double rise = ramp(f, 1, 100);
    shift(m_cloudsLow, 0, 170 * easeIn(rise));
    const double starsDown = -40 * (1 - easeOut(rise));
    shift(m_starsA, 0, starsDown, 1, 0.75 + 0.25 * std::sin(f * 0.09));
    // Moves only 0.6 as far as the other star layer, which gives depth, and twinkles half a cycle
    // apart from it, so one brightens as the other dims.
    shift(m_starsB, 0, starsDown * 0.6, 1, 0.75 + 0.25 * std::sin(f * 0.09 + M_PI));
    shift(m_nebula0, 10 * std::sin(f * 0.01), 0, 1, 1);
    shift(m_nebula1, -10 * std::sin(f * 0.012), 0, 1, 1);
    shift(m_pipe, 0, 120 * (1 - easeOut(ramp(f, 1, 60))));
    // The planet comes in from the left and the moon from the right; both offsets shrink to zero,
    // leaving just a slow drift about home.
    shift(m_planet, -230 * (1 - easeOut(ramp(f, 20, 90))), 6 * std::sin(f * 0.03), 1, 1, 3 * std::sin(f * 0.02));
    shift(m_moon, 250 * (1 - easeOut(ramp(f, 30, 90))), 4 * std::sin(f * 0.025 + 1));

    // A sleepy comet drifts across.
    const double c = ramp(f, comet, 90);
    // Four times the bell, capped at 1, makes the comet solid for most of its crossing and fades
    // it only near the ends. Outside the 90 frames the bell is 0, which hides it.
    shift(m_comet, lerp(120, -660, c), lerp(-40, 200, c), 1, std::min(1.0, 4 * bell(f, comet, 90)));

    // The portals open, one after the other, and pulse.
    const double openA = backOut(ramp(f, portals, 20)), openB = backOut(ramp(f, portals + 10, 20));
    // Opening and pulse are multiplied, so the portal stays at zero size until its cue however the
    // pulse swings.
    shift(m_portalA, 0, 0, openA * (1 + 0.05 * std::sin(f * 0.2)), ramp(f, portals, 8), 4 * std::sin(f * 0.05));
    shift(m_portalB, 0, 0, openB * (1 + 0.05 * std::sin(f * 0.2 + 1)), ramp(f, portals + 10, 8),
          -4 * std::sin(f * 0.05));

    // The drop floats out of the pipe, dives into one portal and pops out of the other.
    double x = kFloatX, y = kFloatY, scale = 1, alpha = 1, rotation = 6 * std::sin(f * 0.05);
    const double bob = 6 * std::sin(f * 0.07);
    if (f < out) {
        alpha = 0;
    } else if (f < out + 25) {
        const double t = easeOut(ramp(f, out, 25));
        x = lerp(kMouthX, kFloatX, t);
        y = lerp(kMouthY, kFloatY, t);
        scale = lerp(0.2, 1, backOut(ramp(f, out, 25)));
    } else if (f < dive) {
        y += bob;
    } else if (f < dive + 30) {
        const double t = easeIn(ramp(f, dive, 30));
        x = lerp(kFloatX, kPortalAX, t);
        // Begins at the bobbing height, not at kFloatY, so the drop does not jump when the dive
        // starts.
        y = lerp(kFloatY + bob, kPortalAY, t);
        scale = lerp(1, 0.12, t);
        // One full turn, so the drop is upright again as it disappears.
        rotation = 360 * t;
    } else if (f < emerge) {
        alpha = 0;
    } else {
        const double t = ramp(f, emerge, 30);
        x = lerp(kPortalBX, kMoonSideX, easeOut(t));
        // The bob grows with t, because at t = 0 the drop must sit exactly on the second portal.
        y = lerp(kPortalBY, kMoonSideY, easeOut(t)) + bob * t;
        // Starts at the 0.12 the dive shrank to, so the drop seems to pass through at one size.
        scale = lerp(0.12, 1, backOut(t));
        rotation = -360 * (1 - easeOut(t));
        // Replaces the unwinding spin outright, so this cue needs to fall at emerge + 30 or later
        // for the turn to finish. The sway starts from sin(0), level with where the spin ends.
        if (f >= happy) {
            // Pleased with itself: a bigger, slower sway.
            rotation = 10 * std::sin((f - happy) * 0.08);
            y += 4 * std::sin((f - happy) * 0.12);
        }
    }
    at(m_drop, x, y, scale, alpha, rotation);
}

} // namespace flumora
