/*
 * Keeps a capture's samples in one heap block, split into equal strides with a separate valid
 * length per channel. A capture starts with Begin or Fill. After Begin, a reader writes into Area
 * and then calls SetLength, which also pads the tail. Widen relays the same block at a longer
 * stride in mid-capture, so pointers from Area must be fetched again after it.
 */
#include "dso/core/DsoSampleBuffer.h"

#include "dso/core/VisaDsoBase.h"

#include <algorithm>
#include <cstring>
#include <new>

DsoSampleBuffer::DsoSampleBuffer(int bytesPerSample) : m_bytesPerSample(bytesPerSample == 2 ? 2 : 1) {}

// The product is formed in double, so a huge stride cannot overflow here; Grow gets the integer
// product only after this check. MaxChannels is also the size of m_length.
bool DsoSampleBuffer::Fits(int channels, qint64 stride, qint64 limit) const
{
    if (channels <= 0 || channels > MaxChannels || stride <= 0 || (limit > 0 && stride > limit))
        return false;
    const double bytes = double(channels) * double(stride) * m_bytesPerSample;
    return bytes <= double(VisaDsoBase::MemoryBudget());
}

bool DsoSampleBuffer::Grow(qint64 bytes, bool keep)
{
    // A block that is large enough is kept, so it shrinks only through Release. If allocation
    // fails, the old block and m_size stay as they were.
    if (bytes <= m_size && m_bytes)
        return true;
    // Not zero-filled: every byte of a stride is read into or padded.
    std::unique_ptr<quint8[]> grown(new (std::nothrow) quint8[size_t(bytes)]);
    if (!grown)
        return false;
    if (keep && m_bytes)
        std::memcpy(grown.get(), m_bytes.get(), size_t(std::min(m_size, bytes)));
    m_bytes = std::move(grown);
    m_size = bytes;
    return true;
}

bool DsoSampleBuffer::Begin(int channels, qint64 stride, qint64 limit)
{
    // Lengths are cleared even if the new capture is then refused.
    Forget();
    if (!Fits(channels, stride, limit) || !Grow(qint64(channels) * stride * m_bytesPerSample, false)) {
        m_stride = 0;
        m_channels = 0;
        return false;
    }
    m_channels = channels;
    m_stride = stride;
    return true;
}

// From stride 100 to 250 with three one-byte channels, channel 2 moves from 200 to 500, then
// channel 1 from 100 to 250. Moving channel 1 first would overwrite channel 2's bytes at 250 to
// 299.
bool DsoSampleBuffer::Widen(qint64 stride, qint64 limit)
{
    if (stride <= m_stride)
        return true;
    if (!Fits(m_channels, stride, limit) || !Grow(qint64(m_channels) * stride * m_bytesPerSample, true))
        return false;
    // Later channels move first, so that none overwrites one not yet moved.
    const qint64 oldStride = m_stride;
    // Set before the loop, because PadTail and Area work with m_stride.
    m_stride = stride;
    for (int c = m_channels - 1; c >= 0; --c) {
        if (m_length[c] > 0 && c > 0)
            std::memmove(m_bytes.get() + c * stride * m_bytesPerSample, m_bytes.get() + c * oldStride * m_bytesPerSample,
                         size_t(m_length[c] * m_bytesPerSample));
        if (m_length[c] > 0)
            PadTail(c);
    }
    return true;
}

bool DsoSampleBuffer::Fill(int channels, qint64 stride, qint64 limit)
{
    if (!Begin(channels, stride, limit))
        return false;
    for (int c = 0; c < channels; ++c) {
        // With length 0, PadTail covers the whole stride.
        m_length[c] = 0;
        PadTail(c);
        m_length[c] = stride;
    }
    return true;
}

quint8 *DsoSampleBuffer::Area(int channel)
{
    if (channel < 0 || channel >= m_channels || !m_bytes)
        return nullptr;
    return m_bytes.get() + channel * m_stride * m_bytesPerSample;
}

void DsoSampleBuffer::PadTail(int channel)
{
    quint8 *area = Area(channel);
    const qint64 from = m_length[channel];
    if (!area || from >= m_stride)
        return;
    // 128 for offset bytes; 0 for 16-bit levels.
    std::memset(area + from * m_bytesPerSample, m_bytesPerSample == 1 ? 128 : 0,
                size_t((m_stride - from) * m_bytesPerSample));
}

void DsoSampleBuffer::SetLength(int channel, qint64 samples)
{
    if (channel < 0 || channel >= m_channels)
        return;
    // At stride 100, a count of 120 becomes 100 and -5 becomes 0.
    m_length[channel] = std::max<qint64>(0, std::min(samples, m_stride));
    PadTail(channel);
}

qint64 DsoSampleBuffer::Length(int channel) const
{
    return channel >= 0 && channel < m_channels ? m_length[channel] : 0;
}

void *DsoSampleBuffer::Samples(int channel)
{
    return Length(channel) > 0 ? Area(channel) : nullptr;
}

void DsoSampleBuffer::Forget()
{
    std::fill(std::begin(m_length), std::end(m_length), 0);
}

void DsoSampleBuffer::Release()
{
    Forget();
    m_bytes.reset();
    m_size = 0;
    m_channels = 0;
    m_stride = 0;
}

// 600 bytes held for 3 channels of 2 bytes each give 100.
qint64 DsoSampleBuffer::Capacity() const
{
    return m_channels > 0 ? m_size / (qint64(m_channels) * m_bytesPerSample) : 0;
}

qint64 DsoSampleBuffer::ShortestLength() const
{
    // 0 stands for none found yet: lengths 0, 500 and 300 give 300.
    qint64 shortest = 0;
    for (int c = 0; c < m_channels; ++c) {
        if (m_length[c] > 0)
            shortest = shortest > 0 ? std::min(shortest, m_length[c]) : m_length[c];
    }
    return shortest;
}
