#pragma once

// SD bus traffic in the storage record notation (pa/StorageRecordNotation.h),
// turned into the firmware words the SD decoder reads, at a sample rate of
// 1 GHz (the records tick at 250 MHz there, 4 ns a tick). Its items:
//   C<n>:<arg hex>   a command, n decimal (byte 0 0x40 | n, the argument, a check byte)
//   R<n>:<hex>       a response (R1, R1b, R5-R7: byte 0 the last command;
//                    R3, R4: 0x3F; R2: 0x3F and 15 given bytes)
//   D<n>             a data block of n bytes (0, 1, 2, ... mod 256)
//   D:<hex>          a data block of the given bytes
//   ...:e<k>         error code k on the token's or block's end record
//   .../<k>          cut after k bytes: no end record
//   .../<k>!         k bytes, then the end record (a short token)
//   idle=<clocks>    time without traffic
//   vcc0=<raw>, vcc1=<raw>   a supply reading (raw x 4000 / 4096 mV)
//   lost             the next record follows lost data
//   clock=<Hz>       the bus clock from here on (default 50 MHz)
//   DC<n>:<arg>      a block of n bytes that a CMD12 token with this
//                    argument stops: the token follows the last byte, the
//                    block has no end record

#include "pa/StorageRecordNotation.h"

namespace SDRecordNotation {

constexpr quint64 kSampleRate = 1000000000ull;
constexpr quint64 kTickRate = 250000000ull;

// The SD decoder's record bits; R3 and R4 carry 0x3F.
constexpr StorageRecordNotation::StorageRecordBits kBits{
    1u << 21, 1u << 22, 1u << 20, 8, 1u << 26, 1u << 27, 1u << 19, 0, 23, false, "34"};

inline QByteArray Words(const QString &notation)
{
    return StorageRecordNotation::Writer(kBits, kTickRate).Words(notation);
}

} // namespace SDRecordNotation
