// The embedded sound effects and music decode with the mixer the game plays them on, and keep
// the qualities the game relies on: effects start and end in silence at matched levels, tracks
// last as long as a loop or a jingle should, and loops join their end to their start smoothly.
#include "vozevozeruvu/utils/MusicChannel.h"
#include <QByteArray>
#include <QFile>
#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

QByteArray resource(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Mixer {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
};

// Interleaved samples of a decoded chunk, scaled to -1..1 whatever the mixer's format.
std::vector<float> samplesOf(const Mix_Chunk& chunk, const Mixer& mixer)
{
    std::vector<float> out;
    const int bytes = SDL_AUDIO_BITSIZE(mixer.format) / 8;
    const Uint32 count = chunk.alen / bytes;
    out.reserve(count);
    for (Uint32 i = 0; i < count; ++i) {
        const Uint8* p = chunk.abuf + i * bytes;
        if (SDL_AUDIO_ISFLOAT(mixer.format)) {
            float v;
            std::memcpy(&v, p, sizeof v);
            out.push_back(v);
        } else if (bytes == 2) {
            Sint16 v;
            std::memcpy(&v, p, sizeof v);
            out.push_back(v / 32768.0f);
        } else {
            Sint32 v;
            std::memcpy(&v, p, sizeof v);
            out.push_back(static_cast<float>(v / 2147483648.0));
        }
    }
    return out;
}

double toDb(double v)
{
    return 20.0 * std::log10(std::max(v, 1e-9));
}

class AudioAssets : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            setupError = SDL_GetError();
            return;
        }
        Mix_Init(MIX_INIT_OGG);
        // The game's sound manager may have opened the mixer already; share it then.
        if (!Mix_QuerySpec(&mixer.frequency, &mixer.format, &mixer.channels)) {
            if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
                setupError = Mix_GetError();
                return;
            }
            openedHere = true;
            Mix_QuerySpec(&mixer.frequency, &mixer.format, &mixer.channels);
        }
    }

    static void TearDownTestSuite()
    {
        if (openedHere)
            Mix_CloseAudio();
        openedHere = false;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void SetUp() override { ASSERT_TRUE(setupError.empty()) << setupError; }

    // Decodes a whole file to samples in the mixer's format (empty when it does not decode).
    static std::vector<float> decode(const QByteArray& bytes)
    {
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.constData(), int(bytes.size())), 1);
        if (!chunk)
            return {};
        std::vector<float> samples = samplesOf(*chunk, mixer);
        Mix_FreeChunk(chunk);
        return samples;
    }

    static double seconds(const std::vector<float>& samples)
    {
        return double(samples.size()) / mixer.channels / mixer.frequency;
    }

    // Largest frame-to-frame step in frames [from, to).
    static float largestStep(const std::vector<float>& s, std::size_t from, std::size_t to)
    {
        const std::size_t ch = std::size_t(mixer.channels);
        float most = 0;
        for (std::size_t f = from; f + 1 < to; ++f)
            for (std::size_t c = 0; c < ch; ++c)
                most = std::max(most, std::abs(s[(f + 1) * ch + c] - s[f * ch + c]));
        return most;
    }

    // RMS of the loudest 100 ms of the first channel, high-passed at 150 Hz the way the effects
    // were levelled (the ear makes little of the deepest bass, so a boom is not counted as loud).
    static double loudness(const std::vector<float>& s)
    {
        const double w0 = 2 * std::numbers::pi * 150.0 / mixer.frequency, alpha = std::sin(w0) / (2 * 0.6);
        const double a0 = 1 + alpha, cw = std::cos(w0);
        const double b0 = (1 + cw) / 2 / a0, b1 = -(1 + cw) / a0, b2 = b0, a1 = -2 * cw / a0, a2 = (1 - alpha) / a0;
        const std::size_t ch = std::size_t(mixer.channels), window = std::size_t(mixer.frequency / 10);
        std::vector<double> y(s.size() / ch);
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (std::size_t f = 0; f < y.size(); ++f) {
            const double x = s[f * ch];
            y[f] = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1, x1 = x, y2 = y1, y1 = y[f];
        }
        double sum = 0, best = 0;
        for (std::size_t f = 0; f < y.size(); ++f) {
            sum += y[f] * y[f];
            if (f >= window)
                sum -= y[f - window] * y[f - window];
            best = std::max(best, sum);
        }
        return std::sqrt(best / double(window));
    }

    static inline Mixer mixer;
    static inline bool openedHere = false;
    static inline std::string setupError;
};

const char* const soundNames[] = {
    "ClickOneSound", "ClickTwoSound",  "TwistPieceSound", "TwistSound",     "SwapOneSound",  "SwapTwoSound",
    "SwishSound",    "BigWhooshSound", "PopTwoSound",     "BlubThreeSound", "PourSound",     "AlarmBeepSound",
    "BonusOneSound", "BonusTwoSound",  "CheeringSound",   "FireworkOneSound", "FireworkTwoSound",
};

TEST_F(AudioAssets, EverySoundIsAShortCleanEffectAtTheCommonLevel)
{
    for (const char* name : soundNames) {
        SCOPED_TRACE(name);
        const QByteArray bytes = resource(QStringLiteral(":/sounds/%1.wav").arg(QLatin1String(name)));
        ASSERT_FALSE(bytes.isEmpty()) << "missing from the resources";
        const std::vector<float> s = decode(bytes);
        ASSERT_FALSE(s.empty()) << Mix_GetError();
        EXPECT_GT(seconds(s), 0.03);
        EXPECT_LT(seconds(s), 3.0);
        // Silence at both ends, or the effect clicks as it starts and stops.
        const std::size_t ch = std::size_t(mixer.channels);
        for (std::size_t c = 0; c < ch; ++c) {
            EXPECT_LT(std::abs(s[c]), 0.002f);
            EXPECT_LT(std::abs(s[s.size() - ch + c]), 0.002f);
        }
        float peak = 0;
        for (float v : s)
            peak = std::max(peak, std::abs(v));
        EXPECT_LT(toDb(peak), -1.0) << "no headroom";
        // Matched levels: every effect's loudest moment sits in one narrow band.
        const double loud = toDb(loudness(s));
        EXPECT_GT(loud, -23.0);
        EXPECT_LT(loud, -13.0);
    }
}

