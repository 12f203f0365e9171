#pragma once

// Capture-like records for the benchmarks, reproducible piece by piece:
// timestamps on an 8 ns grid with jitter below one step (never decreasing),
// and channels that change at different rates.

#include <QtGlobal>

#include <algorithm>
#include <cstring>

namespace CaptureLikeRecords {

inline quint32 Mix(quint64 i)
{
    i ^= i >> 33;
    i *= 0xff51afd7ed558ccdULL;
    i ^= i >> 33;
    return quint32(i);
}

inline quint64 TimestampOf(qint64 i)
{
    return quint64(i) * 8000 + (Mix(quint64(i)) & 0xFFF);
}

// The level of channel c in record i.
inline int LevelOf(qint64 i, int c)
{
    return int(((i + c * 7) >> (c % 6 + 1)) & 1);
}

// The row of record i: channel c is bit c mod 8 of byte c div 8.
inline void RowOf(qint64 i, int bytesPerRow, quint8 *row)
{
    for (int b = 0; b < bytesPerRow; ++b) {
        quint8 v = 0;
        for (int bit = 0; bit < 8; ++bit)
            v |= quint8(LevelOf(i, b * 8 + bit) << bit);
        row[b] = v;
    }
}

// The bytes of a waveform section's record blocks (every timestamp, then
// every row) in order, produced a piece at a time, for the plain compression
// the benchmarks measure the stores against.
class SectionBytes
{
public:
    SectionBytes(qint64 records, int bytesPerRow) : m_records(records), m_bpr(bytesPerRow) {}
    qint64 total() const { return m_records * (8 + m_bpr); }
    // Fills up to `size` bytes at byte offset off; returns the count.
    int fill(qint64 off, char *out, int size) const
    {
        const qint64 tsBytes = m_records * 8;
        const int n = int(std::min<qint64>(size, total() - off));
        for (int k = 0; k < n;) {
            const qint64 at = off + k;
            if (at < tsBytes) {
                const quint64 t = TimestampOf(at / 8);
                const int skip = int(at % 8);
                const int take = std::min(8 - skip, n - k);
                std::memcpy(out + k, reinterpret_cast<const char *>(&t) + skip, size_t(take));
                k += take;
            } else {
                const qint64 r = (at - tsBytes) / m_bpr;
                const int skip = int((at - tsBytes) % m_bpr);
                quint8 row[16];
                RowOf(r, m_bpr, row);
                const int take = std::min(m_bpr - skip, n - k);
                std::memcpy(out + k, row + skip, size_t(take));
                k += take;
            }
        }
        return n;
    }

private:
    qint64 m_records;
    int m_bpr;
};

} // namespace CaptureLikeRecords
