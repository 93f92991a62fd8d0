#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vozevozeruvu {

// Keeps the mixed output below full scale where sounds meet. Every sound the game ships peaks
// below kCeiling on its own, so alone it passes sample for sample; two or more that meet can add
// up past full scale, and there the gain comes down just far enough, ahead of the peak, and
// goes back up after it.
// The output runs latency() frames behind the input: the gain sees each peak coming that far
// ahead and is down by the time it arrives. It falls along a straight line over that time and
// rises again with a smooth release, so it neither clicks as it falls nor pumps as it rises.
class Limiter {
public:
    // -1 dBFS: what the mix may reach.
    static constexpr std::int32_t kCeiling = 29204;
    static constexpr double kLookaheadSeconds = 0.005;
    static constexpr double kReleaseSeconds = 0.1;

    Limiter(int rate, int channels);

    // `frames` frames of the sum (any size, `channels` interleaved) in; as many frames of
    // 16-bit output out, latency() frames behind.
    void process(const std::int32_t* in, std::int16_t* out, std::size_t frames);
    std::size_t latency() const { return m_lookahead; }
    // The gain on the frame that came out last (1 while nothing needs limiting).
    double gain() const { return m_gain; }

private:
    struct Need {
        std::uint64_t frame;
        double gain;
    };

    const std::size_t m_channels;
    const std::size_t m_lookahead;
    const double m_release; // share of the way back to full gain per frame
    std::uint64_t m_frame = 0;
    // The input of the last m_lookahead frames, on its way out.
    std::vector<std::int32_t> m_delay;
    std::size_t m_delayAt = 0;
    // The gains the last m_lookahead + 1 frames need, smallest first: each one after the first
    // is needed by a later frame (a ring of up to m_lookahead + 1 entries).
    std::vector<Need> m_needs;
    std::size_t m_needsFront = 0, m_needsCount = 0;
    double m_held = 1.0; // the smallest need in the window, released smoothly
    // The held gains of the last m_lookahead frames, averaged into the applied gain.
    std::vector<double> m_heldRing;
    std::size_t m_heldAt = 0;
    double m_shortfall = 0; // sum of (1 - held) over the ring
    std::size_t m_below = 0;  // entries of the ring below full gain
    double m_gain = 1.0;
};

} // namespace vozevozeruvu
