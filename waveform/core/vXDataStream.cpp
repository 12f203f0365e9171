#include "waveform/core/vXDataStream.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_5_4;

std::unique_ptr<QDataStream> makeStream(QIODevice *device)
{
    auto s = std::make_unique<QDataStream>(device);
    s->setVersion(kStreamVersion);
    return s;
}

quint32 readBigEndian32(const char *p)
{
    const auto *u = reinterpret_cast<const uchar *>(p);
    return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
}

// Reads exactly count bytes from the stream's device into out, growing out in
// steps so that a damaged length cannot make us allocate memory the device
// does not back. False on a short read.
bool readExactly(QDataStream &s, QByteArray &out, quint32 count)
{
    QIODevice *dev = s.device();
    if (!dev)
        return false;
    if (!dev->isSequential() && qint64(count) > dev->size() - dev->pos())
        return false;
    constexpr quint32 kStep = 16u * 1024 * 1024;
    out.resize(0);
    quint32 done = 0;
    while (done < count) {
        const quint32 piece = std::min(kStep, count - done);
        out.resize(int(done + piece));
        if (s.readRawData(out.data() + done, int(piece)) != int(piece))
            return false;
        done += piece;
    }
    return true;
}

} // namespace

vXDataStream::vXDataStream(QIODevice *device) : m_outer(makeStream(device))
{
    m_current = m_outer.get();
}

vXDataStream::vXDataStream(QByteArray *array, QIODevice::OpenMode mode)
    : m_outer(std::make_unique<QDataStream>(array, mode))
{
    m_outer->setVersion(kStreamVersion);
    m_current = m_outer.get();
}

vXDataStream::~vXDataStream()
{
    Finish();
}

void vXDataStream::SetCompressed(bool on)
{
    if (on == m_compressed)
        return;
    m_compressed = on;
    if (on) {
        m_buffer.clear();
        ResetInner();
    } else {
        m_inner.reset();
        m_innerDevice.close();
        m_current = m_outer.get();
    }
    ApplyByteOrder();
}

void vXDataStream::SetByteOrder(QDataStream::ByteOrder order)
{
    m_byteOrder = order;
    ApplyByteOrder();
}

void vXDataStream::ApplyByteOrder()
{
    // In compressed mode the outer stream carries only the block framing.
    m_outer->setByteOrder(m_compressed ? QDataStream::BigEndian : m_byteOrder);
    if (m_inner)
        m_inner->setByteOrder(m_byteOrder);
}

void vXDataStream::ResetInner()
{
    m_inner.reset();
    m_innerDevice.close();
    m_innerDevice.setBuffer(&m_buffer);
    m_innerDevice.open(QIODevice::ReadWrite);
    m_inner = makeStream(&m_innerDevice);
    m_inner->setByteOrder(m_byteOrder);
    m_current = m_inner.get();
}

bool vXDataStream::atEnd() const
{
    if (m_error != QDataStream::Ok)
        return true;
    return m_current->atEnd() && m_outer->atEnd();
}

QDataStream::Status vXDataStream::status() const
{
    if (m_error != QDataStream::Ok)
        return m_error;
    if (m_outer->status() != QDataStream::Ok)
        return m_outer->status();
    if (m_inner && m_inner->status() != QDataStream::Ok)
        return m_inner->status();
    return QDataStream::Ok;
}

QString vXDataStream::errorString() const
{
    if (!m_errorString.isEmpty())
        return m_errorString;
    switch (status()) {
    case QDataStream::Ok:
        return QString();
    case QDataStream::ReadPastEnd:
        return QStringLiteral("Unexpected end of data");
    case QDataStream::ReadCorruptData:
        return QStringLiteral("Corrupt data");
    case QDataStream::WriteFailed:
        return m_outer->device() ? QStringLiteral("Write failed: %1").arg(m_outer->device()->errorString())
                                 : QStringLiteral("Write failed");
    }
    return QString();
}

void vXDataStream::Fail(QDataStream::Status status, const QString &message)
{
    if (m_error != QDataStream::Ok)
        return;
    m_error = status;
    m_errorString = message;
    m_buffer.clear();
    if (m_compressed)
        ResetInner();
}

bool vXDataStream::BeginRead()
{
    if (m_error != QDataStream::Ok)
        return false;
    if (m_compressed) {
        if (m_inner->atEnd())
            LoadNextBlock();
        m_lastWrite = false;
    }
    return m_error == QDataStream::Ok;
}

