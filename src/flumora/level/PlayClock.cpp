/*
 * Pairs a repeating one-second timer with a play-time meter and turns each timer tick into a game
 * event that carries the meter's reading. startClock resets both and starts them unless the model
 * is paused; after that the model's flags decide whether pauseClock and resumeClock have an
 * effect. shutdownClock leaves the timer pointer null, which is why the other methods test it
 * before use.
 */
#include "flumora/level/PlayClock.h"
#include "flumora/events/GameEvent.h"
#include "flumora/level/LevelModel.h"
#include "runtime/Stage.h"
#include "runtime/TimerEvent.h"
#include <cmath>

namespace flumora {

PlayClock::PlayClock(std::shared_ptr<LevelModel> model, runtime::EventDispatcher& ticks)
    : m_clockModel(std::move(model)), m_ticks(ticks)
{
    secondTimer = std::make_shared<runtime::Timer>(1000, 0);
    m_tick = secondTimer->listen(runtime::TimerEvent::TIMER, [this](runtime::Event&) { onSecondTick(); });
}

PlayClock::~PlayClock()
{
    m_tick.reset();
    if (secondTimer)
        secondTimer->stop();
}

void PlayClock::startClock()
{
    auto* stage = runtime::Stage::current();
    m_clockModel->startTime = stage ? stage->now() : 0.0;
    timeMan.reset();
    if (secondTimer)
        secondTimer->reset();
    if (!m_clockModel->isPaused) {
        timeMan.start();
        if (secondTimer)
            secondTimer->start();
    }
}

void PlayClock::pauseClock()
{
    // completionTime stays NaN until the level has ended, so a finished level is left alone here.
    if (m_clockModel->isStarted && std::isnan(m_clockModel->completionTime)) {
        if (timeMan.isRunning())
            timeMan.stop();
        if (secondTimer)
            secondTimer->stop();
    }
}

void PlayClock::resumeClock()
{
    if (m_clockModel->isStarted && !timeMan.isRunning()) {
        timeMan.start();
        if (secondTimer)
            secondTimer->start();
    }
}

void PlayClock::shutdownClock()
{
    // A second call finds the pointer null and does nothing.
    if (secondTimer) {
        secondTimer->reset();
        m_tick.reset();
        secondTimer.reset();
    }
}

void PlayClock::onSecondTick()
{
    if (m_clockModel->isPaused)
        return;
    GameEvent tick(GameEvent::SECOND_TICK);
    tick.timeElapsed = timeMan.getElapsedTime();
    m_ticks.dispatchEvent(tick);
}

} // namespace flumora
