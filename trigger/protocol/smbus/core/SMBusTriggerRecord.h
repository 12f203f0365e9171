#pragma once

#include "trigger/core/TrigRecord.h"
#include "trigger/protocol/i2c/core/I2CTriggerRecord.h"

#include <QStringList>

// The SMBus trigger (type 26, LA mode 750) and its PMBus variant (type 27,
// LA mode 710): I2C's record, block and defaults (I2CTriggerRecord) with
// the bus's own bytes. SMBus keeps the command list in use at 113 (main
// protocol) and 114 (SPD sub protocol), each event's data offset at
// 115 + i, its command-typed flag at 123 + i and its list index at
// 131 + 2 i; PMBus keeps the offsets at 113 + i and the extended flags at
// 121 + i. Byte 338: bit 7 Check PEC, bit 6 Group Command (PMBus only),
// bits 0-4 as found.
namespace SMBusTriggerRecord {

enum Variant
{
    SMBus,
    PMBus,
};

constexpr int kType = 26;
constexpr int kModeId = 750;
constexpr int kPMBusType = 27;
constexpr int kPMBusModeId = 710;
constexpr quint16 kCodeWord = 100;

constexpr int kMainProtocol = 113;
constexpr int kSubProtocol = 114;
constexpr int kOffsets = 115;
constexpr int kTypedFlags = 123;
constexpr int kListIndices = 131;
constexpr int kPMBusOffsets = 113;
constexpr int kExtendedFlags = 121;

constexpr quint8 kCheckPec = 1u << 7;
constexpr quint8 kGroupCommand = 1u << 6;

// The command lists of the SMBus dialog's "Protocols Select".
enum MainProtocol : quint8
{
    PlainSMBus = 0,
    SmartBattery = 1,
    Spd = 2,
};
constexpr int kMainProtocols = 3;
constexpr int kSubProtocols = 5;

struct Options
{
    I2CTriggerRecord::Options bus;
    bool checkPec = false;
    bool groupCommand = false;
    quint8 mainProtocol = PlainSMBus;
    quint8 subProtocol = 0;
};

// A save's option bytes: I2C's at 337 and 328, Check PEC into 338 (bits 5
// and 6 cleared), the two protocol choices at 113 and 114.
void WriteOptions(TrigRecord &record, const Options &options);
// A stored protocol choice beyond its list reads as the list's first.
Options ReadOptions(const TrigRecord &record);
// PMBus: Check PEC and Group Command into 338 (bit 5 cleared), no protocol
// choices; both read back as stored.
void WritePMBusOptions(TrigRecord &record, const Options &options);
Options ReadPMBusOptions(const TrigRecord &record);

QStringList ChannelLabels(Variant variant);

} // namespace SMBusTriggerRecord
