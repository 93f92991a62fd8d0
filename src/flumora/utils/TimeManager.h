#pragma once
#include <QList>

namespace flumora {

// A meter of play time that can be stopped and started again, read from the runtime clock.
// Stamps alternate start, stop, start, stop, ...; stopped spans are not counted.
class TimeManager {
public:
    TimeManager() = default;

    // Throws std::logic_error "[TimeManager] can't 'start' a timer that's already running." when running.
    void start();
    // Throws std::logic_error "[TimeManager] can't 'stop' a timer that's not running." when stopped.
    void stop();
    // Milliseconds counted so far, including the running span.
    int getElapsedTime() const;
    void reset();
    bool isRunning() const { return m_running; }

    const QList<int>& intervals() const { return m_intervals; }

private:
    // Milliseconds on the runtime clock (0 when no stage exists).
    static int clockNow();
    QList<int> m_intervals;
    bool m_running = false;
};

} // namespace flumora
