#pragma once

namespace runtime {

// When the window runs frames: frame n is due at start + n × interval of wall time, so frames
// keep an even beat whatever a wake-up's lateness, and every frame the game clock sees is a whole
// one. A late wake-up runs the frames that are due; more than `maxCatchUp` behind (a stall), the
// beat starts again from now instead of replaying the lost time. A new interval (the background
// rate) starts its beat at the frame that ran last.
class FramePacer {
public:
    explicit FramePacer(int maxCatchUp = 10) : m_maxCatchUp(maxCatchUp < 1 ? 1 : maxCatchUp) {}

    void start(double nowMs, double intervalMs);
    // Changes the beat from the last frame on; nothing when the interval is the same.
    void setInterval(double intervalMs);
    double interval() const { return m_interval; }
    // The number of frames due at `nowMs` (0 when woken early); they count as run.
    int takeDue(double nowMs);
    // Wall time at which the next frame is due.
    double nextDue() const { return m_start + (m_frames + 1) * m_interval; }
    // Whole milliseconds to wait from `nowMs` for it (a timer's resolution; never early).
    int msUntilNext(double nowMs) const;

private:
    int m_maxCatchUp;
    double m_interval = 1000.0 / 30;
    double m_start = 0;
    long long m_frames = 0; // frames run since m_start
};

} // namespace runtime
