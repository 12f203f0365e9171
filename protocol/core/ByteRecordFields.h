#pragma once

#include "protocol/core/FirmwareFieldSpec.h"

#include <QtGlobal>

#include <array>

// The data record of the firmware's byte-oriented bus decoders (the USB,
// LIN and fieldbus engines all write it): bits 0-7 the byte, bit 8 the end
// of a packet, bit 9 its start (a break on LIN), bit 10 the byte is valid,
// bits 11-13 an error or status code, and from bit 14 up to bit 23 the line
// levels. A decoder keeps one of these and declares it with Spec(); the
// base then extracts the fields into it for every data record.
struct ByteRecordFields
{
    static constexpr int kLineBit = 14;
    static constexpr int kLineBits = 10; // the data word has 24 bits
    static constexpr quint32 kEndBit = 1u << 8;
    static constexpr quint32 kStartBit = 1u << 9;
    static constexpr quint32 kValidBit = 1u << 10;
    static constexpr int kCodeShift = 11;
    static constexpr quint32 kCodeMask = 7;

    quint32 end = 0;
    quint32 start = 0;
    quint32 valid = 0;
    quint32 byte = 0;
    quint32 levels = 0;
    quint32 code = 0;

    // The field list for cPAFWData::SetFieldLayout; it points into this
    // object, which must outlive the layout (a member of the decoder).
    std::array<FirmwareFieldSpec, 7> Spec()
    {
        return {{
            {&end, 8, 1},
            {&start, 9, 1},
            {&valid, 10, 1},
            {&byte, 7, 8},
            {&levels, kLineBit + kLineBits - 1, kLineBits},
            {&code, 13, 3},
            {},
        }};
    }

    // The fields of a record's data, for a decoder step that reads them
    // from the data the walk hands it (the same bits Spec() declares).
    static constexpr ByteRecordFields Of(quint64 data)
    {
        ByteRecordFields f;
        f.end = RecordBits<8, 1>(data);
        f.start = RecordBits<9, 1>(data);
        f.valid = RecordBits<10, 1>(data);
        f.byte = RecordBits<7, 8>(data);
        f.levels = RecordBits<kLineBit + kLineBits - 1, kLineBits>(data);
        f.code = RecordBits<13, 3>(data);
        return f;
    }

    // A data word of these fields, as the firmware writes it (tests and
    // the stand-in build records with it).
    static constexpr quint32 Word(quint8 value, bool valid, bool start, bool end, quint32 code)
    {
        return quint32(value) | (end ? kEndBit : 0) | (start ? kStartBit : 0) | (valid ? kValidBit : 0) |
               ((code & kCodeMask) << kCodeShift);
    }
};
