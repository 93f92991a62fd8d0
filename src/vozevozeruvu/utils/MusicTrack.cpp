#include "vozevozeruvu/utils/MusicTrack.h"
#include <QLoggingCategory>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_mixer.h>
#include <vorbis/vorbisfile.h>

Q_DECLARE_LOGGING_CATEGORY(lcSound) // the sound manager's

namespace vozevozeruvu {

namespace {

// How much the worker decodes between looks at whether it should stop.
constexpr std::size_t kSliceFrames = 16384;

// The file's bytes, read by the Vorbis decoder as a file.
struct MemoryFile {
    QByteArray bytes;
    qint64 at = 0;
};

size_t readBytes(void* into, size_t size, size_t count, void* source)
{
    auto* file = static_cast<MemoryFile*>(source);
    if (size == 0)
        return 0;
    const qint64 wanted = static_cast<qint64>(size * count);
    const qint64 n = std::clamp<qint64>(file->bytes.size() - file->at, 0, wanted) / static_cast<qint64>(size);
    std::memcpy(into, file->bytes.constData() + file->at, static_cast<size_t>(n) * size);
    file->at += n * static_cast<qint64>(size);
    return static_cast<size_t>(n);
}

int seekBytes(void* source, ogg_int64_t offset, int whence)
{
    auto* file = static_cast<MemoryFile*>(source);
    const qint64 base = whence == SEEK_CUR ? file->at : whence == SEEK_END ? file->bytes.size() : 0;
    const qint64 to = base + offset;
    if (to < 0 || to > file->bytes.size())
        return -1;
    file->at = to;
    return 0;
}

long tellBytes(void* source)
{
    return static_cast<long>(static_cast<MemoryFile*>(source)->at);
}

} // namespace

struct MusicTrack::Decoder {
    MemoryFile file;
    OggVorbis_File vorbis{};
    bool open = false;
    int channels = 0;
    long rate = 0;
    SDL_AudioStream* convert = nullptr; // when the file's format is not the mixer's

    ~Decoder()
    {
        if (convert)
            SDL_FreeAudioStream(convert);
        if (open)
            ov_clear(&vorbis);
    }
    // What the converter has ready goes on into the track.
    void drain(MusicTrack& track)
    {
        std::uint8_t out[16384];
        for (int n; (n = SDL_AudioStreamGet(convert, out, sizeof out)) > 0;)
            track.append(out, static_cast<std::size_t>(n) / static_cast<std::size_t>(track.m_frameBytes));
    }
};

MusicTrack::MusicTrack() = default;

MusicTrack::~MusicTrack()
{
    m_cancel.store(true, std::memory_order_relaxed);
    if (m_worker.joinable())
        m_worker.join();
}

void MusicTrack::waitUntilDecoded()
{
    if (m_worker.joinable())
        m_worker.join();
}

std::shared_ptr<MusicTrack> MusicTrack::decode(const QByteArray& bytes, const QString& name, const Format& out)
{
    std::shared_ptr<MusicTrack> track(new MusicTrack());
    track->m_name = name;
    track->m_frameBytes = std::max(1, static_cast<int>(SDL_AUDIO_BITSIZE(out.sampleFormat)) / 8 * out.channels);
    auto decoder = std::make_unique<Decoder>();
    decoder->file.bytes = bytes;
    const ov_callbacks io{readBytes, seekBytes, nullptr, tellBytes};
    if (ov_open_callbacks(&decoder->file, &decoder->vorbis, nullptr, 0, io) == 0) {
        decoder->open = true;
        const vorbis_info* info = ov_info(&decoder->vorbis, -1);
        const ogg_int64_t total = ov_pcm_total(&decoder->vorbis, -1);
        if (!info || info->channels <= 0 || info->rate <= 0 || total < 0) {
            qCWarning(lcSound).noquote() << "music" << name << "could not be decoded: no length or format in its stream";
            return nullptr;
        }
        decoder->channels = info->channels;
        decoder->rate = info->rate;
        auto capacity = static_cast<std::size_t>(total);
        if (info->rate != out.rate || info->channels != out.channels || out.sampleFormat != AUDIO_S16SYS) {
            decoder->convert = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(info->channels), static_cast<int>(info->rate),
                                                  out.sampleFormat, static_cast<Uint8>(out.channels), out.rate);
            if (!decoder->convert) {
                qCWarning(lcSound).noquote() << "music" << name << "could not be converted:" << SDL_GetError();
                return nullptr;
            }
            // The converter's output is not known to the frame: room for a second more.
            capacity = static_cast<std::size_t>(std::ceil(static_cast<double>(total) * out.rate / static_cast<double>(info->rate))) +
                       static_cast<std::size_t>(out.rate);
        }
        track->m_capacity = capacity;
        // Left unfilled: the worker writes every sample before it counts as ready, and filling
        // a whole track (tens of megabytes) first would hold up the frame that starts it.
        track->m_samples = std::make_unique_for_overwrite<std::uint8_t[]>(track->byteSize());
        track->m_decoder = std::move(decoder);
        // The first twentieth of a second at once (two of the mixer's buffers), so the track
        // plays from the moment it is asked for; the worker has more long before it is due.
        if (track->decodeSome(static_cast<std::size_t>(out.rate) / 20)) {
            MusicTrack* raw = track.get();
            track->m_worker = std::thread([raw] {
                while (!raw->m_cancel.load(std::memory_order_relaxed) && raw->decodeSome(kSliceFrames)) {
                }
            });
        }
        return track;
    }
    // Not Vorbis: the mixer's own loader reads it (WAV and the rest), whole, in the mixer's format.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.constData(), static_cast<int>(bytes.size())), 1);
    if (!chunk) {
        qCWarning(lcSound).noquote() << "music" << name << "could not be decoded:" << SDL_GetError();
        return nullptr;
    }
    track->m_capacity = chunk->alen / static_cast<Uint32>(track->m_frameBytes);
    track->m_samples = std::make_unique_for_overwrite<std::uint8_t[]>(track->byteSize());
    track->append(chunk->abuf, track->m_capacity);
    Mix_FreeChunk(chunk);
    track->finish();
    return track;
}

