/*
 * Turns bytes at a moving position into integers and byte arrays. The integer reads end in
 * readWord, which checks the space left, applies the byte order and moves the position after
 * success; the length-prefixed read uses it for its length and then copies the content itself. The
 * buffer must outlive the reader, since just its pointer is kept.
 */
#include "app/core/ByteBufferReader.h"

#include <QtEndian>

#include <cstring>

// Null data or a size below 1 gives an empty record, so later reads fail the space check before
// touching the pointer.
ByteBufferReader::ByteBufferReader(const void *data, int size)
    : m_data(static_cast<const char *>(data)), m_size(data && size > 0 ? size : 0)
{
}

// bytes must be 1, 2, 4 or 8: the host-order branch treats other widths as 8.
bool ByteBufferReader::readWord(int bytes, quint64 *value)
{
    if (!value) {
        m_error = QStringLiteral("No destination for a %1-byte value").arg(bytes);
        return false;
    }
    if (Remaining() < bytes) {
        m_error = QStringLiteral("A %1-byte value at offset %2 passes the end of the %3-byte record")
                      .arg(bytes)
                      .arg(m_position)
                      .arg(m_size);
        return false;
    }
    quint64 v = 0;
    const auto *p = reinterpret_cast<const uchar *>(m_data + m_position);
    if (m_byteOrderFlag == BigEndianData) {
        // The bytes 01 02 give 0x01, then 0x0102 = 258, whatever the host's order.
        for (int i = 0; i < bytes; ++i)
            v = (v << 8) | p[i];
    } else {
        // As stored: the host's own order, read through a copy of the bytes.
        switch (bytes) {
        case 1:
            v = p[0];
            break;
        case 2: {
            quint16 w;
            memcpy(&w, p, 2);
            v = w;
            break;
        }
        case 4: {
            quint32 w;
            memcpy(&w, p, 4);
            v = w;
            break;
        }
        default:
            memcpy(&v, p, 8);
            break;
        }
    }
    *value = v;
    m_position += bytes;
    m_error.clear();
    return true;
}

template <typename T> bool ByteBufferReader::readAs(T *value)
{
    quint64 v = 0;
    if (!value || !readWord(int(sizeof(T)), &v))
        return false;
    *value = T(v);
    return true;
}

bool ByteBufferReader::ReadUInt8(quint8 *value)
{
    return readAs(value);
}

bool ByteBufferReader::ReadUInt16(quint16 *value)
{
    return readAs(value);
}

bool ByteBufferReader::ReadUInt32(quint32 *value)
{
    return readAs(value);
}

bool ByteBufferReader::ReadUInt64(quint64 *value)
{
    return readWord(8, value);
}

bool ByteBufferReader::ReadLengthPrefixed(QByteArray *out, int *count)
{
    if (!out || !count || *count < 0) {
        m_error = QStringLiteral("Invalid destination or count for a length-prefixed field");
        return false;
    }
    const int start = m_position;
    quint64 length = 0;
    if (!readWord(4, &length))
        return false;
    const qint64 n = *count != 0 ? *count : qint64(length);
    // The writer stores L bytes after the length, so a valid record always
    // holds them; a larger L or n is a damaged record.
    if (n > qint64(length) || qint64(length) > Remaining()) {
        m_error =
            QStringLiteral("Length-prefixed field at offset %1 claims %2 bytes (%3 wanted), %4 are left")
                .arg(start)
                .arg(length)
                .arg(n)
                .arg(Remaining());
        // Steps back over the length already read, after the message has counted the bytes behind
        // it.
        m_position = start;
        return false;
    }
    // The checks above bound length by an int, so the cast holds. With length 10 and *count 4,
    // four bytes are copied and six stay zero.
    QByteArray bytes(int(length), '\0');
    memcpy(bytes.data(), m_data + m_position, size_t(n));
    *out = bytes;
    m_position += int(n);
    return true;
}
