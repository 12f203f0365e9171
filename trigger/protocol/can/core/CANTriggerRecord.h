#pragma once

#include "trigger/core/TrigRecord.h"
#include "trigger/protocol/core/ProtocolFamilyBlock.h"

#include <QByteArray>
#include <QVector>
#include <QtGlobal>

// One CAN event of the clause program as its record entry holds it. In the
// 29-bit modes the identifier's bits 0-10 are the base identifier (the
// first eleven bits on the bus) and bits 11-28 the extension; in the
// 11-bit modes bits 0-10 are the identifier.
struct CANTrigEvent
{
    quint32 idValue = 0;
    quint32 idMask = 0;
    quint8 data[8] = {};
    quint8 dataMask[8] = {};
    quint8 mode = 0;
};

// The protocol options of the CAN trigger: the flags word (bits 0-5 the
// simple conditions, bits 8-15 record byte 334, bit 15 CAN H), the port
// choice and the bit rate.
struct CANTrigOptions
{
    quint32 flags = 0;
    bool canPort = false;
    quint32 bitRate = 0;
};

// The CAN trigger record (type 7) and its device block, read and written by
// the dialog, the conversion of protocol-analyzer captures and the
// controller's rebuild alike.
namespace CANTriggerRecord {

// Entry i and the mode byte of event i (the enable bit is the object's).
void WriteEvent(TrigRecord &record, int i, const CANTrigEvent &event);
CANTrigEvent ReadEvent(const TrigRecord &record, int i);

// Bytes 333-338, 112 and 121; the counts from the record's sample rate.
void WriteOptions(TrigRecord &record, const CANTrigOptions &options);
CANTrigOptions ReadOptions(const TrigRecord &record);

// Where the family keeps its parts: one channel word at 329, the options
// at 333-338, eight 27-byte entries at 339; a 359-byte block.
const ProtocolFamilyLayout &Layout();

// Whether the bit-time counts of a rate pair fit their 16-bit fields (a
// bit rate of 0 gives counts 0, which do not).
bool CountsFit(quint64 sampleRate, quint32 bitRate);

// The defaults: start of frame on, the port's channel 15 or channel 0,
// 400 kbit/s; the record's sample rate kept.
void MakeRateDefault(TrigRecord &record, bool canPort);
// A record from a protocol-analyzer setup: its channel (the first of the
// list; 0 without one), bit rate and port choice, at 200 MHz.
void FillFromSetup(TrigRecord &record, const QVector<quint16> &channels, quint32 bitRate, bool canPort);

// The 359-byte block of the record; the bit-time counts are those of the
// record's current sample rate and bit rate (its stored ones may be from
// another rate), saturated.
QByteArray BuildBlock(const TrigRecord &record, bool highRate);
// The counts of the record's sample rate and bit rate into block 139-142.
void AddRateBytes(const TrigRecord &record, QByteArray &block);

} // namespace CANTriggerRecord