void vXDataStream::LoadNextBlock()
{
    // The block's bytes are dropped but their memory is kept for the next
    // block (reserved below), so that a long read does not fault in fresh
    // pages for every block.
    m_buffer.resize(0);
    ResetInner();

    // A block is a QByteArray: quint32 count N, then N bytes that start with
    // the big-endian uncompressed length. Past the last block the read finds
    // nothing, which leaves an empty block and the outer status ReadPastEnd.
    quint32 n = 0;
    *m_outer >> n;
    if (m_outer->status() != QDataStream::Ok || n == 0 || n == 0xFFFFFFFFu)
        return;
    if (n < 4) {
        Fail(QDataStream::ReadCorruptData,
             QStringLiteral("Compressed block of %1 bytes is too short").arg(n));
        return;
    }
    if (n - 4 > quint32(compressBound(MaxBlockBytes))) {
        Fail(QDataStream::ReadCorruptData,
             QStringLiteral("Compressed block of %1 bytes is too large").arg(n));
        return;
    }
    char prefix[4];
    if (m_outer->readRawData(prefix, 4) != 4) {
        Fail(QDataStream::ReadCorruptData, QStringLiteral("Compressed block is truncated"));
        return;
    }
    const quint32 length = readBigEndian32(prefix);
    const quint32 packed = n - 4;
    if (length > MaxBlockBytes || quint64(length) > quint64(packed) * MaxCompressionRatio + 64) {
        Fail(QDataStream::ReadCorruptData,
             QStringLiteral("Compressed block claims %1 bytes from %2").arg(length).arg(packed));
        return;
    }
    if (!readExactly(*m_outer, m_packed, packed)) {
        Fail(QDataStream::ReadCorruptData, QStringLiteral("Compressed block is truncated"));
        return;
    }
    if (length == 0) {
        // qCompress writes an empty array as the bare zero prefix.
        if (packed != 0)
            Fail(QDataStream::ReadCorruptData, QStringLiteral("Compressed block is corrupt"));
        return;
    }
    m_buffer.reserve(int(length));
    m_buffer.resize(int(length));
    uLongf produced = length;
    const int rc = uncompress(reinterpret_cast<Bytef *>(m_buffer.data()), &produced,
                              reinterpret_cast<const Bytef *>(m_packed.constData()), packed);
    if (rc != Z_OK || produced != length) {
        Fail(QDataStream::ReadCorruptData, QStringLiteral("Compressed block is corrupt"));
        return;
    }
    ResetInner();
}

void vXDataStream::FlushFullBlock()
{
    if (!m_compressed)
        return;
    if (m_buffer.size() > BlockLimit)
        WriteBlock();
    m_lastWrite = true;
}

bool vXDataStream::WriteBlock()
{
    // The same bytes as writing qCompress(buffer, -1) as a QByteArray, without
    // the intermediate copies.
    const uLong length = uLong(m_buffer.size());
    const uLong bound = compressBound(length);
    m_packed.resize(int(4 + bound));
    uchar *out = reinterpret_cast<uchar *>(m_packed.data());
    out[0] = uchar(length >> 24);
    out[1] = uchar(length >> 16);
    out[2] = uchar(length >> 8);
    out[3] = uchar(length);
    uLongf packed = bound;
    const int rc = compress2(out + 4, &packed, reinterpret_cast<const Bytef *>(m_buffer.constData()), length,
                             Z_DEFAULT_COMPRESSION);
    m_buffer.clear();
    ResetInner();
    if (rc != Z_OK) {
        Fail(QDataStream::WriteFailed, QStringLiteral("Compression failed"));
        return false;
    }
    m_outer->writeBytes(m_packed.constData(), uint(4 + packed));
    return m_outer->status() == QDataStream::Ok;
}

bool vXDataStream::Finish()
{
    if (m_compressed && m_lastWrite && !m_buffer.isEmpty())
        WriteBlock();
    m_lastWrite = false;
    return status() == QDataStream::Ok;
}

vXDataStream &vXDataStream::operator>>(char *&text)
{
    text = nullptr;
    if (!BeginRead())
        return *this;
    *m_current >> text;
    return *this;
}

vXDataStream &vXDataStream::readBytes(char *&data, uint &length)
{
    data = nullptr;
    length = 0;
    if (!BeginRead())
        return *this;
    m_current->readBytes(data, length);
    return *this;
}

int vXDataStream::readRawData(char *data, int count)
{
    if (!m_outer->device())
        return -1;
    if (!BeginRead())
        return 0;
    return m_current->readRawData(data, count);
}

vXDataStream &vXDataStream::operator<<(const char *text)
{
    *m_current << text;
    FlushFullBlock();
    return *this;
}

vXDataStream &vXDataStream::writeBytes(const char *data, uint length)
{
    m_current->writeBytes(data, length);
    FlushFullBlock();
    return *this;
}

int vXDataStream::writeRawData(const char *data, int count)
{
    const int written = m_current->writeRawData(data, count);
    FlushFullBlock();
    return written;
}
