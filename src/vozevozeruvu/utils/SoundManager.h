#pragma once
#include "runtime/Tween.h"
#include "vozevozeruvu/display/Asset.h"
#include "vozevozeruvu/utils/MusicTrack.h"
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace vozevozeruvu {

class SoundMixer;

// Sound effects and music on SDL_mixer. Effects mix freely on their own channels; music has one
// channel, and a new track replaces the playing one. Delays and fades run on the runtime clock.
// All of it is mixed by a SoundMixer, which keeps what meets below full scale; music that is
// stopped or replaced ends on a ramp of a few milliseconds instead of mid-waveform.
// With no audio device the manager runs on SDL's dummy driver (one log line): every call works
// and nothing is heard.
// Music is decoded once into the mixer's own sample format (MusicTrack) and played from memory
// through the mixer's music hook, so a looping track costs a copy and not a decode all the time.
// The last tracks played stay decoded while they fit in kKeptMusicBytes.
class SoundManager {
public:
    static SoundManager& getInstance();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // --- effects ----------------------------------------------------------------------------
    // Plays at once at the sound volume, scaled by `volume` (0..1).
    void playSound(const Asset& sound, double volume = 1.0);
    void playSoundDelayed(const Asset& sound, double seconds);
    // One sound of the list, picked at random (runtime::Random), scaled by `volume`.
    void playRandomSound(const std::vector<const Asset*>& sounds, double volume = 1.0);
    void playRandomSoundDelay(const std::vector<const Asset*>& sounds, double seconds);
    // Silences every effect that is playing.
    void stopAllSounds();

    // --- narration: one voice track at a time on a channel of its own -------------------------
    // Its volume is absolute (0..1): the sound volume does not scale it, so an owner that wants
    // it to follow the effects passes getSoundVolume(). A new narration replaces the one playing;
    // stopAllSounds silences it too.
    void playNarration(const Asset& track, double volume);
    void setNarrationVolume(double volume);
    void stopNarration();
    const Asset* currentNarration() const { return m_narration; }
    double narrationVolume() const { return m_narrationVolume; }
    bool isNarrationPlaying() const;
    // The volume the mixer's narration channel is set to (0..1), to check what is applied.
    double mixerNarrationVolume() const;

    // --- music ------------------------------------------------------------------------------
    // Replaces the current track. A positive `fadeInSeconds` brings the new track up from
    // silence over that time; zero or less starts it at full music volume.
    void playMusic(const Asset& track, double fadeInSeconds = 0);
    void playMusicDelayed(const Asset& track, double seconds);
    void stopMusic();
    // Fades the current track to silence over the time, then stops it.
    void fadeOutMusic(double seconds);

    // --- volumes (0..1), applied at once to what plays and to what plays later -------------------
    void setSoundVolume(double volume);
    void setMusicVolume(double volume);
    double getSoundVolume() const { return m_soundVolume; }
    double getMusicVolume() const { return m_musicVolume; }

    // --- state ------------------------------------------------------------------------------
    const Asset* currentMusic() const { return m_currentMusic; }
    // The decoded track of the current music (null with none, or when silent).
    MusicTrackPtr currentMusicTrack() const;
    // Memory the decoded tracks kept take.
    std::size_t keptMusicBytes() const;
    bool isMusicPlaying() const;
    bool isFadingMusic() const;
    // The music's loudness now: music volume times the fade level (0 with no music).
    double musicLevel() const;
    // The music volume the mixer is set to (0..1), to check what is actually applied.
    double mixerMusicVolume() const;
    // Effects started since start-up, and the last one.
    std::uint64_t soundsStarted() const { return m_soundsStarted; }
    const Asset* lastSound() const { return m_lastSound; }
    int activeSoundCount() const;
    // No mixer at all: not even the dummy driver opened. Calls still keep their state.
    bool isSilent() const { return !m_mixerOpen; }
    // The SDL audio driver in use ("dummy" when no device opened), empty when silent.
    QString driverName() const;

private:
    SoundManager();
    ~SoundManager();
    void openAudio();
    Mix_Chunk* chunkFor(const Asset& sound);
    MusicTrackPtr musicFor(const Asset& track);
    void applyMusicVolume();
    void killFade();
    // Runs fn after the delay on the runtime clock (at once when no stage runs the clock).
    static void later(double seconds, std::function<void()> fn);

    // Decoded tracks beyond the current one are let go, oldest first, above this.
    static constexpr std::size_t kKeptMusicBytes = 24u << 20;

    bool m_mixerOpen = false;
    double m_soundVolume = 1.0;
    double m_musicVolume = 1.0;
    double m_fade = 1.0; // fade level of the current track, 0..1
    const Asset* m_currentMusic = nullptr;
    bool m_musicOn = false;
    runtime::TweenHandle m_fadeTween;
    std::shared_ptr<int> m_fadeOwner = std::make_shared<int>(0);
    std::vector<double> m_channelScale;
    std::unordered_map<const Asset*, Mix_Chunk*> m_chunks;
    MusicTrack::Format m_output;
    std::unique_ptr<SoundMixer> m_mixer;
    std::vector<std::pair<const Asset*, MusicTrackPtr>> m_music; // most recently played last
    std::vector<const Asset*> m_failedMusic;                     // warned once, not tried again
    std::uint64_t m_soundsStarted = 0;
    const Asset* m_lastSound = nullptr;
    const Asset* m_narration = nullptr;
    double m_narrationVolume = 1.0;
};

} // namespace vozevozeruvu
