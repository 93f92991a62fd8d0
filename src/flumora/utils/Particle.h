#pragma once

namespace flumora {

// A point moved one display frame at a time by a launch force, a decaying horizontal factor and a
// growing fall. Owners call update() once per frame and place their picture at x, y.
class Particle {
public:
    static constexpr double GRAVITY = 1.8;

    Particle(double x, double y, double xForce, double yForce, double xDecay = 0.2, double yDecay = 0.9,
             double gravity = GRAVITY, double gravityDecay = 1);

    // One frame of motion; nothing happens while isActive is clear.
    void update();

    double x;
    double y;
    bool isActive = true;
    double xForce;
    double yForce;
    double xDecay;
    double yDecay;
    double gravity;
    double gravityDecay;
    double xMov = 0;
    double yMov = 0;
    double yMovMax = 90;
};

} // namespace flumora
