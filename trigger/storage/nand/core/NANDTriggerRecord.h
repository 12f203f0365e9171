#pragma once

#include "trigger/core/TrigRecord.h"
#include "trigger/protocol/core/ProtocolFamilyBlock.h"

#include <QByteArray>
#include <QVector>

// The protocol-wide settings of the NAND trigger as its clause program
// holds them: the bus options of byte 488, the read timings, the busy
// command list (with the enable flags the record does not keep), the six
// busy-time entries and the switches of byte 130.
struct NANDTrigOptions
{
    bool rbNotMonitored = false;
    bool dqsUsed = false;
    bool ddrStartup = false;
    bool x16 = false;
    bool reverseDqs = false;
    bool reverseRe = false;
    bool optionBit1 = false;
    int treaPs = 0;  // 0-60,000
    int tdqsqPs = 0; // 0-60,000
    quint8 busyCommands[8] = {};
    quint8 busyEnabled[8] = {};
    quint8 busyEntries[6][8] = {};
    bool quickSetup = false;
    bool busyCommandsOn = false;
    bool busyTimeOn = false;
};

// The NAND flash trigger record (type 17, LA mode 320) and its 476-byte
// device block: 40 channel words at 328 (CLE, ALE, RE#, WE#, CE#, R/B#,
// DQS, I/O 0-15), the protocol bytes at 488-562 and eight 33-byte event
// entries at 563. Plain functions of the record, for the dialog, the quick
// environment, the conversion of protocol-analyzer captures and the
// controller's rebuild alike.
namespace NANDTriggerRecord {

const ProtocolFamilyLayout &Layout();

// The trigger clock of a sample rate: the rate up to 200 MHz, above it
// 250 MHz for whole multiples of 250 MHz, else 300 MHz. A rate of 0 (a
// record no capture has set) counts as 200 MHz.
quint64 TriggerClock(quint64 sampleRate);
// Its period in whole picoseconds.
qint64 ClockPeriodPs(quint64 sampleRate);
// A time in the timing-byte form: bits 0-4 whole periods, bits 5-7 eighths
// of a period. A remainder of eight eighths (a period not divisible by 8)
// carries into the whole periods.
quint8 TimingByte(qint64 ps, qint64 periodPs);

// The busy command list as the record keeps it (eight bytes, no flags):
// an unset entry repeats the nearest set entry before it (the first set
// one when none is before it); with none set the list is eight FFh.
void PackBusyCommands(const quint8 *commands, const quint8 *enabled, quint8 *out);
// The reverse: an entry repeating an earlier one counts as unset.
void UnpackBusyCommands(const quint8 *stored, quint8 *commands, quint8 *enabled);
// The list Default gives: 70h, FFh, 78h, 7Bh set, four more 7Bh unset.
void SetDefaultBusyCommands(quint8 *commands, quint8 *enabled, int count);
// Every entry's ticks and enable bit cleared (bits 28-30 kept), no
// commands.
void ResetBusyTimeEntries(quint8 *entries, int count);

// The store of the options (after the events and states): busy-time
// entries (enable bits cleared while the check is off), byte 488, the busy
// lists, the timing bytes at the record's rate, the fixed words, the host
// fields and byte 499.
void WriteOptions(TrigRecord &record, const NANDTrigOptions &options);
// Timings above 60,000 ps read as 60,000.
NANDTrigOptions ReadOptions(const TrigRecord &record);

// The record of a quick environment: cleared, the head word, the
// one-state program, the first count channels of the list (at most 40),
// R/B# monitored and DQS not used.
void MakeDefaultRecord(TrigRecord &record, const QVector<int> &channels, int count);
// A record from a NAND protocol-analyzer parameter block. A field past
// the end of a shorter block takes the module's default.
void FillFromProtocolSetting(TrigRecord &record, const QByteArray &settings);

// The 476-byte block of the record, its timing bytes (489, 490) those of
// the record's current sample rate.
QByteArray BuildDeviceBlock(const TrigRecord &record, bool highRate);
void AddRateBytes(const TrigRecord &record, QByteArray &block);

} // namespace NANDTriggerRecord
