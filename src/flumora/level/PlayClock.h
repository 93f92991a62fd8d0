#pragma once
#include "flumora/utils/TimeManager.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Timer.h"
#include <memory>

namespace flumora {

class LevelModel;

// The clock of one level's play: the start time on the model, the play-time meter and the
// one-second timer whose tick ("secondTick", with the time elapsed) goes out through the level's
// controller. Both run only while play is on and the level is not paused.
class PlayClock {
public:
    PlayClock(std::shared_ptr<LevelModel> model, runtime::EventDispatcher& ticks);
    ~PlayClock();
    PlayClock(const PlayClock&) = delete;
    PlayClock& operator=(const PlayClock&) = delete;

    // Stamps the start time and restarts the meter and the timer; play that starts behind the
    // pause menu starts its clock on resume.
    void startClock();
    // Stops the meter and the timer of a level that is being played and has not ended.
    void pauseClock();
    // Starts them again once play has started, unless they already run.
    void resumeClock();
    // Drops the timer; the meter keeps its reading.
    void shutdownClock();

    TimeManager timeMan;
    runtime::TimerPtr secondTimer;

private:
    void onSecondTick();

    std::shared_ptr<LevelModel> m_clockModel;
    runtime::EventDispatcher& m_ticks;
    runtime::Subscription m_tick;
};

} // namespace flumora
