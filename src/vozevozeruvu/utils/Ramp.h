#pragma once
#include <cstddef>
#include <cstdint>

namespace vozevozeruvu {

// The short gain ramp that starts or ends a sound in the middle of its waveform without a click:
// a raised cosine over a few milliseconds, too short to hear as a fade. A sound cut off in one
// sample steps from wherever its waveform is to silence, and that step is the click.
class Ramp {
public:
    static constexpr double kSeconds = 0.005;
    static std::size_t framesAt(int rate);

    // No ramp: full gain from the first frame.
    Ramp() = default;
    static Ramp up(std::size_t frames) { return Ramp(frames, false); }
    static Ramp down(std::size_t frames) { return Ramp(frames, true); }

    bool isDown() const { return m_down; }
    // A ramp down that has reached silence: what it carries adds nothing from here on.
    bool isSilent() const { return m_down && m_at >= m_frames; }

    // Adds `frames` frames of `source` (16-bit, `channels` interleaved) at `volume` (0..128)
    // into `sum`, and moves the ramp on by as many frames. At full gain a sample adds exactly
    // what the mixer's own volume gives: sample * volume / 128, rounded toward zero.
    void add(std::int32_t* sum, const std::int16_t* source, std::size_t frames, int channels, int volume);

private:
    Ramp(std::size_t frames, bool down) : m_frames(frames), m_down(down) {}
    double gainAt(std::size_t frame) const;

    std::size_t m_frames = 0;
    std::size_t m_at = 0;
    bool m_down = false;
};

} // namespace vozevozeruvu
