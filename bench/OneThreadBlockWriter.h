#pragma once

#include "waveform/core/vXDataStream.h"

#include <QDataStream>
#include <QIODevice>

#include <zlib.h>

// The plain reference of the compressed page stream's writes: the same
// blocks (each closed by the write that takes it past vXDataStream's limit)
// compressed one after the other on the calling thread with zlib's default
// level and written as qCompress arrays, so the device gets the very bytes
// the stream writes. Benchmarks time the stream against it.
class OneThreadBlockWriter
{
public:
    explicit OneThreadBlockWriter(QIODevice *device) : m_out(device)
    {
        m_out.setVersion(QDataStream::Qt_5_4);
        m_block.reserve(vXDataStream::BlockLimit + (1 << 20));
    }

    void write(const char *data, int count)
    {
        m_block.append(data, count);
        if (m_block.size() > vXDataStream::BlockLimit)
            flush();
    }

    bool finish()
    {
        if (!m_block.isEmpty())
            flush();
        return m_ok && m_out.status() == QDataStream::Ok;
    }

private:
    void flush()
    {
        const uLong length = uLong(m_block.size());
        uLongf packed = compressBound(length);
        m_packed.resize(int(4 + packed));
        auto *out = reinterpret_cast<uchar *>(m_packed.data());
        out[0] = uchar(length >> 24);
        out[1] = uchar(length >> 16);
        out[2] = uchar(length >> 8);
        out[3] = uchar(length);
        m_ok = compress2(out + 4, &packed, reinterpret_cast<const Bytef *>(m_block.constData()), length,
                         Z_DEFAULT_COMPRESSION) == Z_OK &&
               m_ok;
        m_out.writeBytes(m_packed.constData(), uint(4 + packed));
        m_block.resize(0);
    }

    QDataStream m_out;
    QByteArray m_block;
    QByteArray m_packed;
    bool m_ok = true;
};
