#include "vozevozeruvu/utils/Limiter.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vozevozeruvu {

namespace {
// Closer to full gain than this, the release is done: the gain is 1 again and the sound passes
// sample for sample (the difference is below half a step of the output).
constexpr double kFullGain = 1.0 - 1.0 / 65536.0;
} // namespace

Limiter::Limiter(int rate, int channels)
    : m_channels(static_cast<std::size_t>(std::max(1, channels)))
    , m_lookahead(static_cast<std::size_t>(std::max(1L, std::lround(kLookaheadSeconds * rate))))
    , m_release(1.0 - std::exp(-1.0 / (kReleaseSeconds * std::max(1, rate))))
    , m_delay(m_lookahead * m_channels, 0)
    , m_needs(m_lookahead + 1)
    , m_heldRing(m_lookahead, 1.0)
{
}

void Limiter::process(const std::int32_t* in, std::int16_t* out, std::size_t frames)
{
    const std::size_t ch = m_channels;
    const std::size_t ring = m_needs.size();
    for (std::size_t f = 0; f < frames; ++f, ++m_frame) {
        const std::int32_t* x = in + f * ch;
        std::int64_t peak = 0;
        for (std::size_t c = 0; c < ch; ++c)
            peak = std::max<std::int64_t>(peak, std::llabs(x[c]));
        const double need = peak > kCeiling ? static_cast<double>(kCeiling) / static_cast<double>(peak) : 1.0;

        // The smallest gain any frame of the window needs: frames older than the window drop
        // out at the front, and a new need hides every larger one before it.
        while (m_needsCount > 0 && m_needs[m_needsFront].frame + m_lookahead < m_frame) {
            m_needsFront = (m_needsFront + 1) % ring;
            --m_needsCount;
        }
        if (need < 1.0) {
            while (m_needsCount > 0 && m_needs[(m_needsFront + m_needsCount - 1) % ring].gain >= need)
                --m_needsCount;
            m_needs[(m_needsFront + m_needsCount) % ring] = {m_frame, need};
            ++m_needsCount;
        }
        const double least = m_needsCount > 0 ? m_needs[m_needsFront].gain : 1.0;
        if (least <= m_held) {
            m_held = least;
        } else {
            m_held = std::min(least, m_held + (1.0 - m_held) * m_release);
            if (least == 1.0 && m_held > kFullGain)
                m_held = 1.0;
        }

        // The applied gain is the average of the held gains over the look-ahead: it is down to
        // every peak's need by the time the peak comes out, and it moves in small even steps.
        const double old = m_heldRing[m_heldAt];
        if (old < 1.0) {
            --m_below;
            m_shortfall -= 1.0 - old;
        }
        m_heldRing[m_heldAt] = m_held;
        if (m_held < 1.0) {
            ++m_below;
            m_shortfall += 1.0 - m_held;
        }
        m_heldAt = (m_heldAt + 1) % m_lookahead;
        if (m_below == 0)
            m_shortfall = 0; // no rounding left over once the gain is back
        m_gain = m_below == 0 ? 1.0 : 1.0 - m_shortfall / static_cast<double>(m_lookahead);

        std::int32_t* delayed = m_delay.data() + m_delayAt * ch;
        for (std::size_t c = 0; c < ch; ++c) {
            const std::int64_t y = m_gain == 1.0 ? delayed[c] : std::llround(delayed[c] * m_gain);
            out[f * ch + c] = static_cast<std::int16_t>(std::clamp<std::int64_t>(y, -32768, 32767));
            delayed[c] = x[c];
        }
        m_delayAt = (m_delayAt + 1) % m_lookahead;
    }
}

} // namespace vozevozeruvu
