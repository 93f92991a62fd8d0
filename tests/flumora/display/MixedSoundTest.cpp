// What the player hears where the shipped sounds meet, rendered through the mixer the game plays
// them on: effects that start together stay below full scale, a sound alone comes out exactly
// as it is, and music that changes or stops leaves no step in the waveform.
#include "vozevozeruvu/utils/Limiter.h"
#include "vozevozeruvu/utils/Ramp.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include "vozevozeruvu/utils/SoundMixer.h"
#include <QFile>
#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using namespace vozevozeruvu;

namespace {

QByteArray resource(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class MixedSound : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The game's sound manager opens the mixer (on the dummy driver) in the format it mixes.
        if (SoundManager::getInstance().isSilent())
            return;
        Uint16 format = 0;
        Mix_QuerySpec(&output.rate, &format, &output.channels);
        output.sampleFormat = format;
    }
    void SetUp() override
    {
        ASSERT_FALSE(SoundManager::getInstance().isSilent());
        ASSERT_EQ(output.sampleFormat, AUDIO_S16SYS);
    }

    // A shipped sound or track decoded whole, as the mixer decodes it.
    static const std::vector<std::int16_t>& samples(const std::string& name)
    {
        static std::map<std::string, std::vector<std::int16_t>> decoded;
        auto it = decoded.find(name);
        if (it != decoded.end())
            return it->second;
        const bool music = name.ends_with("Music") || name.ends_with("Success");
        const QByteArray bytes = resource(QStringLiteral(":/%1/%2.%3")
                                              .arg(music ? QLatin1String("music") : QLatin1String("sounds"), QString::fromStdString(name),
                                                   music ? QLatin1String("ogg") : QLatin1String("wav")));
        std::vector<std::int16_t> out;
        if (Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.constData(), int(bytes.size())), 1)) {
            const auto* s = reinterpret_cast<const std::int16_t*>(chunk->abuf);
            out.assign(s, s + chunk->alen / sizeof(std::int16_t));
            Mix_FreeChunk(chunk);
        }
        return decoded.emplace(name, std::move(out)).first->second;
    }
    static std::size_t frames(const std::vector<std::int16_t>& s) { return s.size() / std::size_t(output.channels); }

    static MusicTrackPtr track(const std::string& name)
    {
        const QByteArray bytes = resource(QStringLiteral(":/music/%1.ogg").arg(QString::fromStdString(name)));
        MusicTrackPtr t = MusicTrack::decode(bytes, QString::fromStdString(name), output);
        if (t)
            t->waitUntilDecoded();
        return t;
    }

    // The mixer's output for `count` frames, taken in the audio device's 1024-frame pieces.
    static std::vector<std::int16_t> render(SoundMixer& mixer, std::size_t count)
    {
        std::vector<std::int16_t> out(count * std::size_t(output.channels));
        for (std::size_t at = 0; at < count; at += 1024) {
            const std::size_t n = std::min<std::size_t>(1024, count - at);
            mixer.mix(reinterpret_cast<std::uint8_t*>(out.data() + at * std::size_t(output.channels)),
                      int(n * std::size_t(output.channels) * sizeof(std::int16_t)));
        }
        return out;
    }

    static int peak(const std::vector<std::int16_t>& s)
    {
        int most = 0;
        for (std::int16_t v : s)
            most = std::max(most, std::abs(int(v)));
        return most;
    }
    // The largest one-sample step in frames [from, to) of any channel.
    static int largestStep(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to)
    {
        const std::size_t ch = std::size_t(output.channels);
        int most = 0;
        to = std::min(to, frames(s));
        for (std::size_t f = from; f + 1 < to; ++f)
            for (std::size_t c = 0; c < ch; ++c)
                most = std::max(most, std::abs(int(s[(f + 1) * ch + c]) - int(s[f * ch + c])));
        return most;
    }

    static inline MusicTrack::Format output;
};

