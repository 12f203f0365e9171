#pragma once

#include <QtGlobal>

// The extremes of one channel of offset-form byte samples (128 = level 0) in
// the display unit: (level - levelOffset) x levelScale, truncated and held
// to the 32-bit range. The scan finds the smallest and largest byte once;
// the scaling is monotonic, so only those two are scaled. No samples: 0, 0.
void OffsetByteExtremes(const quint8 *samples, qint64 count, double levelOffset, double levelScale,
                        qint32 *max, qint32 *min);
