#include "device/core/TuningParams.h"

#include "device/core/CaptureRates.h"

#include <QtEndian>

#include <cstring>

quint8 *AdjustTuningParams(quint8 *out, const quint8 *in, quint64 rate, bool stepA, bool highRate)
{
    std::memmove(out, in, kTuningParamsBytes);
    const bool high = rate >= CaptureRates::kHighRate && highRate;
    if (!high && !stepA)
        return out;
    const int lowest = high ? 4 : 36;
    for (int k = 0; k <= 10; ++k) {
        for (int g = 0; g <= 1; ++g) {
            const int offset = 4 + 8 * g + 16 * k;
            const qint32 entry = qFromLittleEndian<qint32>(in + offset);
            const int low = entry & 0xFF;
            if (low >= lowest && low <= 254)
                qToLittleEndian<qint32>(entry - 4, out + offset);
        }
    }
    return out;
}
