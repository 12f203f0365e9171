#pragma once

#include "trigger/core/ProtocolTriggerRecord.h"
#include "trigger/core/TrigRecord.h"
#include "trigger/protocol/core/ProtocolFamilyBlock.h"

#include <QByteArray>
#include <QVector>

// The protocol-wide settings of the eSPI trigger: the start-up settings of
// the bus (record 358), the error triggers (359, ESPITriggerLayout bits)
// and tCLQV (the s32 at 112 and the time byte at 357).
struct ESPITrigOptions
{
    int ioMode = 0; // 0 single, 1 dual, 2 quad
    bool alertPin = false;
    bool crcCheckOff = false;
    int tclqvNs = 15;
    quint8 errors = 0;
};

// The eSPI trigger record (type 21, LA mode 770) and its 584-byte device
// block: seven channel words at 329 (SCLK, CS#, I/O 0-3, Alert), the
// timing, mode and error bytes at 357-363, eight 55-byte event entries at
// 364. Plain functions of the record, for the dialog, the quick
// environment, the conversion of protocol-analyzer captures and the
// controller's rebuild alike.
namespace ESPITriggerRecord {

const ProtocolFamilyLayout &Layout();

// The time byte of a time at the record's sample rate, counted at the
// instrument's effective rate (0 at rate 0).
quint8 TimeByte(quint64 sampleRate, qint64 ps);

// The store: byte 357 from tCLQV at the record's rate, the stored mark at
// 360, the s32 at 112; the mode and error bits of the options, the other
// bits of 358 and 359 kept.
void WriteOptions(TrigRecord &record, const ESPITrigOptions &options);
ESPITrigOptions ReadOptions(const TrigRecord &record);

// The default record: cleared, the head word, the one-state program, the
// first seven channels of the list (0 for slots the list lacks).
void MakeDefaultRecord(TrigRecord &record, const QVector<int> &channels);
// A record from the eSPI settings block: its rate, timing and packet
// trigger (as event 0); channels CS#, SCLK, I/O 0-3, Alert from the list.
// Bytes past a shorter block read 0 (manual timing 0, no packet trigger),
// channels past a shorter list 0.
void FillFromProtocolSetting(TrigRecord &record, const ProtocolTriggerRecord::Setup &setup);

// The 584-byte block of the record; its timing bytes are those of the
// record's current sample rate (a default record's zeros stay).
QByteArray BuildDeviceBlock(const TrigRecord &record, bool highRate);
void AddRateBytes(const TrigRecord &record, QByteArray &block);

} // namespace ESPITriggerRecord
