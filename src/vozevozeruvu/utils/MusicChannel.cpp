/*
 * Mixes one current track and those ramping down after it into a running sum. play() moves the old
 * track to m_leaving and installs the new one under the lock that mix() also takes, and stop() is
 * play() with no track. mix() only marks a track as ended; its reference stays until the next
 * play() or stop() collects it through retire().
 */
#include "vozevozeruvu/utils/MusicChannel.h"
#include <algorithm>
#include <cstdlib>
#include <utility>

namespace vozevozeruvu {

namespace {
// A first frame no further from silence than this starts a track without a ramp: the step into
// it is below -66 dBFS.
constexpr int kSilentStart = 16;

bool startsInSilence(const MusicTrack& track, int channels)
{
    // With nothing decoded yet there is no first frame to look at, so the track starts without a
    // ramp.
    if (track.readyFrames() == 0)
        return true;
    const auto* first = reinterpret_cast<const std::int16_t*>(track.frameAt(0));
    return std::all_of(first, first + channels, [](std::int16_t s) { return std::abs(s) <= kSilentStart; });
}
} // namespace

MusicChannel::MusicChannel(const MusicTrack::Format& output)
    : m_channels(std::max(1, output.channels))
    , m_rampFrames(Ramp::framesAt(output.rate))
{
}

void MusicChannel::retire(std::vector<MusicTrackPtr>& release)
{
    // Called with the lock held. The tracks are let go by the caller, after the lock.
    for (auto it = m_leaving.begin(); it != m_leaving.end();) {
        if (it->ended || it->ramp.isSilent()) {
            release.push_back(std::move(it->track));
            it = m_leaving.erase(it);
        } else {
            ++it;
        }
    }
    if (m_current.track && !m_current.ended) {
        Playing out = std::move(m_current);
        // Fixed here so that a later setVolume() changes only the new track.
        out.volume = m_volume.load(std::memory_order_relaxed);
        out.ramp = Ramp::down(m_rampFrames);
        m_leaving.push_back(std::move(out));
    } else if (m_current.track) {
        release.push_back(std::move(m_current.track));
    }
    // Clears the old position and ended flag too; a leftover flag would keep mix() from playing
    // the next track.
    m_current = {};
}

void MusicChannel::play(MusicTrackPtr track, bool loop)
{
    // Declared outside the locked block so that the tracks are destroyed after unlocking: a
    // track's destructor joins its decoding thread, which would hold up mix().
    std::vector<MusicTrackPtr> release;
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        retire(release);
        if (track) {
            m_current.ramp = startsInSilence(*track, m_channels) ? Ramp() : Ramp::up(m_rampFrames);
            m_current.track = std::move(track);
            m_current.loop = loop;
        }
        m_playing.store(m_current.track != nullptr, std::memory_order_release);
    }
}

void MusicChannel::stop()
{
    play(nullptr, false);
}

void MusicChannel::setVolume(int volume)
{
    m_volume.store(std::clamp(volume, 0, 128), std::memory_order_relaxed);
}

std::size_t MusicChannel::position() const
{
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_current.position;
}

bool MusicChannel::add(Playing& p, std::int32_t* sum, std::size_t frames, int volume) const
{
    const auto ch = static_cast<std::size_t>(m_channels);
    while (frames > 0 && !p.ramp.isSilent()) {
        const std::size_t end = p.track->endFrame();
        if (p.position >= end) {
            // A looping track with no frames must end here, or the loop would never finish.
            if (!p.loop || end == 0)
                return false;
            p.position = 0; // the tracks are made to loop: the end runs on into the start
            continue;
        }
        const std::size_t ready = std::min(p.track->readyFrames(), end);
        // With position 900, 1000 frames ready and 512 wanted, 100 are added; the next pass gets 0
        // and returns true, leaving the other 412 frames of the sum untouched and the position at
        // 1000.
        const std::size_t n = ready > p.position ? std::min(frames, ready - p.position) : 0;
        if (n == 0)
            return true;
        p.ramp.add(sum, reinterpret_cast<const std::int16_t*>(p.track->frameAt(p.position)), n, m_channels, volume);
        sum += n * ch;
        frames -= n;
        p.position += n;
    }
    return !p.ramp.isSilent();
}

void MusicChannel::mix(std::int32_t* sum, std::size_t frames)
{
    const std::lock_guard<std::mutex> hold(m_lock);
    for (Playing& out : m_leaving)
        if (!out.ended)
            out.ended = !add(out, sum, frames, out.volume);
    if (!m_current.track || m_current.ended || !m_playing.load(std::memory_order_relaxed))
        return;
    if (!add(m_current, sum, frames, m_volume.load(std::memory_order_relaxed))) {
        m_current.ended = true;
        m_playing.store(false, std::memory_order_release);
    }
}

} // namespace vozevozeruvu
