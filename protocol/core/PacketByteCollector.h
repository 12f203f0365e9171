#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cstring>
#include <vector>

// The bytes of the packet a decoder is collecting, each with one attribute
// byte (an acknowledge flag, an error code, a record time's low byte...)
// and, for a decoder that gives each field of a packet its own time, the
// time of its record.
// The room is fixed when the collector is made (kCapacity bytes unless the
// decoder's packets are longer): a push beyond it is refused, so a decoder
// that does not split long packets loses the packet instead of writing past
// the buffer.
class PacketByteCollector
{
public:
    static constexpr int kCapacity = 1024;

    explicit PacketByteCollector(int capacity = kCapacity)
        : m_capacity(capacity > 0 ? capacity : kCapacity), m_bytes(size_t(m_capacity)),
          m_attributes(size_t(m_capacity))
    {
    }

    void Clear() { m_count = 0; }
    int Count() const { return m_count; }
    int Capacity() const { return m_capacity; }
    bool IsEmpty() const { return m_count == 0; }
    bool IsFull() const { return m_count >= m_capacity; }

    // False (nothing stored) when the room is used up.
    bool Push(quint8 byte, quint8 attribute)
    {
        if (m_count >= m_capacity)
            return false;
        m_bytes[m_count] = byte;
        m_attributes[m_count] = attribute;
        ++m_count;
        return true;
    }
    bool Push(quint8 byte, quint8 attribute, quint64 time)
    {
        if (m_count >= m_capacity)
            return false;
        // The times take room only in a collector that keeps them.
        if (m_times.empty())
            m_times.resize(size_t(m_capacity));
        m_times[size_t(m_count)] = time;
        return Push(byte, attribute);
    }
    // The time pushed with byte i; only meaningful for bytes pushed with one.
    quint64 Time(int i) const { return InRange(i) && !m_times.empty() ? m_times[size_t(i)] : 0; }
    quint8 Byte(int i) const { return InRange(i) ? m_bytes[i] : 0; }
    // The bytes in place, Count() of them.
    const quint8 *Data() const { return m_bytes.data(); }
    quint8 Attribute(int i) const { return InRange(i) ? m_attributes[i] : 0; }

    // Bytes `from` to the end (empty when `from` is past it).
    QByteArray Bytes(int from) const { return Slice(m_bytes.data(), from); }
    QByteArray Attributes(int from) const { return Slice(m_attributes.data(), from); }
    // Bytes `from` to the end (or the first `count` of them, as many as are
    // held) with their attributes as one raw-data pair value (kind byte 2,
    // the bytes, then their attributes), built in one allocation; empty when
    // `from` is past the end.
    QByteArray RawDataPair(int from, int count = -1) const
    {
        if (from < 0 || from >= m_count)
            return QByteArray();
        const int n = count < 0 ? m_count - from : qMin(count, m_count - from);
        QByteArray pair(1 + 2 * n, Qt::Uninitialized);
        char *out = pair.data();
        out[0] = char(2);
        std::memcpy(out + 1, m_bytes.data() + from, size_t(n));
        std::memcpy(out + 1 + n, m_attributes.data() + from, size_t(n));
        return pair;
    }

private:
    bool InRange(int i) const { return i >= 0 && i < m_count; }
    QByteArray Slice(const quint8 *data, int from) const
    {
        if (from < 0 || from >= m_count)
            return QByteArray();
        return QByteArray(reinterpret_cast<const char *>(data + from), m_count - from);
    }

    int m_capacity;
    std::vector<quint8> m_bytes;
    std::vector<quint8> m_attributes;
    std::vector<quint64> m_times;
    int m_count = 0;
};
