#pragma once

// Capture-like records for the benchmarks, reproducible piece by piece:
// timestamps on an 8 ns grid with jitter below one step (never decreasing),
// and channels that change at different rates.

#include <QtGlobal>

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

} // namespace CaptureLikeRecords
