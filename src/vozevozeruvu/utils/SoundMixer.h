#pragma once
#include "vozevozeruvu/utils/Limiter.h"
#include "vozevozeruvu/utils/MusicChannel.h"
#include "vozevozeruvu/utils/MusicTrack.h"
#include "vozevozeruvu/utils/Ramp.h"
#include <cstdint>
#include <mutex>
#include <vector>

namespace vozevozeruvu {

// Everything the game plays, mixed in one place: the sounds on their voices and the music,
// added up at full precision and then brought through a Limiter into the 16-bit output, so that
// sounds that meet never clip and a sound alone comes out exactly as it is. The mixer's own
// channels add into its 16-bit output one by one and clip there, which no limiter after them
// can undo; so the game plays nothing on them and mixes here, from the mixer's music hook.
// mix() runs on the audio thread, the rest on the game's thread.
class SoundMixer {
public:
    // `voices`: how many sounds play at once; the first `reserved` are played on by number only.
    SoundMixer(const MusicTrack::Format& output, int voices, int reserved);

    MusicChannel& music() { return m_music; }
    const Limiter& limiter() const { return m_limiter; }

    // Plays `frames` frames of samples in the output format (16-bit, the output's channels) at
    // `volume` (0..128), from the start, on `voice`, or on a free voice past the reserved ones
    // when it is -1. The samples must outlive the sound. A sound already on that voice leaves on
    // a Ramp down. The voice, or -1 when none is free.
    int play(const std::int16_t* samples, std::size_t frames, int volume, int voice = -1);
    // Stops a voice, or every voice with -1, each on a Ramp down.
    void stop(int voice);
    void setVolume(int voice, int volume);
    int volume(int voice) const;
    bool isPlaying(int voice) const;
    // Voices with a sound that has not ended or been stopped.
    int playingCount() const;

    // The output: `bytes` of 16-bit samples, overwritten.
    void mix(std::uint8_t* stream, int bytes);
    // The mixer's music hook: `mixer` is the SoundMixer.
    static void hook(void* mixer, std::uint8_t* stream, int bytes);

private:
    struct Sound {
        const std::int16_t* samples = nullptr; // null: nothing
        std::size_t frames = 0, position = 0;
        Ramp ramp;
        int volume = 0; // a sound on its way out: the volume it had
    };
    struct Voice {
        Sound sound;
        Sound leaving;
        int volume = 128;
    };
    // Adds a sound into the sum; false once it has ended or ramped down to silence.
    bool add(Sound& sound, std::int32_t* sum, std::size_t frames, int volume) const;
    void release(Voice& voice);

    const int m_channels;
    const int m_reserved;
    const std::size_t m_rampFrames;
    MusicChannel m_music;
    Limiter m_limiter;
    mutable std::mutex m_lock; // the voices, between the two threads
    std::vector<Voice> m_voices;
    std::vector<std::int32_t> m_sum; // the audio thread's, kept between calls
};

} // namespace vozevozeruvu
