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
    // Frames due at `nowMs` that have not run, however many (0 when woken early); nothing changes.
    long long pending(double nowMs) const;
    // Counts `n` frames as run: frames that passed without running, the stage having nothing to
    // do in them. A sleep is no stall: the beat stays.
    void pass(long long n) { m_frames += n > 0 ? n : 0; }
    // Wall time at which the next frame is due.
    double nextDue() const { return dueAfter(1); }
    // Wall time at which the frame `n` frames after the last one is due (0: the last one's).
    double dueAfter(long long n) const { return m_start + (m_frames + n) * m_interval; }
    // Whole milliseconds to wait from `nowMs` for it (a timer's resolution; never early).
    int msUntilNext(double nowMs) const { return msUntil(nextDue(), nowMs); }
    // Whole milliseconds to wait from `nowMs` until `wakeMs` (never early).
    static int msUntil(double wakeMs, double nowMs);

private:
    long long dueAt(double nowMs) const; // frames due since m_start
    int m_maxCatchUp;
    double m_interval = 1000.0 / 30;
    double m_start = 0;
    long long m_frames = 0; // frames run since m_start
};

} // namespace runtime
