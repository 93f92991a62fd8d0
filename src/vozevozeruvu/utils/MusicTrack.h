#pragma once
#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <thread>

namespace vozevozeruvu {

// One music track decoded into samples in the mixer's output format, so that playing it, loop
// after loop, costs a copy instead of a decode. Ogg Vorbis is decoded on a worker thread, after
// the first twentieth of a second is decoded at once, so a track starts when it is asked for
// and no frame waits for the rest (the decoder runs hundreds of times faster than the track
// plays). Anything else the mixer reads (WAV, say) it decodes whole at once. The samples before
// readyFrames() are final; the player reads nothing beyond them.
class MusicTrack {
public:
    // The mixer's output: rate, channels and SDL sample format (AUDIO_*).
    struct Format {
        int rate = 44100;
        int channels = 2;
        std::uint16_t sampleFormat = 0;
    };
    static constexpr std::size_t kNotYetKnown = std::numeric_limits<std::size_t>::max();

    // Null, with a log line, when the bytes are no music the mixer can read.
    static std::shared_ptr<MusicTrack> decode(const QByteArray& bytes, const QString& name, const Format& out);
    ~MusicTrack();
    MusicTrack(const MusicTrack&) = delete;
    MusicTrack& operator=(const MusicTrack&) = delete;

    int frameBytes() const { return m_frameBytes; }
    const std::uint8_t* frameAt(std::size_t frame) const { return m_samples.get() + frame * m_frameBytes; }
    // Frames decoded so far.
    std::size_t readyFrames() const { return m_ready.load(std::memory_order_acquire); }
    // The track's length in frames once it is all decoded; kNotYetKnown until then.
    std::size_t endFrame() const { return m_end.load(std::memory_order_acquire); }
    bool isDecoded() const { return endFrame() != kNotYetKnown; }
    // Memory the samples take.
    std::size_t byteSize() const { return m_capacity * static_cast<std::size_t>(m_frameBytes); }
    // Blocks until the worker is done (tests; the destructor stops it instead).
    void waitUntilDecoded();

private:
    struct Decoder;
    MusicTrack();
    // Decodes about `frames` more frames; false once the end (or an error) is reached.
    bool decodeSome(std::size_t frames);
    void append(const std::uint8_t* bytes, std::size_t count);
    void finish();

    QString m_name;
    std::unique_ptr<std::uint8_t[]> m_samples;
    std::size_t m_capacity = 0; // frames
    int m_frameBytes = 4;
    std::atomic<std::size_t> m_ready{0};
    std::atomic<std::size_t> m_end{kNotYetKnown};
    std::unique_ptr<Decoder> m_decoder; // while decoding: touched by the worker only, once it runs
    std::atomic<bool> m_cancel{false};
    std::thread m_worker;
};
using MusicTrackPtr = std::shared_ptr<MusicTrack>;

} // namespace vozevozeruvu
