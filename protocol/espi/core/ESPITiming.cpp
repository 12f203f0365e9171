/*
 * Packs times and counter rates into single bytes, with zero and low rates kept in range.
 */
#include "protocol/espi/core/ESPITiming.h"

#include "trigger/core/SplitPsToSamples.h"

#include <algorithm>

namespace ESPITiming {

quint8 TimeByte(quint64 effectiveRate, qint64 ps)
{
    int eighths = 0;
    qint64 samples = 0;
    SplitPsToSamples(effectiveRate, ps, &eighths, &samples);
    return quint8(((eighths & 0x0F) << 4) | (samples & 0x0F));
}

quint8 AutoTimingByte(quint64 effectiveRate)
{
    // At 200 MHz this gives 100.
    const quint64 b = effectiveRate ? 20000000000ull / effectiveRate : 255;
    return quint8(std::min<quint64>(b, 255));
}

} // namespace ESPITiming
