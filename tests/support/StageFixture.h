#pragma once
#include "runtime/Stage.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace testsupport {

// A fresh stage for every test on the manual clock (nothing runs unless the test advances it),
// with the random source seeded. Tearing the stage down ends every timer and tween, so no state
// leaks from one test into the next.
class StageFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    runtime::Stage& stage() { return *m_stage; }
    const std::shared_ptr<runtime::Stage>& stagePtr() const { return m_stage; }
    // Runs the frames that fit in `ms` on the stage clock.
    void advance(double ms) { m_stage->advance(ms); }
    void frames(int n);
    // Runs frames until the condition holds, for at most `limitMs` of the stage clock; whether it held.
    bool runUntil(const std::function<bool()>& done, double limitMs = 20000);

    // Pointer input at stage coordinates.
    void move(double x, double y);
    void press(double x, double y);
    void release(double x, double y);
    void click(double x, double y);
    void drag(double fromX, double fromY, double toX, double toY);

    // Writes the stage's visible rectangle as <name>.png under the test artifacts folder.
    QString screenshot(const QString& name) const;

private:
    std::shared_ptr<runtime::Stage> m_stage;
};

} // namespace testsupport
