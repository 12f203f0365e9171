#pragma once

#include <QtGlobal>

// The timing bytes of the eSPI configuration and trigger blocks, at the
// effective rate of the instrument's counters (ClauseArea::CounterRate).
namespace ESPITiming {

// A time as eighths of a sample period in bits 4-7 and the low four bits of
// the whole periods in bits 0-3 (SplitPsToSamples); 0 at rate 0.
quint8 TimeByte(quint64 effectiveRate, qint64 ps);
// The automatic timing's second byte: 2 x 10^10 / rate, held at 255 below
// 78.4 MHz (where it would wrap) and at rate 0.
quint8 AutoTimingByte(quint64 effectiveRate);

} // namespace ESPITiming
