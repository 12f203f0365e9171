#pragma once

#include "trigger/core/TrigRecord.h"
#include "trigger/protocol/core/ProtocolFamilyBlock.h"

#include <QByteArray>
#include <QVector>
#include <QtGlobal>

// The protocol options of the USB PD trigger: the option word (bit 0
// start of frame, 1 end of frame, 2 record 338 bit 7 as loaded, 3 CRC32
// error, 4 SOP error, 5 EOP error, 6 chunked bit error, 7 and 8 record 339
// bits 5 and 6 carried) and the data rate of the CC line in kbit/s.
struct USBPDTrigOptions
{
    enum Bit : quint16 {
        StartOfFrame = 1u << 0,
        EndOfFrame = 1u << 1,
        HadData = 1u << 2,
        Crc32Error = 1u << 3,
        SopError = 1u << 4,
        EopError = 1u << 5,
        ChunkError = 1u << 6,
        Carried5 = 1u << 7,
        Carried6 = 1u << 8,
    };
    quint16 word = 0;
    quint32 dataRate = 0;
};

// The sample counts of a CC line's bit time at a sample rate: half a bit
// and a quarter bit, rounded half up, each held at 1023 when it does not
// fit its 10 bits, and the quarter bits in 25 µs held at 255. A data rate
// or sample rate of 0 gives all three 0. fits is false when a count was
// held, or is 0 (the line cannot be decoded): the dialog paints the rate
// red.
struct USBPDTimingCounts
{
    USBPDTimingCounts(quint64 sampleRate, quint32 kbps);

    quint32 halfBit = 0;
    quint32 quarterBit = 0;
    quint32 us25 = 0;
    bool fits = false;
};

// The USB PD trigger record (type 24, LA mode 790) and its 320-byte device
// block: the CC channel word at 329, the timing and option bytes at
// 333-339, eight 22-byte event entries at 340. Plain functions of the
// record, for the dialog, the conversion and the controller's rebuild.
namespace USBPDTriggerRecord {

const ProtocolFamilyLayout &Layout();

// The store's protocol steps on a record whose entries were just written:
// option bytes A and B (B's bits 5 and 6 from the options), the data rate
// at 152 and the timing fields from the record's sample rate.
void WriteOptions(TrigRecord &record, const USBPDTrigOptions &options);
USBPDTrigOptions ReadOptions(const TrigRecord &record);

// The timing fields 333-337 of a rate pair into their record (or block)
// bytes.
void WriteTiming(quint8 *at, quint64 sampleRate, quint32 kbps);

qint32 CcChannel(const TrigRecord &record);
void SetCcChannel(TrigRecord &record, qint32 channel);

// The defaults nothing in the program asks for: cleared, the head word,
// start of frame, option byte B bit 6, the timing of 300 kbit/s at the
// record's rate; sample rate and data rate 0.
void MakeRateDefault(TrigRecord &record);
// A record from a protocol-analyzer setup: the CC channel (the list's
// first, else the descriptor's word at 16, else 0), start of frame,
// 300 kbit/s, the second rate 10 MHz.
void FillFromSetup(TrigRecord &record, const QVector<quint16> &channels, const QByteArray &descriptor);

// The 320-byte block of the record; the timing fields are those of the
// record's current sample rate and data rate (the stored ones may be of
// another rate, or of none).
QByteArray BuildBlock(const TrigRecord &record, bool highRate);
void AddRateBytes(const TrigRecord &record, QByteArray &block);

} // namespace USBPDTriggerRecord
