#include "runtime/Stage.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>

using namespace vozevozeruvu;

namespace {
// A mono 16-bit PCM WAV file with a quiet tone.
QString writeWav(const QTemporaryDir& dir, const QString& name, double seconds)
{
    const int rate = 22050;
    const int samples = static_cast<int>(rate * seconds);
    QByteArray pcm(samples * 2, Qt::Uninitialized);
    for (int i = 0; i < samples; ++i)
        qToLittleEndian<qint16>(static_cast<qint16>(2000 * std::sin(i * 0.05)), pcm.data() + 2 * i);
    QByteArray wav;
    auto u32 = [&](quint32 v) { char b[4]; qToLittleEndian(v, b); wav.append(b, 4); };
    auto u16 = [&](quint16 v) { char b[2]; qToLittleEndian(v, b); wav.append(b, 2); };
    wav.append("RIFF");
    u32(36 + pcm.size());
    wav.append("WAVEfmt ");
    u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    wav.append("data");
    u32(pcm.size());
    wav.append(pcm);
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(wav);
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
