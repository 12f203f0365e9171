#pragma once

#include "trigger/core/ProtocolTriggerRecord.h"
#include "trigger/core/TrigRecord.h"
#include "trigger/protocol/core/ProtocolFamilyBlock.h"

#include <QByteArray>

// The protocol options of the USB 1.1 trigger: the bus conditions (record
// 340, bits 1-4 and 6), the error conditions (341, bits 0-4) and the speed.
struct USB11TrigOptions
{
    quint8 busConditions = 0;
    quint8 errorConditions = 0;
    bool fullSpeed = true;
};

// The USB 1.1 trigger record (type 15, LA mode 760) and its 297-byte
// device block: D+ and D- words at 329 and 333, the bit times, speed and
// conditions at 337-344, eight 19-byte event entries at 345. Plain
// functions of the record, for the dialog, the conversion of
// protocol-analyzer captures and the controller's rebuild alike.
namespace USB11TriggerRecord {

const ProtocolFamilyLayout &Layout();

// Bytes 337-341: the speed, the conditions (bit 7 of 340 set when an
// entry compares data) and the counts of the record's sample rate.
void WriteOptions(TrigRecord &record, const USB11TrigOptions &options);
USB11TrigOptions ReadOptions(const TrigRecord &record);

// Whether the low-speed bit time of a sample rate fits its byte (up to
// 383,249,999 samples per second; a rate of 0 has no bit time).
bool CountsFit(quint64 sampleRate);

// The defaults: the record cleared (its sample rate too), the head word,
// full speed, start of frame, D+ 0 and D- 1, the counts of the rate the
// record had.
void MakeRateDefaultRecord(TrigRecord &record);
// A record from a protocol-analyzer setup: cleared, the head word, D+ and
// D- the setup's first two channels (0 and 1 for a shorter list), full
// speed above 1,500,000 bit/s, start of frame, the second rate
// 200,000,000, the counts of the rate the record had.
void FillFromProtocolSetting(TrigRecord &record, const ProtocolTriggerRecord::Setup &setup);

// The 297-byte block of the record. Its bit times are those of the
// record's current sample rate (the stored ones may be of another rate,
// or none), saturated; a record that names no full speed sends low speed.
QByteArray BuildDeviceBlock(const TrigRecord &record, bool highRate);
void AddRateBytes(const TrigRecord &record, QByteArray &block);

} // namespace USB11TriggerRecord
