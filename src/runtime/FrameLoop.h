#pragma once
#include "runtime/FramePacer.h"
#include <functional>

namespace runtime {

class Stage;

// The window's frame loop on a wall clock that its owner reads. The frames that are due run, each
// on its beat (FramePacer); frames that would do nothing at all pass on the game clock without
// running (Stage::idleFramesAhead). A still screen so sleeps until its next timer or tween is due,
// or until input comes, and the clock still reads as if every frame had run: a timer fires in the
// same frame, at the same clock time, as it would have. Input first brings the clock up to the
// beat (catchUp), so that what it starts begins at the right time.
class FrameLoop {
public:
    // The longest sleep with nothing due: the loop then looks again.
    static constexpr double kMaxSleepMs = 10000;
    // Spare-time work runs only when at least this long is left before the next frame is due.
    static constexpr double kSpareTimeMs = 12;

    explicit FrameLoop(Stage& stage, int maxCatchUp = 10);

    void start(double nowMs);
    // Brings the clock up to the beat at `nowMs`: frames that would do nothing pass at once, the
    // others run (at most maxCatchUp; further behind is a stall, and the beat starts again from
    // now). A new frame rate of the stage takes up its beat from here. Returns the frames run.
    int catchUp(double nowMs);
    // Wall time at which a frame next has something to do: the next beat, or the beat of the
    // frame that a timer or a tween's start falls in (at most kMaxSleepMs on); at once when the
    // stage's frame rate changed since the last catch-up.
    double nextWake() const;
    const FramePacer& pacer() const { return m_pacer; }
    // After a frame has been drawn: a turn of the spare-time work (SpareTime) when the next frame
    // is at least kSpareTimeMs away at `nowMs`. Returns whether it ran.
    bool spareTime(double nowMs);

    std::function<void()> afterFrame;          // after each frame that ran
    std::function<void(long long)> afterIdle;  // after frames passed without running (how many)

private:
    int runDue(double nowMs);
    Stage& m_stage;
    FramePacer m_pacer;
};

} // namespace runtime
