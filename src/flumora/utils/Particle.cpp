#include "flumora/utils/Particle.h"
#include <algorithm>
#include <cmath>

namespace flumora {

Particle::Particle(double x, double y, double xForce, double yForce, double xDecay, double yDecay, double gravity,
                   double gravityDecay)
    : x(x), y(y), xForce(xForce), yForce(yForce), xDecay(xDecay), yDecay(yDecay), gravity(gravity),
      gravityDecay(gravityDecay)
{
}

void Particle::update()
{
    if (!isActive)
        return;
    // The cap is applied before this frame's gravity, so the fall speed tops out at yMovMax + gravity.
    yMov = std::min(yMov, yMovMax);
    xMov = xForce * xDecay;
    gravity *= gravityDecay;
    yMov += gravity;
    x = std::floor(x + xMov * yDecay);
    y = std::floor(y + yMov + yForce);
}

} // namespace flumora
