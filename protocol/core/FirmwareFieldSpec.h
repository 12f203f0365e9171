#pragma once

#include <QtGlobal>

// One bit field of a firmware data record, declared by a decoder: the field
// lands in a 32-bit member of the decoder. A list ends with a row whose
// destination is null; mask and shift are computed when the list is taken.
struct FirmwareFieldSpec
{
    quint32 *destination = nullptr;
    qint32 highestBit = 0; // bit number of the field's top bit
    qint32 width = 0;      // number of bits
    quint64 mask = 0;      // bits 0 to highestBit
    qint32 shift = 0;      // highestBit - width + 1
};

// The bits of a record's data that a row {destination, kHighestBit, kWidth}
// would extract, for a decoder step that reads its fields straight from the
// data the walk hands it: the shift and the mask are then constants and the
// field stays in a register.
template <int kHighestBit, int kWidth> constexpr quint32 RecordBits(quint64 data)
{
    static_assert(kWidth >= 1 && kWidth <= 32 && kHighestBit >= kWidth - 1 && kHighestBit <= 63,
                  "a field of 1 to 32 bits inside the 64-bit data");
    return quint32((data >> (kHighestBit - kWidth + 1)) & ((quint64(1) << kWidth) - 1));
}
