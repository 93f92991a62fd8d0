#pragma once
#include "vozevozeruvu/utils/MusicTrack.h"
#include "vozevozeruvu/utils/Ramp.h"
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace vozevozeruvu {

// The music the mixer plays in place of its own music player: a decoded track from its start,
// looped without a seam or played once, at a volume. The mixer calls mix() on its audio thread;
// the rest is called on the game's thread. A track is let go on the game's thread only.
// A track that is stopped or replaced is not cut off where its waveform happens to be: it plays
// on for the few milliseconds of a Ramp down. A new track that begins in silence (the jingles)
// starts as it is, its attack untouched; one that begins mid-waveform (a loop's start is the
// continuation of its end) comes up over the same ramp.
class MusicChannel {
public:
    // The mixer's output: 16-bit samples at its rate and channels.
    explicit MusicChannel(const MusicTrack::Format& output);

    void play(MusicTrackPtr track, bool loop);
    void stop();
    // A track once through stops by itself at its end. False from the moment of stop() on.
    bool isPlaying() const { return m_playing.load(std::memory_order_acquire); }
    // 0 to 128 (the mixer's full volume); applies from the next mix on. A track on its way out
    // keeps the volume it had when it was stopped.
    void setVolume(int volume);
    int volume() const { return m_volume.load(std::memory_order_relaxed); }
    // The frame of the track that plays next.
    std::size_t position() const;

    // Adds the next `frames` frames of the track, at the volume, into `sum` (the mix so far,
    // interleaved). Where the decoder has not got to yet, nothing is added and the track waits.
    void mix(std::int32_t* sum, std::size_t frames);

private:
    struct Playing {
        MusicTrackPtr track;
        std::size_t position = 0;
        bool loop = false;
        Ramp ramp;
        int volume = 0; // a track on its way out: the volume it had
        bool ended = false;
    };
    // Adds a track into the sum; false once it has ended or ramped down to silence.
    bool add(Playing& playing, std::int32_t* sum, std::size_t frames, int volume) const;
    // Sends the current track out on a ramp down and lets go of those that are done.
    void retire(std::vector<MusicTrackPtr>& release);

    const int m_channels;
    const std::size_t m_rampFrames;
    mutable std::mutex m_lock; // the tracks and their places, between the two threads
    Playing m_current;
    std::vector<Playing> m_leaving; // stopped or replaced, ramping down
    std::atomic<bool> m_playing{false};
    std::atomic<int> m_volume{128};
};

} // namespace vozevozeruvu
