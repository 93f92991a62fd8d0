#pragma once
#include "runtime/Bitmap.h"
#include "runtime/Sprite.h"
#include "runtime/TextField.h"
#include "runtime/Timer.h"
#include "runtime/Tween.h"
#include <QString>
#include <cstdint>
#include <vector>

namespace flumora {

// The stopwatch countdown on a tile before its fill starts. It sends the runtime's "complete"
// event once, when the count reaches 0 or when hide() cuts it short; its tile then starts the
// fill. Hidden until its countdown starts.
class FlowTimer : public runtime::Sprite {
public:
    static constexpr std::uint32_t REGULAR_COLOR = 0x000000;
    static constexpr std::uint32_t WARNING_COLOR = 0xFF0000;
    // The widest count that stays on the watch's white face.
    static constexpr double FACE_WIDTH = 44;

    FlowTimer();
    ~FlowTimer() override;

    // Countdown length and warning start (seconds); builds the watch and its text at (20, 20)
    // of the tile. Stays hidden.
    void init(unsigned seconds, unsigned warningSeconds);
    // Shows the full count, pops the watch in and counts down a second at a time. A countdown
    // of 0 seconds completes at once; a countdown that has already completed is not run again:
    // it sends "complete" at once, so a fill waiting on it starts at once.
    void startCountdown();
    // A paused countdown holds its count (and its animations). The pause holds across
    // startCountdown, so a countdown started while its tile is paused starts paused.
    void pause();
    void unpause();
    // Ends the countdown now and sends "complete" (once: a second call does nothing).
    void hide();
    // Sized for a cell drawn at `scale` of the art's cell and centred on `at` of the tile; the
    // pop-in and the warning pulses keep to that size. Unfitted, the watch is drawn at full size
    // at (20, 20).
    void fitCell(double scale, const runtime::Point& at);
    double baseScale() const { return m_baseScale; }
    void shutdown();

    unsigned duration = 0;
    unsigned warningTime = 0;
    // The seconds left.
    unsigned counterIndex = 0;

    bool isPaused() const { return m_paused; }
    bool isCounting() const { return m_interval && m_interval->running(); }
    bool isComplete() const { return m_complete; }
    // What the watch shows: "m:ss", in REGULAR_COLOR or WARNING_COLOR.
    const QString& countText() const { return m_countText; }
    std::uint32_t countColor() const { return m_countColor; }
    // How many pulses the warning started (0 before the warning).
    int pulseCount() const { return m_pulseCount; }
    const runtime::TextFieldPtr& textField() const { return m_text; }
    const runtime::BitmapPtr& watch() const { return m_watch; }

    // "m:ss" for a number of seconds: 90 → "1:30", 5 → "0:05".
    static QString formatCount(unsigned seconds);

private:
    void onTick();
    void showCount(unsigned seconds);
    void layOutCount();
    void startWarning();
    void track(runtime::TweenHandle tween);
    void stopTweens();

    runtime::BitmapPtr m_watch;
    runtime::TextFieldPtr m_text;
    runtime::TimerPtr m_interval;
    runtime::Subscription m_tick;
    std::vector<runtime::TweenHandle> m_tweens;
    bool m_paused = false;
    bool m_colorFlag = false;
    bool m_complete = false;
    int m_pulseCount = 0;
    double m_baseScale = 1;
    QString m_countText;
    std::uint32_t m_countColor = REGULAR_COLOR;
};
using FlowTimerPtr = std::shared_ptr<FlowTimer>;

} // namespace flumora
