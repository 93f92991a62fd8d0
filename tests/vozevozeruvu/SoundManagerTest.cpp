#include "runtime/Stage.h"
#include "vozevozeruvu/utils/MusicChannel.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_mixer.h>

using namespace vozevozeruvu;

namespace {
// A mono 16-bit PCM WAV of `frames` samples at 22050 Hz: a quiet tone, each sample unlike its neighbours.
QByteArray wav(int frames)
{
    QByteArray pcm(frames * 2, Qt::Uninitialized);
    for (int i = 0; i < frames; ++i)
        qToLittleEndian<qint16>(static_cast<qint16>(2000 * std::sin(i * 0.05) + (i % 7) * 50), pcm.data() + 2 * i);
    QByteArray out;
    auto u32 = [&](quint32 v) { char b[4]; qToLittleEndian(v, b); out.append(b, 4); };
    auto u16 = [&](quint16 v) { char b[2]; qToLittleEndian(v, b); out.append(b, 2); };
    out.append("RIFF");
    u32(36 + pcm.size());
    out.append("WAVEfmt ");
    u32(16); u16(1); u16(1); u32(22050); u32(22050 * 2); u16(2); u16(16);
    out.append("data");
    u32(pcm.size());
    out.append(pcm);
    return out;
}

QString writeWav(const QTemporaryDir& dir, const QString& name, double seconds)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(wav(static_cast<int>(22050 * seconds)));
    return path;
}

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        click = {QStringLiteral("ClickOneSound"), Asset::Kind::Sound, writeWav(dir, QStringLiteral("click.wav"), 2.0), {}, {}};
        pop = {QStringLiteral("PopTwoSound"), Asset::Kind::Sound, writeWav(dir, QStringLiteral("pop.wav"), 2.0), {}, {}};
        title = {QStringLiteral("TitleMusic"), Asset::Kind::Music, writeWav(dir, QStringLiteral("title.wav"), 1.0), {}, {}};
        level = {QStringLiteral("LevelMusic"), Asset::Kind::Music, writeWav(dir, QStringLiteral("level.wav"), 1.0), {}, {}};
        sound.setMusicVolume(1);
        sound.setSoundVolume(1);
    }
    void TearDown() override
    {
        sound.stopMusic();
        sound.stopAllSounds();
    }

    QTemporaryDir dir;
    // Assets live as long as the manager's caches refer to them: keep them for the whole program.
    static inline Asset click, pop, title, level;
    std::shared_ptr<runtime::Stage> stage = std::make_shared<runtime::Stage>();
    SoundManager& sound = SoundManager::getInstance();
};
} // namespace

TEST_F(SoundManagerTest, RunsOnTheDummyDriverWhenNoDeviceIsThere)
{
    EXPECT_FALSE(sound.isSilent());
    EXPECT_EQ(sound.driverName(), QStringLiteral("dummy"));
    const auto before = sound.soundsStarted();
    sound.playSound(click);
    EXPECT_EQ(sound.soundsStarted(), before + 1);
    EXPECT_GE(sound.activeSoundCount(), 1);
}

TEST_F(SoundManagerTest, ANewTrackReplacesThePlayingOne)
{
    sound.playMusic(title);
    ASSERT_EQ(sound.currentMusic(), &title);
    ASSERT_TRUE(sound.isMusicPlaying());
    stage->advance(500);
    sound.playMusic(level); // no stop first, as the game does
    EXPECT_EQ(sound.currentMusic(), &level);
    EXPECT_TRUE(sound.isMusicPlaying());
    stage->advance(3000);
    EXPECT_TRUE(sound.isMusicPlaying()) << "tracks loop until stopped or replaced";

    sound.stopMusic();
    EXPECT_FALSE(sound.isMusicPlaying());
    EXPECT_EQ(sound.currentMusic(), nullptr);
}

