/*
 * Gives each test its own 800 by 600 stage and a fixed random seed, and passes gestures and
 * screenshots on to the shared helpers. The stage exists only between SetUp() and TearDown(), so
 * the other methods must be called between those two.
 */
#include "support/StageFixture.h"
#include "runtime/Random.h"
#include "support/PointerInput.h"
#include "support/Screenshot.h"

namespace testsupport {

void StageFixture::SetUp()
{
    runtime::Random::seed(12345);
    m_stage = std::make_shared<runtime::Stage>(800, 600);
}

void StageFixture::TearDown()
{
    // Pictures kept for the whole run (the libraries' caches) go back to a pixel a unit, as the
    // next test expects them.
    m_stage->setOutputScale(1);
    // This drops the fixture's own reference; a copy taken from stagePtr() would keep the stage
    // alive.
    m_stage.reset();
}

void StageFixture::frames(int n)
{
    for (int i = 0; i < n; ++i)
        m_stage->runFrame();
}

// The condition is tested before each frame, so one that already holds runs no frame, and a limit
// of 0 still tests it once.
bool StageFixture::runUntil(const std::function<bool()>& done, double limitMs)
{
    const double end = m_stage->now() + limitMs;
    while (!done()) {
        if (m_stage->now() >= end)
            return false;
        m_stage->runFrame();
    }
    return true;
}

void StageFixture::move(double x, double y)
{
    PointerInput::move(*m_stage, x, y);
}

void StageFixture::press(double x, double y)
{
    PointerInput::press(*m_stage, x, y);
}

void StageFixture::release(double x, double y)
{
    PointerInput::release(*m_stage, x, y);
}

void StageFixture::click(double x, double y)
{
    PointerInput::click(*m_stage, x, y);
}

void StageFixture::drag(double fromX, double fromY, double toX, double toY)
{
    PointerInput::drag(*m_stage, fromX, fromY, toX, toY);
}

QString StageFixture::screenshot(const QString& name) const
{
    return Screenshot::save(*m_stage, name);
}

} // namespace testsupport
