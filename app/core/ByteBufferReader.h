#pragma once

#include <QByteArray>
#include <QString>

// Reads fields out of a serialised record held in memory (not owned). Every
// read checks the bytes that are left: a read that would pass the end, or a
// length that the data cannot hold, is refused with false and an error
// string, and the position and the destination stay as they were.
class ByteBufferReader
{
public:
    // Byte order of multi-byte values in the buffer.
    enum ByteOrderFlag
    {
        BigEndianData = 0, // most significant byte first, reversed on reading
        HostOrderData = 1, // taken as stored (any non-zero value)
    };

    ByteBufferReader(const void *data, int size);

    // A 4-byte length L, then n bytes into a new array of L bytes, where n is
    // *count when that is not 0 and L otherwise (bytes of the array beyond n
    // are 0). Refused when fewer than 4 + n bytes are left, when n exceeds L
    // or when L exceeds what is left.
    bool ReadLengthPrefixed(QByteArray *out, int *count);

    bool ReadUInt8(quint8 *value);
    bool ReadUInt16(quint16 *value);
    bool ReadUInt32(quint32 *value);
    bool ReadUInt64(quint64 *value);

    int Position() const { return m_position; }
    int Size() const { return m_size; }
    int Remaining() const { return m_size - m_position; }
    void SetByteOrderFlag(int flag) { m_byteOrderFlag = flag; }
    int GetByteOrderFlag() const { return m_byteOrderFlag; }

    QString errorString() const { return m_error; }

private:
    bool readWord(int bytes, quint64 *value);
    template <typename T> bool readAs(T *value);

    const char *m_data;
    int m_size;
    int m_position = 0;
    int m_byteOrderFlag = BigEndianData;
    QString m_error;
};
