/*
 * Turns test gestures into pointer calls on the stage. Each gesture starts by moving the pointer
 * to its point, and click and drag both build on press.
 */
#include "support/PointerInput.h"
#include <algorithm>

namespace testsupport {

void PointerInput::move(runtime::Stage& stage, double x, double y)
{
    stage.pointerMove(runtime::Point(x, y));
}

void PointerInput::press(runtime::Stage& stage, double x, double y)
{
    stage.pointerMove(runtime::Point(x, y));
    stage.pointerDown(runtime::Point(x, y));
}

void PointerInput::release(runtime::Stage& stage, double x, double y)
{
    stage.pointerMove(runtime::Point(x, y));
    stage.pointerUp(runtime::Point(x, y));
}

void PointerInput::click(runtime::Stage& stage, double x, double y)
{
    press(stage, x, y);
    stage.pointerUp(runtime::Point(x, y));
}

void PointerInput::drag(runtime::Stage& stage, double fromX, double fromY, double toX, double toY, int steps)
{
    press(stage, fromX, fromY);
    // With zero or fewer steps the loop would not run, and the button would go up at a point the
    // pointer never moved to.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        // Step 0 is the press itself, so the moves start at 1/steps and end on the target: from 0
        // to 100 in 4 steps they visit 25, 50, 75 and 100.
        const double t = double(i) / steps;
        stage.pointerMove(runtime::Point(fromX + (toX - fromX) * t, fromY + (toY - fromY) * t));
    }
    stage.pointerUp(runtime::Point(toX, toY));
}

} // namespace testsupport
