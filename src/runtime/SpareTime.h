#pragma once
#include <cstdint>
#include <functional>

namespace runtime {

// Work that no frame waits for (pictures made ahead of the screens that show them), done in the
// time between frames. While a window runs the frames (setHeldForWindow), it runs this work after
// a frame has been drawn, when the next frame is not close, so the work never holds a frame up;
// otherwise (the manual clock of tests, a stage with no window) each frame's end runs it. Each
// piece of work is called once per turn and should be short: a longer task takes several turns.
// A stage with work waiting keeps running frames (Stage::idleFramesAhead), so the turns come.
class SpareTime {
public:
    using Id = std::uint64_t;
    static Id add(std::function<void()> work);
    static void remove(Id id);
    static bool pending();
    // One turn of every piece of work, in the order added (work added meanwhile waits for the
    // next turn). An exception escaping a piece of work is reported (UncaughtError).
    static void run();

    static void setHeldForWindow(bool held);
    static bool heldForWindow();
};

} // namespace runtime