TEST_F(SoundManagerTest, AFadeReachesSilenceAfterItsDurationOnTheClock)
{
    sound.setMusicVolume(0.8);
    sound.playMusic(title);
    sound.fadeOutMusic(2.4);
    stage->advance(1200);
    EXPECT_TRUE(sound.isMusicPlaying());
    EXPECT_NEAR(sound.musicLevel(), 0.4, 0.05);
    EXPECT_NEAR(sound.mixerMusicVolume(), 0.4, 0.05);
    stage->advance(1300);
    EXPECT_FALSE(sound.isMusicPlaying());
    EXPECT_EQ(sound.musicLevel(), 0.0);

    // The next track is not left faded out.
    sound.playMusic(level);
    EXPECT_NEAR(sound.mixerMusicVolume(), 0.8, 0.01);
}

TEST_F(SoundManagerTest, ATrackStartedDuringAFadeIsNotFadedOrStopped)
{
    sound.playMusic(title);
    sound.fadeOutMusic(2.0);
    stage->advance(1000);
    sound.playMusic(level);
    stage->advance(2000);
    EXPECT_EQ(sound.currentMusic(), &level);
    EXPECT_TRUE(sound.isMusicPlaying());
    EXPECT_NEAR(sound.musicLevel(), 1.0, 1e-9);
}

TEST_F(SoundManagerTest, AFadeInBringsTheTrackUpFromSilence)
{
    sound.playMusic(level, 1.0);
    EXPECT_NEAR(sound.mixerMusicVolume(), 0.0, 0.01);
    stage->advance(1100);
    EXPECT_NEAR(sound.mixerMusicVolume(), 1.0, 0.01);
}

TEST_F(SoundManagerTest, DelayedSoundsAndMusicStartAfterTheirDelay)
{
    const auto before = sound.soundsStarted();
    sound.playSoundDelayed(pop, 0.5);
    sound.playRandomSoundDelay({&click}, 1.0);
    sound.playMusicDelayed(title, 0.6);
    stage->advance(400);
    EXPECT_EQ(sound.soundsStarted(), before);
    EXPECT_FALSE(sound.isMusicPlaying());
    stage->advance(150);
    EXPECT_EQ(sound.soundsStarted(), before + 1);
    EXPECT_EQ(sound.lastSound(), &pop);
    stage->advance(100);
    EXPECT_EQ(sound.currentMusic(), &title);
    stage->advance(400);
    EXPECT_EQ(sound.soundsStarted(), before + 2);
    EXPECT_EQ(sound.lastSound(), &click);
}

TEST_F(SoundManagerTest, VolumesApplyAtOnceAndAMissingFileIsHarmless)
{
    sound.playMusic(title);
    sound.setMusicVolume(0);
    EXPECT_EQ(sound.mixerMusicVolume(), 0.0);
    sound.setMusicVolume(0.5);
    EXPECT_NEAR(sound.mixerMusicVolume(), 0.5, 0.01);
    sound.setSoundVolume(0.25);
    EXPECT_EQ(sound.getSoundVolume(), 0.25);

    static const Asset nothing{QStringLiteral("Nothing"), Asset::Kind::Sound, QStringLiteral("/no/such/file.wav"), {}, {}};
    const auto before = sound.soundsStarted();
    sound.playSound(nothing);
    sound.playMusic(nothing);
    EXPECT_EQ(sound.soundsStarted(), before);
    EXPECT_FALSE(sound.isMusicPlaying());
}

TEST_F(SoundManagerTest, TracksAreDecodedOnceAndTheLastOnesKept)
{
    sound.playMusic(title);
    const MusicTrackPtr decodedTitle = sound.currentMusicTrack();
    ASSERT_TRUE(decodedTitle);
    sound.playMusic(level);
    ASSERT_TRUE(sound.currentMusicTrack());
    EXPECT_NE(sound.currentMusicTrack(), decodedTitle);
    // Back to the title, as every return to the title does: the same samples play again.
    sound.playMusic(title);
    EXPECT_EQ(sound.currentMusicTrack(), decodedTitle);
    EXPECT_TRUE(sound.isMusicPlaying());
    EXPECT_LE(sound.keptMusicBytes(), std::size_t{24} << 20);
    sound.stopMusic();
    EXPECT_EQ(sound.currentMusicTrack(), nullptr);
}

