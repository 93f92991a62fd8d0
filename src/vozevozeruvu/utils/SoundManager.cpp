/*
 * Loads sound and music assets on demand, keeps their decoded samples and hands them to a
 * SoundMixer, which SDL_mixer's music hook calls for output. Effects and narration go from an
 * asset through chunkFor to a mixer voice; music goes through musicFor to the mixer's music
 * player, at a volume that is the product of m_musicVolume and m_fade. Voices point straight into
 * chunk memory, so the chunks stay allocated until the destructor has taken the mixer down. When
 * m_mixerOpen is false, play calls and volume setters still update the manager's state, so the
 * queries keep answering.
 */
#include "vozevozeruvu/utils/SoundManager.h"
#include "vozevozeruvu/utils/SoundMixer.h"
#include "runtime/Random.h"
#include "runtime/Stage.h"
#include "runtime/Timer.h"
#include <QFile>
#include <QLoggingCategory>
#include <algorithm>
#include <cmath>

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_mixer.h>

Q_LOGGING_CATEGORY(lcSound, "vozevozeruvu.sound")

namespace vozevozeruvu {

namespace {
// Voices made in the SoundMixer. One is kept for narration, so at most 31 effects hold a voice at
// once and a further one is dropped.
constexpr int kChannels = 32;
// Reserved: effects never take it, and the sound volume leaves it alone.
constexpr int kNarrationChannel = 0;

// Turns a 0..1 level into SDL_mixer's 0..128 scale, clamping first and rounding to the nearest
// step: 0.5 gives 64, 0.3 gives 38 (from 38.4), 1.7 gives 128.
int mixVolume(double v)
{
    return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * MIX_MAX_VOLUME));
}

bool tryOpen()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    // The mixer keeps the format asked for (SDL converts for a device that wants another):
    // the mixing is done in 16-bit samples.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        // Undoes the init above. The subsystem is reference counted, so leaving it up would keep
        // the driver already chosen, and a second try with another SDL_AUDIODRIVER would change
        // nothing.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// The cast holds because the device is opened with 16-bit samples and Mix_LoadWAV_RW converts a
// chunk to the open format. The pointer borrows the chunk's memory and is valid as long as the
// chunk is.
const std::int16_t* samplesOf(const Mix_Chunk* chunk)
{
    return reinterpret_cast<const std::int16_t*>(chunk->abuf);
}

// alen counts bytes and a frame holds one sample per channel, so 4096 bytes in stereo are 4096 /
// (2 * 2) = 1024 frames. A channel count below 1 is taken as 1, which keeps the divisor above
// zero.
std::size_t framesOf(const Mix_Chunk* chunk, int channels)
{
    return chunk->alen / (sizeof(std::int16_t) * static_cast<std::size_t>(std::max(1, channels)));
}

