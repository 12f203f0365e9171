#pragma once

#include "trigger/core/ProtocolTriggerRecord.h"
#include "trigger/core/TrigRecord.h"
#include "trigger/protocol/core/ProtocolFamilyBlock.h"

#include <QByteArray>
#include <QtGlobal>

// One LIN event of the clause program as its record entry holds it: the
// protected identifier (bits 0-5 the identifier, 6 and 7 the parity bits)
// with its care mask, eight data bytes with theirs, and the data length
// (1-8) the device compares under LIN 2.2.
struct LINTrigEvent
{
    quint8 id = 0;
    quint8 idMask = 0;
    quint8 data[8] = {};
    quint8 dataMask[8] = {};
    int length = 1;
};

// The protocol options of the LIN trigger: the frame choices (record 332,
// Frame bits), the error choices with the version and checksum model
// (record 333, Error bits) and the bit rate.
struct LINTrigOptions
{
    quint8 frames = 0;
    quint8 errors = 0;
    quint32 bitRate = 0;
};

// The LIN trigger record (type 10) and its device block, read and written by
// the dialog, the conversion of protocol-analyzer captures and the
// controller's rebuild alike.
namespace LINTriggerRecord {

// Entry i; its flags byte follows from the masks and the length.
void WriteEvent(TrigRecord &record, int i, const LINTrigEvent &event);
LINTrigEvent ReadEvent(const TrigRecord &record, int i);

// Bytes 332-339 and 112: the choices with their unused bits cleared, the
// counts from the record's sample rate, saturated.
void WriteOptions(TrigRecord &record, const LINTrigOptions &options);
LINTrigOptions ReadOptions(const TrigRecord &record);

// One channel word at 328, the protocol bytes at 332-339, eight 19-byte
// entries at 340; a 297-byte block.
const ProtocolFamilyLayout &Layout();

// Whether the bit-time counts of a rate pair fit their 19-bit fields.
bool CountsFit(quint64 sampleRate, quint32 bitRate);

// The record cleared, the head word, start of frame chosen; nothing else
// (no bit rate, no counts).
void MakeRateDefault(TrigRecord &record);
// A record from a protocol-analyzer setup: the defaults, its first channel
// (0 without one), the bit rate, the module's LIN version (byte 408 bit 0;
// the module's default when the block is shorter) and the second rate
// 200,000,000.
void FillFromSetup(TrigRecord &record, const ProtocolTriggerRecord::Setup &setup);

// The 297-byte block of the record; the bit-time counts are those of the
// record's current sample rate and bit rate, saturated.
QByteArray BuildBlock(const TrigRecord &record, bool highRate);
// The counts of the record's sample rate and bit rate into block 139-144.
void AddRateBytes(const TrigRecord &record, QByteArray &block);

} // namespace LINTriggerRecord
