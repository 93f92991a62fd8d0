#pragma once
#include "runtime/Stage.h"

namespace testsupport {

// Pointer input at stage points, the way the window sends it: the pointer moves to the point
// first, then presses or releases there.
class PointerInput {
public:
    static void move(runtime::Stage& stage, double x, double y);
    static void press(runtime::Stage& stage, double x, double y);
    static void release(runtime::Stage& stage, double x, double y);
    // Press and release at one point.
    static void click(runtime::Stage& stage, double x, double y);
    // Press at one point, move in a few steps, release at the other.
    static void drag(runtime::Stage& stage, double fromX, double fromY, double toX, double toY, int steps = 4);
};

} // namespace testsupport