// A file that cannot be opened and a file with no content both give an empty array; the callers
// treat the two alike.
QByteArray readAsset(const Asset& asset)
{
    QFile file(asset.path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
} // namespace

SoundManager& SoundManager::getInstance()
{
    // Built on the first call, which also opens the audio device, and destroyed at normal program
    // exit.
    static SoundManager instance;
    return instance;
}

SoundManager::SoundManager()
{
    openAudio();
}

SoundManager::~SoundManager()
{
    if (!m_mixerOpen)
        return;
    // The hook goes first: once it is removed the audio thread no longer calls into m_mixer, which
    // can then be destroyed.
    Mix_HookMusic(nullptr, nullptr);
    m_mixer.reset();
    // The chunks can go only now, since the mixer's voices pointed into their samples. Sounds that
    // failed to load are stored as null and skipped.
    for (auto& [asset, chunk] : m_chunks)
        if (chunk)
            Mix_FreeChunk(chunk);
    m_music.clear(); // stops the decoders still at work
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_mixerOpen = false;
}

void SoundManager::openAudio()
{
    // Required with SDL_MAIN_HANDLED: the program keeps its own main, so SDL has to be told that
    // start-up is taken care of.
    SDL_SetMainReady();
    Mix_Init(MIX_INIT_OGG);
    if (tryOpen()) {
        m_mixerOpen = true;
        qCDebug(lcSound).noquote() << "audio on the" << driverName() << "driver";
    } else {
        // Read before the retry, because later SDL calls may replace the error text.
        const QString reason = QString::fromUtf8(SDL_GetError());
        // The 1 replaces a value already in the environment. SDL reads the variable when tryOpen
        // starts the audio subsystem again.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        m_mixerOpen = tryOpen();
        if (m_mixerOpen)
            qCWarning(lcSound).noquote() << "no audio device (" + reason + "); running silent on the dummy driver";
        else
            qCWarning(lcSound).noquote() << "no audio device (" + reason + ") and no dummy driver; running silent";
    }
    if (m_mixerOpen) {
        // Effects, narration and music are all mixed in the SoundMixer, from the mixer's music
        // hook; the mixer's own channels play nothing.
        Uint16 format = AUDIO_S16SYS;
        // m_output now holds what the mixer runs at: music is decoded to it, and framesOf divides
        // by its channel count.
        Mix_QuerySpec(&m_output.rate, &format, &m_output.channels);
        m_output.sampleFormat = format;
        // kNarrationChannel + 1 = 1 voice is reserved, so the search for a free effect voice
        // starts at 1.
        m_mixer = std::make_unique<SoundMixer>(m_output, kChannels, kNarrationChannel + 1);
        m_mixer->music().setVolume(mixVolume(m_musicVolume));
        // Set last, because the audio thread may call the hook at once, with this raw pointer to
        // the mixer that m_mixer owns.
        Mix_HookMusic(&SoundMixer::hook, m_mixer.get());
    }
    m_channelScale.assign(kChannels, 1.0);
}

QString SoundManager::driverName() const
{
    if (!m_mixerOpen)
        return {};
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? QString::fromUtf8(name) : QString();
}

// With no stage or no positive delay, fn runs inside this call, before the caller goes on.
// Otherwise the timer gets milliseconds: 1.5 seconds become 1500.
void SoundManager::later(double seconds, std::function<void()> fn)
{
    if (!runtime::Stage::current() || seconds <= 0) {
        fn();
        return;
    }
    runtime::Timer::setTimeout(seconds * 1000.0, std::move(fn));
}

// --- effects --------------------------------------------------------------------------------

Mix_Chunk* SoundManager::chunkFor(const Asset& sound)
{
    // The key is the asset's address, not its path, so two Asset objects naming one file are
    // loaded separately.
    auto it = m_chunks.find(&sound);
    if (it != m_chunks.end())
        return it->second;
    Mix_Chunk* chunk = nullptr;
    const QByteArray bytes = readAsset(sound);
    if (bytes.isEmpty()) {
        qCWarning(lcSound).noquote() << "sound" << sound.name << "has no file at" << sound.path;
    } else {
        // The final 1 makes SDL_mixer close the RWops. The chunk gets samples of its own, so bytes
        // need not outlive this function.
        chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.constData(), static_cast<int>(bytes.size())), 1);
        if (!chunk)
            qCWarning(lcSound).noquote() << "sound" << sound.name << "could not be decoded:" << SDL_GetError();
    }
    // A sound that failed stays failed: one warning, not one per play.
    m_chunks.emplace(&sound, chunk);
    return chunk;
}

void SoundManager::playSound(const Asset& sound, double volume)
{
    const double scale = std::clamp(volume, 0.0, 1.0);
    if (m_mixerOpen) {
        Mix_Chunk* chunk = chunkFor(sound);
        if (!chunk)
            return;
        const int channel = m_mixer->play(samplesOf(chunk), framesOf(chunk, m_output.channels), mixVolume(m_soundVolume * scale));
        if (channel < 0) {
            qCDebug(lcSound).noquote() << "no free channel for" << sound.name;
            return;
        }
        if (channel >= static_cast<int>(m_channelScale.size()))
            m_channelScale.resize(channel + 1, 1.0);
        // Kept apart from the sound volume so that setSoundVolume can work out the product again:
        // a sound played with 0.5 at sound volume 0.5 starts at 32, and raising the sound volume
        // to 1.0 takes it to 64.
        m_channelScale[channel] = scale;
    }
    // Reached without a mixer too, but not when loading failed or no voice was free.
    ++m_soundsStarted;
    m_lastSound = &sound;
}

void SoundManager::playSoundDelayed(const Asset& sound, double seconds)
{
    // The callback holds a pointer, so the asset must outlive the delay.
    const Asset* s = &sound;
    later(seconds, [this, s] { playSound(*s); });
}

void SoundManager::playRandomSound(const std::vector<const Asset*>& sounds, double volume)
{
    if (sounds.empty())
        return;
    // A null entry may be drawn, in which case nothing plays.
    const Asset* pick = sounds[static_cast<size_t>(runtime::Random::nextInt(static_cast<int>(sounds.size())))];
    if (pick)
        playSound(*pick, volume);
}

void SoundManager::playRandomSoundDelay(const std::vector<const Asset*>& sounds, double seconds)
{
    // The list is copied into the callback, but the assets it points to are not. The pick is made
    // when the delay ends and plays at the default volume.
    later(seconds, [this, sounds] { playRandomSound(sounds); });
}

