#pragma once

#include "trigger/core/ProtocolTriggerRecord.h"
#include "trigger/core/TrigRecord.h"
#include "trigger/protocol/core/ProtocolFamilyBlock.h"

#include <QByteArray>
#include <QtGlobal>

// One UART event of the clause program as its record entry holds it: a
// sequence of 1-16 data words on Tx or Rx, each a value and a care mask
// of the character's data bits (right-aligned), optionally counted from a
// break (the words then start bypass words after it).
struct UARTTrigEvent
{
    quint16 values[16] = {};
    quint16 masks[16] = {};
    int count = 1;
    int bypass = 0;
    bool bypassOn = false;
    bool rx = false;
    bool hex = true;
};

// The protocol options of the UART trigger: the simple conditions, the
// idle level, the character format (indexes as the dialog lists them),
// the bit rate and the port choice.
struct UARTTrigOptions
{
    bool port = false;
    bool idleLow = false;
    bool startFrame = false;
    bool endFrame = false;
    bool breakFrame = false;
    bool parityError = false;
    int dataBits = 0; // data bits - 4
    int parity = 0;
    int stopBits = 0;
    quint32 bitRate = 0;
};

// The UART trigger record (type 14) and its device block, read and written
// by the dialog, the conversion of protocol-analyzer captures and the
// controller's rebuild alike.
namespace UARTTriggerRecord {

// Entry i, its ASCII bit in 113 and its bypass copy at 118 + i (the
// enable bit is the object's).
void WriteEvent(TrigRecord &record, int i, const UARTTrigEvent &event);
// As stored: a word count of 0-31, whatever the bytes say.
UARTTrigEvent ReadEvent(const TrigRecord &record, int i);

// Bytes 337-347, 112 and 114; the counts from the record's sample rate.
void WriteOptions(TrigRecord &record, const UARTTrigOptions &options);
// The indexes as whole bytes 345-347 hold them (a damaged record's may be
// out of range).
UARTTrigOptions ReadOptions(const TrigRecord &record);

// Tx and Rx words at 329 and 333, the options at 337-347, four of the
// eight 67-byte entries from 348: a 416-byte block.
const ProtocolFamilyLayout &Layout();

// Whether the counts of a rate pair fit their 21-bit fields (a bit rate of
// 0 gives counts 0, which do not).
bool CountsFit(quint64 sampleRate, quint32 bitRate);

// The defaults: start of frame, channels 14 and 15 with the port (else 0
// and 1), 9600 bit/s, second rate 50 MHz; the record's sample rate kept.
void MakeRateDefault(TrigRecord &record, bool uartPort);
// A record from a protocol-analyzer setup at 200 MHz: its Tx and Rx (the
// first two channels; 0 and 1 for a short list), bit rate, port choice
// and idle level (parameter byte 420; idle high for a shorter block),
// 8 data bits.
void FillFromSetup(TrigRecord &record, const ProtocolTriggerRecord::Setup &setup);

// The 416-byte block of the record; the bit-time counts are those of the
// record's current sample rate and bit rate, saturated.
QByteArray BuildBlock(const TrigRecord &record, bool highRate);
// The counts of the record's sample rate and bit rate into block 139-144.
void AddRateBytes(const TrigRecord &record, QByteArray &block);

} // namespace UARTTriggerRecord
