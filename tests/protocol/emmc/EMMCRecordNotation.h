#pragma once

// eMMC bus traffic in the storage record notation (pa/StorageRecordNotation.h),
// turned into the firmware words the eMMC decoder reads: frames as their
// start alone, their bytes, the end with the last byte; blocks as their
// start, their bytes (a D<n> block then the CRC bytes of the bus mode), the
// end. R3 carries 0x3F; R4 and R5, like R1, the last command's index. At a
// sample rate of 2 GHz the records tick at 250 MHz (4 ns a tick).

#include "pa/StorageRecordNotation.h"

namespace EMMCRecordNotation {

constexpr quint64 kSampleRate = 2000000000ull;
constexpr quint64 kTickRate = 250000000ull;
// The CRC bytes after a block on four data lines.
constexpr int kFourBitCrcBytes = 8;

constexpr StorageRecordNotation::StorageRecordBits kBits{1u << 3, 1u << 4, 1u << 2, 18,   1u << 8, 1u << 9,
                                                         1u << 0, 10,      5,       true, "3"};

inline QByteArray Words(const QString &notation, int crcBytes = kFourBitCrcBytes)
{
    return StorageRecordNotation::Writer(kBits, kTickRate, crcBytes).Words(notation);
}

} // namespace EMMCRecordNotation