// The -1 addresses all voices, narration included. m_narration keeps its value; with a mixer,
// isNarrationPlaying turns false because the voice is empty.
void SoundManager::stopAllSounds()
{
    if (m_mixerOpen)
        m_mixer->stop(-1);
}

// Counts the narration voice along with the effects. Music and sounds already on their closing
// ramp are not in it.
int SoundManager::activeSoundCount() const
{
    return m_mixerOpen ? m_mixer->playingCount() : 0;
}

void SoundManager::setSoundVolume(double volume)
{
    m_soundVolume = std::clamp(volume, 0.0, 1.0);
    if (!m_mixerOpen)
        return;
    // Idle channels are set too, which has no lasting effect: play gives a voice its volume anew.
    for (size_t ch = 0; ch < m_channelScale.size(); ++ch)
        if (static_cast<int>(ch) != kNarrationChannel)
            m_mixer->setVolume(static_cast<int>(ch), mixVolume(m_soundVolume * m_channelScale[ch]));
}

// --- narration ------------------------------------------------------------------------------

void SoundManager::playNarration(const Asset& track, double volume)
{
    qCDebug(lcSound).noquote() << "narration" << track.name;
    m_narrationVolume = std::clamp(volume, 0.0, 1.0);
    // Stays null until the new track has started, so a failed load or an empty chunk leaves no
    // narration current.
    m_narration = nullptr;
    if (!m_mixerOpen) {
        m_narration = &track;
        return;
    }
    // The old narration starts its ramp down before the new file is loaded, so it ends even when
    // that load fails.
    m_mixer->stop(kNarrationChannel);
    Mix_Chunk* chunk = chunkFor(track);
    if (!chunk)
        return;
    if (m_mixer->play(samplesOf(chunk), framesOf(chunk, m_output.channels), mixVolume(m_narrationVolume), kNarrationChannel) < 0) {
        qCWarning(lcSound).noquote() << "narration" << track.name << "could not start: it has no samples";
        return;
    }
    m_narration = &track;
}

void SoundManager::setNarrationVolume(double volume)
{
    m_narrationVolume = std::clamp(volume, 0.0, 1.0);
    if (m_mixerOpen)
        m_mixer->setVolume(kNarrationChannel, mixVolume(m_narrationVolume));
}

void SoundManager::stopNarration()
{
    if (m_mixerOpen)
        m_mixer->stop(kNarrationChannel);
    m_narration = nullptr;
}

bool SoundManager::isNarrationPlaying() const
{
    if (!m_narration)
        return false;
    // Without a mixer nothing tells when a track runs out, so the narration counts as playing
    // until it is stopped.
    return !m_mixerOpen || m_mixer->isPlaying(kNarrationChannel);
}

double SoundManager::mixerNarrationVolume() const
{
    if (!m_mixerOpen)
        return m_narrationVolume;
    // Gives back the rounded step: 0.3 is set as 38 and read as 38 / 128, about 0.297.
    return static_cast<double>(m_mixer->volume(kNarrationChannel)) / MIX_MAX_VOLUME;
}

// --- music ----------------------------------------------------------------------------------

MusicTrackPtr SoundManager::musicFor(const Asset& track)
{
    // A kept track is taken out here and put back at the end, so m_music runs from least to most
    // recently played.
    auto it = std::find_if(m_music.begin(), m_music.end(), [&](const auto& kept) { return kept.first == &track; });
    MusicTrackPtr decoded;
    if (it != m_music.end()) {
        decoded = it->second;
        m_music.erase(it);
    } else {
        // A track that failed stays failed: one warning, not one per play.
        if (std::find(m_failedMusic.begin(), m_failedMusic.end(), &track) != m_failedMusic.end())
            return nullptr;
        const QByteArray bytes = readAsset(track);
        if (bytes.isEmpty())
            qCWarning(lcSound).noquote() << "music" << track.name << "has no file at" << track.path;
        else
            decoded = MusicTrack::decode(bytes, track.name, m_output);
        if (!decoded) {
            m_failedMusic.push_back(&track);
            return nullptr;
        }
    }
    // Null never gets this far, which lets keptMusicBytes dereference each entry. The limit is
    // 25,165,824 bytes, about 143 seconds of 16-bit stereo at 44100 Hz (176,400 bytes a second).
    // Erasing an entry drops the manager's reference; a track held elsewhere lives on.
    m_music.emplace_back(&track, decoded);
    // The oldest go while the kept ones are too much; the one asked for stays.
    while (m_music.size() > 1 && keptMusicBytes() > kKeptMusicBytes)
        m_music.erase(m_music.begin());
    return decoded;
}

std::size_t SoundManager::keptMusicBytes() const
{
    std::size_t bytes = 0;
    for (const auto& [asset, decoded] : m_music)
        bytes += decoded->byteSize();
    return bytes;
}