// Music played from memory: a decoded track runs on into its start without a seam, a jingle
// stops at its end, and a muted track keeps its time.
namespace {

class MusicChannelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(SoundManager::getInstance().isSilent()); // the mixer is open, on the dummy driver
        Uint16 format = 0;
        Mix_QuerySpec(&output.rate, &format, &output.channels);
        output.sampleFormat = format;
        track = MusicTrack::decode(wav(3000), QStringLiteral("test"), output);
        ASSERT_TRUE(track);
        ASSERT_TRUE(track->isDecoded());
        frames = track->endFrame();
        frameBytes = static_cast<std::size_t>(track->frameBytes());
    }
    // What the channel adds to silence, `count` frames at a time for `total` frames.
    std::vector<std::uint8_t> pull(MusicChannel& channel, std::size_t total, std::size_t count)
    {
        const auto ch = static_cast<std::size_t>(output.channels);
        std::vector<std::int32_t> sum(total * ch, 0);
        for (std::size_t at = 0; at < total; at += count)
            channel.mix(sum.data() + at * ch, std::min(count, total - at));
        std::vector<std::uint8_t> out(total * frameBytes, 0);
        for (std::size_t i = 0; i < sum.size(); ++i) {
            const auto v = static_cast<std::int16_t>(std::clamp(sum[i], -32768, 32767));
            std::memcpy(out.data() + i * sizeof v, &v, sizeof v);
        }
        return out;
    }
    const std::uint8_t* source(std::size_t frame) const { return track->frameAt(frame); }

    MusicTrack::Format output;
    MusicTrackPtr track;
    std::size_t frames = 0, frameBytes = 4;
};

TEST_F(MusicChannelTest, ALoopRunsOnIntoItsStartSampleForSample)
{
    ASSERT_GT(frames, 5000u) << "resampled to the mixer's rate";
    MusicChannel channel(output);
    channel.play(track, true);
    // Odd pieces, so the seam falls inside one of them.
    const auto out = pull(channel, 2 * frames + 100, 777);
    for (std::size_t f = 0; f < 2 * frames + 100; ++f)
        ASSERT_EQ(std::memcmp(out.data() + f * frameBytes, source(f % frames), frameBytes), 0) << "frame " << f;
    EXPECT_TRUE(channel.isPlaying());
    EXPECT_EQ(channel.position(), 100u);
}

TEST_F(MusicChannelTest, AJingleStopsAtItsEndAndSilenceFollows)
{
    MusicChannel channel(output);
    channel.play(track, false);
    const auto out = pull(channel, frames + 500, 1024);
    EXPECT_EQ(std::memcmp(out.data(), source(0), frames * frameBytes), 0);
    for (std::size_t i = frames * frameBytes; i < out.size(); ++i)
        ASSERT_EQ(out[i], 0) << "byte " << i;
    EXPECT_FALSE(channel.isPlaying());
    // A new track starts from its beginning.
    channel.play(track, true);
    EXPECT_TRUE(channel.isPlaying());
    EXPECT_EQ(channel.position(), 0u);
}

TEST_F(MusicChannelTest, AMutedTrackKeepsItsTimeAndComesBackWhereItIs)
{
    MusicChannel channel(output);
    channel.play(track, true);
    channel.setVolume(0);
    const auto silent = pull(channel, 1000, 1000);
    EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(channel.position(), 1000u);
    channel.setVolume(MIX_MAX_VOLUME);
    const auto loud = pull(channel, 10, 10);
    EXPECT_EQ(std::memcmp(loud.data(), source(1000), 10 * frameBytes), 0);

    channel.stop();
    EXPECT_FALSE(channel.isPlaying());
    // It plays on for the few milliseconds of its ramp down, then adds nothing.
    const std::size_t ramp = Ramp::framesAt(output.rate);
    const auto after = pull(channel, ramp + 10, 64);
    EXPECT_TRUE(std::all_of(after.begin() + ramp * frameBytes, after.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST_F(MusicChannelTest, BytesThatAreNoMusicGiveNoTrack)
{
    EXPECT_FALSE(MusicTrack::decode(QByteArray("OggS but not really a stream"), QStringLiteral("broken"), output));
    EXPECT_FALSE(MusicTrack::decode(QByteArray(), QStringLiteral("empty"), output));
}

} // namespace