TEST_F(MixedSound, SoundsThatMeetInTheGameStayBelowFullScale)
{
    // GlideMusic plays under the first level; 16.05 s into it is where a turn's two sounds
    // and the music meet loudest.
    const struct {
        const char* where;
        std::vector<std::string> sounds;
        const char* music;
        std::size_t musicFrom;
    } cases[] = {
        {"a text button's tap: its press and release in one frame", {"PopTwoSound", "ClickOneSound"}, nullptr, 0},
        {"a tile's turn in the first level", {"TwistPieceSound", "SwishSound"}, "GlideMusic", 707805},
        {"two taps on top of each other", {"ClickOneSound", "ClickOneSound", "PopTwoSound", "PopTwoSound"}, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        SoundMixer mixer(output, 8, 0);
        std::size_t longest = 0;
        std::vector<std::int32_t> sum; // what adding them up plainly gives
        for (const std::string& name : c.sounds) {
            const auto& s = samples(name);
            ASSERT_FALSE(s.empty()) << name;
            ASSERT_GE(mixer.play(s.data(), frames(s), 128), 0);
            longest = std::max(longest, frames(s));
            sum.resize(std::max(sum.size(), s.size()), 0);
            for (std::size_t i = 0; i < s.size(); ++i)
                sum[i] += s[i];
        }
        MusicTrackPtr music;
        if (c.music) {
            music = track(c.music);
            ASSERT_TRUE(music);
            mixer.music().play(music, true);
            std::vector<std::int32_t> skip(c.musicFrom * std::size_t(output.channels));
            mixer.music().mix(skip.data(), c.musicFrom); // the music only, up to where they meet
            const auto* m = reinterpret_cast<const std::int16_t*>(music->frameAt(c.musicFrom));
            for (std::size_t i = 0; i < sum.size(); ++i)
                sum[i] += m[i];
        }
        const auto plainPeak = *std::max_element(sum.begin(), sum.end(), [](int a, int b) { return std::abs(a) < std::abs(b); });
        ASSERT_GT(std::abs(plainPeak), 32767) << "added up plainly they would clip";

        const auto out = render(mixer, longest + mixer.limiter().latency() + 100);
        const int loudest = peak(out);
        EXPECT_LT(loudest, 32767);
        EXPECT_LE(loudest, Limiter::kCeiling);
        EXPECT_GT(loudest, Limiter::kCeiling * 95 / 100) << "brought down no further than it must";
    }
}

TEST_F(MixedSound, ASoundAloneComesOutSampleForSample)
{
    for (const char* name : {"ClickOneSound", "ClickTwoSound", "TwistPieceSound", "TwistSound", "SwapOneSound", "SwapTwoSound",
                             "SwishSound", "BigWhooshSound", "PopTwoSound", "BlubThreeSound", "PourSound", "AlarmBeepSound",
                             "BonusOneSound", "BonusTwoSound", "CheeringSound", "FireworkOneSound", "FireworkTwoSound"}) {
        SCOPED_TRACE(name);
        const auto& s = samples(name);
        ASSERT_FALSE(s.empty());
        SoundMixer mixer(output, 8, 0);
        mixer.play(s.data(), frames(s), 128);
        const std::size_t late = mixer.limiter().latency() * std::size_t(output.channels);
        const auto out = render(mixer, frames(s) + mixer.limiter().latency() + 100);
        EXPECT_TRUE(std::all_of(out.begin(), out.begin() + late, [](std::int16_t v) { return v == 0; }));
        EXPECT_TRUE(std::equal(s.begin(), s.end(), out.begin() + late)) << "the very samples of the file";
        EXPECT_EQ(peak(out), peak(s));
        EXPECT_EQ(mixer.limiter().gain(), 1.0);
    }
    // And a track: the loudest loop, and the win jingle from its first sample on (it begins in
    // silence, so no ramp touches its attack).
    for (const char* name : {"InGameDuzevaVazMusic", "GlideSuccess"}) {
        SCOPED_TRACE(name);
        const MusicTrackPtr t = track(name);
        ASSERT_TRUE(t);
        SoundMixer mixer(output, 8, 0);
        mixer.music().play(t, false);
        const std::size_t late = mixer.limiter().latency() * std::size_t(output.channels);
        const auto out = render(mixer, t->endFrame() + mixer.limiter().latency());
        const std::size_t from = std::string(name) == "GlideSuccess" ? 0 : Ramp::framesAt(output.rate) * std::size_t(output.channels);
        const auto* s = reinterpret_cast<const std::int16_t*>(t->frameAt(0));
        EXPECT_TRUE(std::equal(s + from, s + t->endFrame() * std::size_t(output.channels), out.begin() + late + from));
    }
}

TEST_F(MixedSound, MusicThatChangesOrStopsEndsOnAShortRampWithoutAStep)
{
    const MusicTrackPtr level = track("GlideMusic"), jingle = track("GlideSuccess");
    ASSERT_TRUE(level && jingle);
    const std::size_t ch = std::size_t(output.channels), ramp = Ramp::framesAt(output.rate);
    const auto& glide = samples("GlideMusic");
    // Where the track stands furthest from silence: a cut there is the loudest click it can give.
    std::size_t at = 0;
    for (std::size_t i = 0; i < glide.size(); ++i)
        if (std::abs(glide[i]) > std::abs(glide[at]))
            at = i;
    at /= ch;
    ASSERT_GT(at, 2 * ramp);
    const int ownSlope = largestStep(glide, at - ramp, at + ramp);

    for (const bool change : {true, false}) {
        SCOPED_TRACE(change ? "replaced by the win jingle" : "stopped");
        SoundMixer mixer(output, 8, 0);
        mixer.music().play(level, true);
        std::vector<std::int32_t> skip(at * ch);
        mixer.music().mix(skip.data(), at);
        if (change)
            mixer.music().play(jingle, false);
        else
            mixer.music().stop();
        const std::size_t late = mixer.limiter().latency();
        const auto out = render(mixer, late + 3 * ramp);
        const auto& next = samples("GlideSuccess");
        const int nextSlope = change ? largestStep(next, 0, 2 * ramp) : 0;
        // The old track leaves over the ramp, with no step larger than its own from one sample
        // to the next (and the new one's, which starts under it).
        EXPECT_GT(std::abs(out[late * ch]), std::abs(glide[at * ch]) * 9 / 10) << "it does not drop at once";
        EXPECT_LE(largestStep(out, late, late + 3 * ramp), ownSlope + nextSlope);
        // After the ramp only the new track is left, sample for sample.
        for (std::size_t f = late + ramp; f < late + 3 * ramp; ++f)
            for (std::size_t c = 0; c < ch; ++c)
                ASSERT_EQ(out[f * ch + c], change ? next[(f - late) * ch + c] : 0) << "frame " << f - late << " after the change";
    }
}

} // namespace
