#pragma once
#include <QString>

namespace flumora {

// What every scenic background offers the background layer and the application controller.
// Durations and delays are in seconds.
class Backgroundable {
public:
    virtual ~Backgroundable() = default;

    // Plays the entry animation.
    virtual void show() = 0;
    // Plays the exit animation, then dispatches "hideComplete" (not bubbling) from the background.
    virtual void hide() = 0;
    // Dims the scene after a second plus the delay; with immediate set, dims it at once.
    virtual void darken(double delay = 0, bool immediate = false) = 0;
    // Brings the scene back to full brightness after a second plus the delay.
    virtual void lighten(double delay = 0) = 0;
    virtual QString getId() const = 0;
    // Kills the background's tweens, removes its children and drops its pictures.
    virtual void shutdown() = 0;
    // Flattens the layered drawing into one picture (only where a background supports it).
    virtual void cacheAssets() = 0;
};

} // namespace flumora
