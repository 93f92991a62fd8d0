#include "runtime/Stage.h"
#include "vozevozeruvu/utils/Limiter.h"
#include "vozevozeruvu/utils/MusicChannel.h"
#include "vozevozeruvu/utils/Ramp.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include "vozevozeruvu/utils/SoundMixer.h"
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
// A 16-bit PCM WAV of the samples (interleaved, little-endian).
QByteArray wavOf(const QByteArray& pcm, int channels, int rate)
{
    QByteArray out;
    auto u32 = [&](quint32 v) { char b[4]; qToLittleEndian(v, b); out.append(b, 4); };
    auto u16 = [&](quint16 v) { char b[2]; qToLittleEndian(v, b); out.append(b, 2); };
    const auto ch = static_cast<quint16>(channels);
    out.append("RIFF");
    u32(36 + pcm.size());
    out.append("WAVEfmt ");
    u32(16); u16(1); u16(ch); u32(rate); u32(rate * ch * 2); u16(ch * 2); u16(16);
    out.append("data");
    u32(pcm.size());
    out.append(pcm);
    return out;
}

// A mono WAV of `frames` samples at 22050 Hz: a quiet tone, each sample unlike its neighbours.
QByteArray wav(int frames)
{
    QByteArray pcm(frames * 2, Qt::Uninitialized);
    for (int i = 0; i < frames; ++i)
        qToLittleEndian<qint16>(static_cast<qint16>(2000 * std::sin(i * 0.05) + (i % 7) * 50), pcm.data() + 2 * i);
    return wavOf(pcm, 1, 22050);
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

// The short ramps that end and start music mid-waveform: a loud low tone that begins at its
// crest, the worst case for a cut.
namespace {

class MusicRampTest : public MusicChannelTest {
protected:
    void SetUp() override
    {
        MusicChannelTest::SetUp();
        const std::size_t ch = static_cast<std::size_t>(output.channels);
        QByteArray pcm(static_cast<int>(output.rate * ch * 2), Qt::Uninitialized);
        auto* s = reinterpret_cast<std::int16_t*>(pcm.data());
        for (int f = 0; f < output.rate; ++f)
            for (std::size_t c = 0; c < ch; ++c)
                s[f * ch + c] = static_cast<std::int16_t>(20000 * std::cos(2 * 3.14159265358979 * 100 * f / output.rate));
        tone = rawTrack(pcm);
        ASSERT_TRUE(tone);
        for (int f = 0; f + 1 < output.rate; ++f)
            toneSlope = std::max(toneSlope, std::abs(s[(f + 1) * ch] - s[f * ch]));
        ramp = Ramp::framesAt(output.rate);
    }
    // A track of 16-bit samples in the output's format.
    MusicTrackPtr rawTrack(const QByteArray& pcm) const
    {
        return MusicTrack::decode(wavOf(pcm, output.channels, output.rate), QStringLiteral("tone"), output);
    }
    std::vector<std::int16_t> samplesOf(const std::vector<std::uint8_t>& bytes) const
    {
        std::vector<std::int16_t> s(bytes.size() / 2);
        std::memcpy(s.data(), bytes.data(), s.size() * 2);
        return s;
    }
    int largestStep(const std::vector<std::int16_t>& s) const
    {
        const std::size_t ch = static_cast<std::size_t>(output.channels);
        int most = std::abs(s[0]); // from the silence before
        for (std::size_t i = ch; i < s.size(); ++i)
            most = std::max(most, std::abs(s[i] - s[i - ch]));
        return most;
    }

    MusicTrackPtr tone;
    int toneSlope = 0;
    std::size_t ramp = 0;
};

TEST_F(MusicRampTest, ATrackThatBeginsMidWaveformComesUpOverTheRamp)
{
    MusicChannel channel(output);
    channel.play(tone, true);
    const auto out = samplesOf(pull(channel, 2 * ramp, 100));
    EXPECT_LE(largestStep(out), toneSlope);
    const std::size_t ch = static_cast<std::size_t>(output.channels);
    // Past the ramp the track plays as it is.
    EXPECT_EQ(std::memcmp(out.data() + ramp * ch, tone->frameAt(ramp), ramp * frameBytes), 0);
}

TEST_F(MusicRampTest, StoppedOrReplacedTheTrackLeavesOverTheRampAtTheVolumeItHad)
{
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replaced" : "stopped");
        MusicChannel channel(output);
        channel.play(tone, true);
        pull(channel, output.rate / 2, 1024); // to the crest half a second in
        if (replace)
            channel.play(track, false); // the test track: it begins in silence
        else
            channel.stop();
        EXPECT_EQ(channel.isPlaying(), replace);
        // A track faded in starts at volume 0: that must not silence the one on its way out.
        channel.setVolume(0);
        const auto out = samplesOf(pull(channel, 2 * ramp, 64));
        const std::size_t ch = static_cast<std::size_t>(output.channels);
        // From the crest, where the tone stood, down to silence in steps no larger than the
        // tone's own.
        EXPECT_LE(std::abs(out[0] - 20000), toneSlope) << "it does not drop at once";
        for (std::size_t f = 1; f < out.size() / ch; ++f)
            EXPECT_LE(std::abs(out[f * ch] - out[(f - 1) * ch]), toneSlope) << "frame " << f;
        EXPECT_TRUE(std::all_of(out.begin() + static_cast<long>(ramp * ch), out.end(), [](std::int16_t v) { return v == 0; }))
            << "gone after the ramp";
    }
}

// The limiter on the mix: a tone alone passes untouched, two that meet past full scale are
// brought under the ceiling, with a gain that moves in small steps and comes back to 1.
TEST(LimiterTest, BringsWhatMeetsPastFullScaleUnderTheCeilingSmoothlyAndLetsItGo)
{
    const int rate = 44100;
    Limiter limiter(rate, 1);
    const std::size_t late = limiter.latency();
    ASSERT_GT(late, 100u);
    // One tone for 0.5 s, a second one in phase on top of it for 0.3 s (1.3 times full scale),
    // then the first alone again for 1.7 s.
    const std::size_t total = static_cast<std::size_t>(rate) * 5 / 2, from = rate / 2, to = rate * 8 / 10;
    std::vector<std::int32_t> in(total);
    for (std::size_t f = 0; f < total; ++f) {
        const double tone = 21000 * std::sin(2 * 3.14159265358979 * 440 * static_cast<double>(f) / rate);
        in[f] = static_cast<std::int32_t>(std::lround(f >= from && f < to ? 2 * tone : tone));
    }
    std::vector<std::int16_t> out(total);
    std::vector<double> gain(total);
    for (std::size_t f = 0; f < total; ++f) {
        limiter.process(&in[f], &out[f], 1);
        gain[f] = limiter.gain();
    }
    int loudest = 0;
    for (std::int16_t v : out)
        loudest = std::max(loudest, std::abs(static_cast<int>(v)));
    EXPECT_LE(loudest, Limiter::kCeiling);
    EXPECT_GT(loudest, Limiter::kCeiling * 97 / 100);

    // Alone before the second tone comes (less the look-ahead), sample for sample.
    for (std::size_t f = late; f + late < from; ++f)
        ASSERT_EQ(out[f], in[f - late]) << "frame " << f;
    // The gain falls along a line over the look-ahead, never by more than the whole fall
    // spread over it in one frame; it holds still while the two play; it rises slowly after.
    const double least = *std::min_element(gain.begin(), gain.end());
    EXPECT_NEAR(least, Limiter::kCeiling / 42000.0, 0.01);
    for (std::size_t f = 1; f < total; ++f)
        ASSERT_LE(std::abs(gain[f] - gain[f - 1]), (1 - least) / static_cast<double>(late) + 1e-9) << "frame " << f;
    const auto [low, high] = std::minmax_element(gain.begin() + static_cast<long>(from + 2 * late), gain.begin() + static_cast<long>(to));
    EXPECT_LT(*high - *low, 0.01) << "no pumping between the crests";
    EXPECT_LT(gain[to + late + rate / 20], 0.9) << "a release, not a jump back";
    // Back to full gain, and sample for sample again, within a second and a half.
    const std::size_t back = to + late + rate * 3 / 2;
    EXPECT_EQ(gain[back], 1.0);
    for (std::size_t f = back; f < total; ++f)
        ASSERT_EQ(out[f], in[f - late]) << "frame " << f;
}

// A voice that is stopped (the narration, when a story page is skipped) ramps out as music does.
TEST_F(MusicRampTest, AStoppedVoiceRampsOutToo)
{
    SoundMixer mixer(output, 4, 1);
    const auto* s = reinterpret_cast<const std::int16_t*>(tone->frameAt(0));
    ASSERT_EQ(mixer.play(s, tone->endFrame(), 128, 0), 0);
    EXPECT_EQ(mixer.play(s, tone->endFrame(), 128), 1) << "past the reserved voice";
    mixer.stop(1);
    const std::size_t ch = static_cast<std::size_t>(output.channels);
    std::vector<std::int16_t> out(2 * ramp * ch);
    mixer.mix(reinterpret_cast<std::uint8_t*>(out.data()), static_cast<int>(out.size() * 2)); // past the look-ahead
    EXPECT_TRUE(mixer.isPlaying(0));
    EXPECT_FALSE(mixer.isPlaying(1));
    mixer.stop(0);
    std::vector<std::int16_t> tail(2 * ramp * ch);
    mixer.mix(reinterpret_cast<std::uint8_t*>(tail.data()), static_cast<int>(tail.size() * 2));
    std::vector<std::int16_t> rest(4 * ramp * ch);
    mixer.mix(reinterpret_cast<std::uint8_t*>(rest.data()), static_cast<int>(rest.size() * 2));
    tail.insert(tail.end(), rest.begin(), rest.end());
    for (std::size_t f = 1; f < tail.size() / ch; ++f)
        ASSERT_LE(std::abs(tail[f * ch] - tail[(f - 1) * ch]), toneSlope) << "frame " << f;
    EXPECT_TRUE(std::all_of(tail.end() - static_cast<long>(ramp * ch), tail.end(), [](std::int16_t v) { return v == 0; }));
    EXPECT_EQ(mixer.playingCount(), 0);
}

} // namespace
