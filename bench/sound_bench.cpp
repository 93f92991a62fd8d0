// The audio thread's work for one of the device's 1024-frame pieces (23 ms of sound): the
// level's music copied from memory into the mix, with effects over it or not, and the limiter
// the mix goes through. At rest (a still board, the pause menu) this is all the game's process
// does.
#include "vozevozeruvu/utils/SoundManager.h"
#include "vozevozeruvu/utils/SoundMixer.h"
#include <QFile>
#include <benchmark/benchmark.h>
#include <vector>

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_mixer.h>

using namespace vozevozeruvu;

namespace {

// Arg: how many effects play over the music: a turn's sound, over and over.
void BM_MixPiece(benchmark::State& state)
{
    if (SoundManager::getInstance().isSilent()) { // opens the mixer, on the dummy driver
        state.SkipWithError("no mixer");
        return;
    }
    MusicTrack::Format output;
    Uint16 format = 0;
    Mix_QuerySpec(&output.rate, &format, &output.channels);
    output.sampleFormat = format;
    QFile music(QStringLiteral(":/music/GlideMusic.ogg")), effect(QStringLiteral(":/sounds/TwistPieceSound.wav"));
    if (!music.open(QIODevice::ReadOnly) || !effect.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no assets");
        return;
    }
    const MusicTrackPtr track = MusicTrack::decode(music.readAll(), QStringLiteral("GlideMusic"), output);
    track->waitUntilDecoded();
    const QByteArray wav = effect.readAll();
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.constData(), static_cast<int>(wav.size())), 1);
    const auto* samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
    const std::size_t frames = chunk->alen / (2u * static_cast<unsigned>(output.channels));

    SoundMixer mixer(output, 32, 1);
    mixer.music().play(track, true);
    std::vector<std::uint8_t> piece(1024u * 2u * static_cast<unsigned>(output.channels));
    for (auto _ : state) {
        for (auto n = mixer.playingCount(); n < state.range(0); ++n)
            mixer.play(samples, frames, 128);
        mixer.mix(piece.data(), static_cast<int>(piece.size()));
        benchmark::DoNotOptimize(piece.data());
    }
    Mix_FreeChunk(chunk);
}
BENCHMARK(BM_MixPiece)->Arg(0)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
