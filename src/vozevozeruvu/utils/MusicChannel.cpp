#include "vozevozeruvu/utils/MusicChannel.h"
#include <algorithm>
#include <utility>

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_mixer.h>

namespace vozevozeruvu {

void MusicChannel::play(MusicTrackPtr track, bool loop)
{
    MusicTrackPtr old;
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        old = std::exchange(m_track, std::move(track));
        m_position = 0;
        m_loop = loop;
        m_playing.store(m_track != nullptr, std::memory_order_release);
    }
}

void MusicChannel::stop()
{
    play(nullptr, false);
}

void MusicChannel::setVolume(int volume)
{
    m_volume.store(std::clamp(volume, 0, MIX_MAX_VOLUME), std::memory_order_relaxed);
}

std::size_t MusicChannel::position() const
{
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_position;
}

void MusicChannel::mix(std::uint8_t* stream, int bytes)
{
    const std::lock_guard<std::mutex> hold(m_lock);
    if (!m_track || !m_playing.load(std::memory_order_relaxed) || bytes <= 0)
        return;
    const auto frameBytes = static_cast<std::size_t>(m_track->frameBytes());
    const int volume = m_volume.load(std::memory_order_relaxed);
    std::size_t frames = static_cast<std::size_t>(bytes) / frameBytes;
    while (frames > 0) {
        const std::size_t end = m_track->endFrame();
        if (m_position >= end) {
            if (!m_loop || end == 0) {
                m_playing.store(false, std::memory_order_release);
                return;
            }
            m_position = 0; // the tracks are made to loop: the end runs on into the start
            continue;
        }
        const std::size_t ready = std::min(m_track->readyFrames(), end);
        const std::size_t n = ready > m_position ? std::min(frames, ready - m_position) : 0;
        if (n == 0)
            return;
        SDL_MixAudioFormat(stream, m_track->frameAt(m_position), m_format, static_cast<Uint32>(n * frameBytes), volume);
        stream += n * frameBytes;
        frames -= n;
        m_position += n;
    }
}

void MusicChannel::hook(void* channel, std::uint8_t* stream, int bytes)
{
    static_cast<MusicChannel*>(channel)->mix(stream, bytes);
}

} // namespace vozevozeruvu
