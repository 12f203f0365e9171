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