TEST_F(AudioAssets, EveryTrackStreamsAsOggOfTheRightLength)
{
    const struct {
        const char* name;
        double minSeconds, maxSeconds;
    } tracks[] = {
        {"DuzevaVazMusic", 40, 90}, {"InGameDuzevaVazMusic", 40, 90}, {"GlideMusic", 40, 90},
        {"IstanbulMusic", 40, 90},  {"DriftingMusic", 40, 90},        {"GlideSuccess", 2, 4},
    };
    for (const auto& t : tracks) {
        SCOPED_TRACE(t.name);
        // The stream reads from the bytes while it plays, so they outlive it.
        const QByteArray bytes = resource(QStringLiteral(":/music/%1.ogg").arg(QLatin1String(t.name)));
        ASSERT_FALSE(bytes.isEmpty()) << "missing from the resources";
        Mix_Music* music = Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes.constData(), int(bytes.size())), 1);
        ASSERT_NE(music, nullptr) << Mix_GetError();
        EXPECT_EQ(Mix_GetMusicType(music), MUS_OGG);
        const double duration = Mix_MusicDuration(music);
        EXPECT_GE(duration, t.minSeconds);
        EXPECT_LE(duration, t.maxSeconds);
        Mix_FreeMusic(music);
    }
}

TEST_F(AudioAssets, LoopsJoinTheirEndToTheirStartWithoutAJump)
{
    for (const char* name : {"DuzevaVazMusic", "InGameDuzevaVazMusic", "GlideMusic", "IstanbulMusic", "DriftingMusic"}) {
        SCOPED_TRACE(name);
        const std::vector<float> s = decode(resource(QStringLiteral(":/music/%1.ogg").arg(QLatin1String(name))));
        ASSERT_FALSE(s.empty()) << Mix_GetError();
        const std::size_t ch = std::size_t(mixer.channels);
        const std::size_t frames = s.size() / ch;
        const std::size_t edge = std::size_t(mixer.frequency / 20);  // 50 ms
        ASSERT_GT(frames, 2 * edge);
        float seam = 0;
        for (std::size_t c = 0; c < ch; ++c)
            seam = std::max(seam, std::abs(s[c] - s[(frames - 1) * ch + c]));
        // Playing on from the last sample to the first must move no more than the music itself
        // moves from one sample to the next around the join; a cut in the wrong place jumps.
        const float atStart = largestStep(s, 0, edge);
        const float atEnd = largestStep(s, frames - edge, frames);
        EXPECT_LE(seam, std::max(atStart, atEnd)) << "seam step " << seam;
        // And the loop neither fades out nor falls silent at either end.
        EXPECT_GT(atStart, 0.005f);
        EXPECT_GT(atEnd, 0.005f);
    }
}

TEST_F(AudioAssets, TracksPlayFromMemoryAsTheMixerDecodesThemAndLoopWithoutASeam)
{
    const vozevozeruvu::MusicTrack::Format output{mixer.frequency, mixer.channels, mixer.format};
    for (const char* name : {"DuzevaVazMusic", "InGameDuzevaVazMusic", "GlideMusic", "IstanbulMusic", "DriftingMusic", "GlideSuccess"}) {
        SCOPED_TRACE(name);
        const QByteArray bytes = resource(QStringLiteral(":/music/%1.ogg").arg(QLatin1String(name)));
        const auto track = vozevozeruvu::MusicTrack::decode(bytes, QLatin1String(name), output);
        ASSERT_TRUE(track);
        // The start is there at once, before the decoder's thread has done anything.
        EXPECT_GE(track->readyFrames(), std::size_t(mixer.frequency / 20));
        track->waitUntilDecoded();
        ASSERT_TRUE(track->isDecoded());

        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.constData(), int(bytes.size())), 1);
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        const std::size_t frameBytes = std::size_t(track->frameBytes());
        ASSERT_EQ(track->endFrame() * frameBytes, chunk->alen);
        EXPECT_EQ(std::memcmp(track->frameAt(0), chunk->abuf, chunk->alen), 0) << "the very samples the mixer decodes";
        Mix_FreeChunk(chunk);

        // Played on a looping channel, the last samples run straight into the first.
        vozevozeruvu::MusicChannel channel(output);
        channel.play(track, true);
        const std::size_t ch = std::size_t(mixer.channels);
        std::vector<std::int32_t> skip(ch * 4096);
        for (std::size_t left = track->endFrame() - 1000; left > 0;) {
            const std::size_t n = std::min<std::size_t>(left, 4096);
            std::fill(skip.begin(), skip.end(), 0);
            channel.mix(skip.data(), n);
            left -= n;
        }
        std::vector<std::int32_t> sum(2000 * ch, 0);
        channel.mix(sum.data(), 2000);
        std::vector<std::int16_t> seam(sum.begin(), sum.end());
        EXPECT_EQ(std::memcmp(seam.data(), track->frameAt(track->endFrame() - 1000), 1000 * frameBytes), 0);
        EXPECT_EQ(std::memcmp(seam.data() + 1000 * ch, track->frameAt(0), 1000 * frameBytes), 0);
    }
}

} // namespace