MusicTrackPtr SoundManager::currentMusicTrack() const
{
    if (!m_currentMusic)
        return nullptr;
    auto it = std::find_if(m_music.begin(), m_music.end(), [&](const auto& kept) { return kept.first == m_currentMusic; });
    return it != m_music.end() ? it->second : nullptr;
}

// A tween left running would go on writing m_fade over the level that a new track or a stop has
// just set.
void SoundManager::killFade()
{
    if (m_fadeTween) {
        m_fadeTween->kill(false);
        m_fadeTween.reset();
    }
}

void SoundManager::applyMusicVolume()
{
    if (m_mixerOpen)
        m_mixer->music().setVolume(mixVolume(m_musicVolume * m_fade));
}

void SoundManager::playMusic(const Asset& track, double fadeInSeconds)
{
    qCDebug(lcSound).noquote() << "music" << track.name;
    killFade();
    if (m_mixerOpen)
        m_mixer->music().stop();
    // Nothing is current until the new track has been handed over, so one that cannot be decoded
    // leaves the music off.
    m_currentMusic = nullptr;
    m_musicOn = false;

    const bool fadeIn = fadeInSeconds > 0 && runtime::Stage::current();
    // Set and applied before play, so the new track does not begin at the old level. Without a
    // stage there is no clock to drive a fade, and the track starts at full level.
    m_fade = fadeIn ? 0.0 : 1.0;
    applyMusicVolume();
    if (m_mixerOpen) {
        MusicTrackPtr decoded = musicFor(track);
        if (!decoded)
            return;
        m_mixer->music().play(std::move(decoded), track.loop);
    }
    m_currentMusic = &track;
    m_musicOn = true;
    if (fadeIn) {
        runtime::TweenVars vars;
        vars.ease = runtime::Ease::linear();
        vars.props.push_back({[this] { return m_fade; }, [this](double v) { m_fade = v; applyMusicVolume(); }, 1.0});
        m_fadeTween = runtime::Tween::to(std::weak_ptr<void>(m_fadeOwner), fadeInSeconds, std::move(vars));
    }
}

void SoundManager::playMusicDelayed(const Asset& track, double seconds)
{
    const Asset* t = &track;
    later(seconds, [this, t] { playMusic(*t); });
}

void SoundManager::stopMusic()
{
    if (m_musicOn)
        qCDebug(lcSound).noquote() << "music stops";
    killFade();
    if (m_mixerOpen)
        m_mixer->music().stop();
    m_currentMusic = nullptr;
    m_musicOn = false;
    // A finished fade leaves m_fade at 0; this puts it back so that mixerMusicVolume shows the
    // plain music volume again.
    m_fade = 1.0;
    applyMusicVolume();
}

void SoundManager::fadeOutMusic(double seconds)
{
    if (!isMusicPlaying())
        return;
    if (seconds <= 0 || !runtime::Stage::current()) {
        stopMusic();
        return;
    }
    killFade();
    runtime::TweenVars vars;
    vars.ease = runtime::Ease::linear();
    // The getter supplies the present level, so a fade out that interrupts a fade in at 0.4 goes
    // from 0.4 to 0, not from 1.
    vars.props.push_back({[this] { return m_fade; }, [this](double v) { m_fade = v; applyMusicVolume(); }, 0.0});
    vars.onComplete = [this] {
        // The handle is dropped first, so that killFade inside stopMusic does not kill the tween
        // whose callback is running.
        m_fadeTween.reset();
        stopMusic();
    };
    m_fadeTween = runtime::Tween::to(std::weak_ptr<void>(m_fadeOwner), seconds, std::move(vars));
}

void SoundManager::setMusicVolume(double volume)
{
    m_musicVolume = std::clamp(volume, 0.0, 1.0);
    applyMusicVolume();
}

bool SoundManager::isMusicPlaying() const
{
    if (!m_musicOn)
        return false;
    // m_musicOn stays true when a track that does not loop runs out; the mixer's player is what
    // knows that it ended.
    return !m_mixerOpen || m_mixer->music().isPlaying();
}

bool SoundManager::isFadingMusic() const
{
    return m_fadeTween && m_fadeTween->isActive();
}

double SoundManager::musicLevel() const
{
    return isMusicPlaying() ? m_musicVolume * m_fade : 0.0;
}

// Unlike musicLevel, this is rounded to steps of 1/128 when a mixer is open and does not drop to 0
// just because no music plays.
double SoundManager::mixerMusicVolume() const
{
    if (!m_mixerOpen)
        return m_musicVolume * m_fade;
    return static_cast<double>(m_mixer->music().volume()) / MIX_MAX_VOLUME;
}

} // namespace vozevozeruvu
