#include "vozevozeruvu/utils/Ramp.h"
#include <algorithm>
#include <cmath>
#include <numbers>

namespace vozevozeruvu {

std::size_t Ramp::framesAt(int rate)
{
    return static_cast<std::size_t>(std::max(1L, std::lround(kSeconds * rate)));
}

double Ramp::gainAt(std::size_t frame) const
{
    if (frame >= m_frames)
        return m_down ? 0.0 : 1.0;
    // Half a cosine period: it leaves and meets full gain and silence with no corner.
    const double up = 0.5 - 0.5 * std::cos(std::numbers::pi * (static_cast<double>(frame) + 0.5) / static_cast<double>(m_frames));
    return m_down ? 1.0 - up : up;
}

void Ramp::add(std::int32_t* sum, const std::int16_t* source, std::size_t frames, int channels, int volume)
{
    const auto ch = static_cast<std::size_t>(channels);
    std::size_t f = 0;
    for (; f < frames && m_at < m_frames; ++f, ++m_at) {
        const double gain = gainAt(m_at) * volume / 128.0;
        for (std::size_t c = 0; c < ch; ++c)
            sum[f * ch + c] += static_cast<std::int32_t>(std::lround(source[f * ch + c] * gain));
    }
    if (m_down || volume <= 0)
        return; // past the ramp down there is nothing left to add
    for (std::size_t i = f * ch; i < frames * ch; ++i)
        sum[i] += source[i] * volume / 128;
}

} // namespace vozevozeruvu
