#pragma once

#include <QtGlobal>

#include <memory>

// The sample buffer of a driver, written once for every family: channel
// after channel at one stride per capture (channel c's samples start at c x
// Stride()), each channel with a valid length of its own. A block that is
// short, trimmed or longer than the record changes only its own channel's
// length; a longer stride (Widen) keeps the channels read so far at their
// place. The part of a stride beyond a channel's length holds the zero level,
// never an earlier capture's samples. Sizes are bounded: a stride above the
// caller's limit (the model's memory depth x 2) or a buffer beyond the
// memory budget is refused.
class DsoSampleBuffer
{
public:
    static constexpr int MaxChannels = 12;

    // bytesPerSample 1: offset bytes (zero level 128); 2: signed 16-bit (0).
    explicit DsoSampleBuffer(int bytesPerSample = 1);

    // A new capture of channels x stride samples: no channel holds samples.
    // The buffer grows when it is too small and is kept otherwise. False
    // (and no stride) when the stride is 0 or less or above limit (0: no
    // limit), the buffer would exceed the memory budget, or it cannot be had.
    bool Begin(int channels, qint64 stride, qint64 limit);
    // A longer stride within the capture; the channels read so far keep
    // their samples at their place in it. False as Begin (nothing changed).
    bool Widen(qint64 stride, qint64 limit);
    // Every channel holds stride samples (of zero level unless read).
    bool Fill(int channels, qint64 stride, qint64 limit);

    // The channel's part of the buffer for the read that fills it (Stride()
    // samples); none outside the capture.
    quint8 *Area(int channel);
    // The channel holds samples valid samples (at most the stride); the rest
    // of its stride becomes the zero level.
    void SetLength(int channel, qint64 samples);
    qint64 Length(int channel) const;
    // The channel's samples, none when it holds none.
    void *Samples(int channel);
    // No channel holds samples.
    void Forget();
    // No capture and no memory held.
    void Release();

    qint64 Stride() const { return m_stride; }
    int Channels() const { return m_channels; }
    // Samples per channel the buffer holds at the current channel count.
    qint64 Capacity() const;
    // The shortest length of the channels that hold samples (0: none).
    qint64 ShortestLength() const;

private:
    bool Fits(int channels, qint64 stride, qint64 limit) const;
    bool Grow(qint64 bytes, bool keep);
    void PadTail(int channel);

    const int m_bytesPerSample;
    std::unique_ptr<quint8[]> m_bytes;
    qint64 m_size = 0; // bytes held
    int m_channels = 0;
    qint64 m_stride = 0;
    qint64 m_length[MaxChannels] = {};
};
