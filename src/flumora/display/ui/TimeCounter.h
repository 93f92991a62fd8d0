#pragma once
#include "flumora/display/ui/CountingText.h"
#include <QString>
#include <cstdint>

namespace flumora {

// Milliseconds shown as minutes and seconds ("m:ss") in a text field that keeps the edge of its
// alignment, like ScoreCounter. Takes the pointer as one object, with the hand cursor.
// Make it with std::make_shared.
class TimeCounter : public CountingText {
public:
    static constexpr std::uint32_t DEFAULT_COLOR = 0xEAEAEA;
    static constexpr double DEFAULT_SIZE = 18;
    static inline const QString DEFAULT_ALIGN = QStringLiteral("right");

    explicit TimeCounter(std::uint32_t color = DEFAULT_COLOR, double size = DEFAULT_SIZE,
                         const QString& align = DEFAULT_ALIGN);
    ~TimeCounter() override;

    // The milliseconds shown; a count moves it.
    int time = 0;
    // The last value asked for.
    int goalTime = 0;

    // A duration and delay of 0 show the time at once; otherwise it counts there with a strong
    // ease-in after the delay. The same value as the last one asked for changes nothing.
    void setTime(int ms, double duration, double delay = 0);
    // Ends any count, stops the counter's tweens and removes the text field.
    void shutdown();

    // "m:ss": whole minutes (never rolled into hours) and two-digit seconds. Below 0 shows 0:00.
    static QString formatTime(int ms);

private:
    void showValue(int ms);
};
using TimeCounterPtr = std::shared_ptr<TimeCounter>;

} // namespace flumora
