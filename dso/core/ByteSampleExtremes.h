#pragma once

#include <QtGlobal>

// The sample forms of the drivers' buffers.
enum class DsoSampleKind
{
    Offset8, // unsigned bytes, 128 = level 0 (every VISA driver)
    Signed16 // signed 16-bit levels (the maker's scopes)
};

// The extremes of one channel's samples in the display unit: (level -
// levelOffset) x levelScale, truncated and held to the 32-bit range. The
// scan finds the smallest and largest level once, sixteen bytes at a time;
// the scaling is monotonic, so only those two are scaled. No samples: 0, 0.
void SampleExtremes(const void *samples, qint64 count, DsoSampleKind kind, double levelOffset, double levelScale,
                    qint32 *max, qint32 *min);
