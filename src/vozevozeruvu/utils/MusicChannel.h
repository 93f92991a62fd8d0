#pragma once
#include "vozevozeruvu/utils/MusicTrack.h"
#include <atomic>
#include <cstdint>
#include <mutex>

namespace vozevozeruvu {

// The music the mixer plays in place of its own music player: a decoded track from its start,
// looped without a seam or played once, at a volume. The mixer calls mix() on its audio thread;
// the rest is called on the game's thread. A track is let go on the game's thread only.
class MusicChannel {
public:
    // `sampleFormat`: the mixer's output format (AUDIO_*).
    explicit MusicChannel(std::uint16_t sampleFormat) : m_format(sampleFormat) {}

    void play(MusicTrackPtr track, bool loop);
    void stop();
    // A track once through stops by itself at its end.
    bool isPlaying() const { return m_playing.load(std::memory_order_acquire); }
    // 0 to MIX_MAX_VOLUME (128); applies from the next mix on.
    void setVolume(int volume);
    int volume() const { return m_volume.load(std::memory_order_relaxed); }
    // The frame of the track that plays next.
    std::size_t position() const;

    // Adds the next `bytes` of the track, at the volume, into `stream` (the mixer's output so
    // far). Where the decoder has not got to yet, nothing is added and the track waits for it.
    void mix(std::uint8_t* stream, int bytes);
    // The mixer's music hook: `channel` is the MusicChannel.
    static void hook(void* channel, std::uint8_t* stream, int bytes);

private:
    const std::uint16_t m_format;
    mutable std::mutex m_lock; // the track and its place, between the two threads
    MusicTrackPtr m_track;
    std::size_t m_position = 0;
    bool m_loop = true;
    std::atomic<bool> m_playing{false};
    std::atomic<int> m_volume{128};
};

} // namespace vozevozeruvu
