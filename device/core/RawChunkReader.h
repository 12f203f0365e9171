#pragma once

#include "device/core/LaRawSource.h"

#include <QtGlobal>

#include <cstring>

// Fetches raw capture memory chunk by chunk into the caller's buffer and
// hands out whole words only. A chunk that ends inside a word (a short read)
// keeps those bytes for the next chunk, so the words after it stay aligned;
// only a partial word at the very end of the data is dropped.
class RawChunkReader
{
public:
    RawChunkReader(LaRawSource &source, quint8 *buffer, quint64 size, int wordBytes)
        : m_source(source), m_buffer(buffer), m_size(size), m_word(quint64(wordBytes))
    {
    }

    // The next span of whole words (length a multiple of the word size, may
    // be 0 when a chunk held less than a word); false when the data has
    // ended. delivered: bytes this chunk brought.
    bool Next(const quint8 *&data, quint64 &length, quint64 &delivered)
    {
        if (m_ended || m_size <= m_word)
            return false;
        if (m_carry)
            std::memmove(m_buffer, m_buffer + m_spanEnd, size_t(m_carry));
        quint64 n = m_size - m_carry;
        const bool more = m_source.ReadDeviceData(m_buffer + m_carry, n);
        if (n > m_size - m_carry)
            n = m_size - m_carry;
        delivered = n;
        // A source that claims more but delivers nothing would spin forever.
        if (!more || n == 0)
            m_ended = true;
        const quint64 total = m_carry + n;
        m_spanEnd = total - total % m_word;
        m_carry = total - m_spanEnd;
        data = m_buffer;
        length = m_spanEnd;
        return n > 0 || length > 0;
    }

private:
    LaRawSource &m_source;
    quint8 *m_buffer;
    quint64 m_size;
    quint64 m_word;
    quint64 m_carry = 0;
    quint64 m_spanEnd = 0;
    bool m_ended = false;
};

// A source over bytes in memory, handed out in chunks of at most chunkBytes
// (tests, benchmarks and replays of a raw dump).
class MemoryRawSource : public LaRawSource
{
public:
    MemoryRawSource(const quint8 *data, quint64 size, quint64 chunkBytes = ~quint64(0))
        : m_data(data), m_size(size), m_chunk(chunkBytes)
    {
    }
    bool ReadDeviceData(quint8 *buffer, quint64 &length) override
    {
        quint64 n = qMin(length, qMin(m_chunk, m_size - m_pos));
        std::memcpy(buffer, m_data + m_pos, size_t(n));
        m_pos += n;
        length = n;
        return n > 0 && m_pos < m_size;
    }
    void Rewind() { m_pos = 0; }

private:
    const quint8 *m_data;
    quint64 m_size;
    quint64 m_chunk;
    quint64 m_pos = 0;
};