bool MusicTrack::decodeSome(std::size_t frames)
{
    Decoder& d = *m_decoder;
    const std::size_t target = readyFrames() + frames;
    char buffer[16384];
    while (readyFrames() < target) {
        int section = 0;
        const long got = ov_read(&d.vorbis, buffer, sizeof buffer, SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0, 2, 1, &section);
        if (got == OV_HOLE)
            continue; // a gap in the data: decoding goes on after it
        if (got < 0)
            qCWarning(lcSound).noquote() << "music" << m_name << "ends early: its data is damaged";
        const vorbis_info* info = got > 0 ? ov_info(&d.vorbis, section) : nullptr;
        if (got > 0 && (!info || info->channels != d.channels || info->rate != d.rate)) {
            qCWarning(lcSound).noquote() << "music" << m_name << "ends early: its format changes midway";
            finish();
            return false;
        }
        if (got <= 0) {
            finish();
            return false;
        }
        if (!d.convert) {
            append(reinterpret_cast<const std::uint8_t*>(buffer), static_cast<std::size_t>(got) / static_cast<std::size_t>(m_frameBytes));
        } else if (SDL_AudioStreamPut(d.convert, buffer, static_cast<int>(got)) == 0) {
            d.drain(*this);
        } else {
            qCWarning(lcSound).noquote() << "music" << m_name << "ends early:" << SDL_GetError();
            finish();
            return false;
        }
    }
    return true;
}

void MusicTrack::append(const std::uint8_t* bytes, std::size_t count)
{
    const std::size_t ready = m_ready.load(std::memory_order_relaxed);
    count = std::min(count, m_capacity - ready);
    std::memcpy(m_samples.get() + ready * static_cast<std::size_t>(m_frameBytes), bytes, count * static_cast<std::size_t>(m_frameBytes));
    m_ready.store(ready + count, std::memory_order_release);
}

void MusicTrack::finish()
{
    if (m_decoder && m_decoder->convert && SDL_AudioStreamFlush(m_decoder->convert) == 0)
        m_decoder->drain(*this);
    m_decoder.reset(); // the file's bytes and the decoder's state are not needed again
    m_end.store(m_ready.load(std::memory_order_relaxed), std::memory_order_release);
}

} // namespace vozevozeruvu
