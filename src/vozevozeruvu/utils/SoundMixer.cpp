/*
 * Adds the music and a fixed set of sound voices into 32-bit sums and passes them through a
 * limiter to the 16-bit output stream. Callers start, stop and scale voices while the audio thread
 * runs mix, and m_lock guards the voices between them. A voice has two slots, the sound it plays
 * and the one leaving on a ramp down, so a replacement can start while the old sound dies away.
 */
#include "vozevozeruvu/utils/SoundMixer.h"
#include <algorithm>

namespace vozevozeruvu {

SoundMixer::SoundMixer(const MusicTrack::Format& output, int voices, int reserved)
    : m_channels(std::max(1, output.channels))
    , m_reserved(std::clamp(reserved, 0, std::max(0, voices)))
    , m_rampFrames(Ramp::framesAt(output.rate))
    , m_music(output)
    , m_limiter(output.rate, m_channels)
    , m_voices(static_cast<std::size_t>(std::max(0, voices)))
{
}

// The leaving slot takes the position and the volume along, since play sets a new voice volume
// right after. An idle voice returns early, so a tail still ramping down is left to finish.
void SoundMixer::release(Voice& voice)
{
    // Called with the lock held.
    if (!voice.sound.samples)
        return;
    voice.leaving = voice.sound;
    voice.leaving.volume = voice.volume;
    voice.leaving.ramp = Ramp::down(m_rampFrames);
    voice.sound = {};
}

// A negative voice asks for a free one from m_reserved up; a named voice is taken even when busy.
// The samples are borrowed, not copied, so they must outlive the sound and its ramp. Returns -1
// for empty input, a voice out of range or none free.
int SoundMixer::play(const std::int16_t* samples, std::size_t frames, int volume, int voice)
{
    if (!samples || frames == 0)
        return -1;
    const std::lock_guard<std::mutex> hold(m_lock);
    if (voice < 0) {
        for (int v = m_reserved; v < static_cast<int>(m_voices.size()); ++v) {
            if (!m_voices[static_cast<std::size_t>(v)].sound.samples) {
                voice = v;
                break;
            }
        }
        if (voice < 0)
            return -1;
    } else if (voice >= static_cast<int>(m_voices.size())) {
        return -1;
    }
    Voice& v = m_voices[static_cast<std::size_t>(voice)];
    release(v);
    // The sounds start and end in silence: no ramp into them.
    v.sound = {samples, frames, 0, Ramp(), 0};
    v.volume = std::clamp(volume, 0, 128);
    return voice;
}

void SoundMixer::stop(int voice)
{
    const std::lock_guard<std::mutex> hold(m_lock);
    for (std::size_t v = 0; v < m_voices.size(); ++v)
        if (voice < 0 || static_cast<int>(v) == voice)
            release(m_voices[v]);
}

void SoundMixer::setVolume(int voice, int volume)
{
    const std::lock_guard<std::mutex> hold(m_lock);
    if (voice >= 0 && voice < static_cast<int>(m_voices.size()))
        m_voices[static_cast<std::size_t>(voice)].volume = std::clamp(volume, 0, 128);
}

int SoundMixer::volume(int voice) const
{
    const std::lock_guard<std::mutex> hold(m_lock);
    if (voice < 0 || voice >= static_cast<int>(m_voices.size()))
        return 0;
    return m_voices[static_cast<std::size_t>(voice)].volume;
}

bool SoundMixer::isPlaying(int voice) const
{
    const std::lock_guard<std::mutex> hold(m_lock);
    return voice >= 0 && voice < static_cast<int>(m_voices.size()) && m_voices[static_cast<std::size_t>(voice)].sound.samples;
}

int SoundMixer::playingCount() const
{
    const std::lock_guard<std::mutex> hold(m_lock);
    return static_cast<int>(std::count_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return v.sound.samples != nullptr; }));
}

bool SoundMixer::add(Sound& sound, std::int32_t* sum, std::size_t frames, int volume) const
{
    // At position 900 of 1000 with 1024 frames wanted, n is 100. The result is then false and mix
    // empties the slot, which is what frees a voice.
    const std::size_t n = std::min(frames, sound.frames - sound.position);
    sound.ramp.add(sum, sound.samples + sound.position * static_cast<std::size_t>(m_channels), n, m_channels, volume);
    sound.position += n;
    return sound.position < sound.frames && !sound.ramp.isSilent();
}

void SoundMixer::mix(std::uint8_t* stream, int bytes)
{
    const std::size_t frames = static_cast<std::size_t>(std::max(0, bytes)) / (sizeof(std::int16_t) * static_cast<std::size_t>(m_channels));
    // Zeroed for each block because the sources add to it. 32 voices at full scale reach about
    // 1,048,576, far beyond 16 bits but well within 32.
    m_sum.assign(frames * static_cast<std::size_t>(m_channels), 0);
    m_music.mix(m_sum.data(), frames);
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        for (Voice& v : m_voices) {
            if (v.leaving.samples && !add(v.leaving, m_sum.data(), frames, v.leaving.volume))
                v.leaving = {};
            if (v.sound.samples && !add(v.sound, m_sum.data(), frames, v.volume))
                v.sound = {};
        }
    }
    m_limiter.process(m_sum.data(), reinterpret_cast<std::int16_t*>(stream), frames);
}

// SDL_mixer passes back the pointer given to Mix_HookMusic, so that mixer must exist as long as
// the hook is set.
void SoundMixer::hook(void* mixer, std::uint8_t* stream, int bytes)
{
    static_cast<SoundMixer*>(mixer)->mix(stream, bytes);
}

} // namespace vozevozeruvu
