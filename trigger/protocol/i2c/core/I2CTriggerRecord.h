#pragma once

#include "trigger/core/ProtocolTriggerRecord.h"
#include "trigger/core/TrigRecord.h"
#include "trigger/protocol/core/ProtocolFamilyBlock.h"

#include <QByteArray>
#include <QStringList>

// The I2C trigger's record (trigger type 8, LA mode 600) and its 299-byte
// device block: SCL and SDA words at 329 and 333, the I2C-port flag at 328,
// the simple conditions at 337, the eight 18-byte event entries at 355, the
// address mode and byte offset of each event at 113 + i and 121 + i. Plain
// functions of the record, for the trigger dialog and for any caller that
// fills or sends an I2C trigger without it.
//
// The buses that run on I2C's wire (SMBus, PMBus, HID over I2C) keep the
// same head word, channel words, port flag, simple conditions, entries and
// block: they call these functions and name the port's signals their own
// way (PortChannelLabels).
namespace I2CTriggerRecord {

constexpr int kType = 8;
constexpr int kModeId = 600;
constexpr int kBlockSize = 299;
constexpr quint16 kCodeWord = 100;
constexpr quint32 kHeadWord = 0x6508F0;

constexpr int kModeBytes = 113;
constexpr int kOffsetBytes = 121;
constexpr int kPortFlag = 328;
constexpr int kSclWord = 329;
constexpr int kSdaWord = 333;
constexpr int kConditions = 337;
constexpr int kConditions2 = 338;
constexpr int kEntries = 355;
constexpr int kEntrySize = 18;
// The largest fixed offset: its byte (data count + offset) holds up to 255
// with four data bytes.
constexpr int kMaxOffset = 251;

// Simple conditions, bits of record byte 337.
constexpr quint8 kNack = 1u << 1;
constexpr quint8 kAck = 1u << 2;
constexpr quint8 kStop = 1u << 3;
constexpr quint8 kRepeatedStart = 1u << 4;
constexpr quint8 kStart = 1u << 5;

// The port feeds SCL into channel 14 and SDA into 15.
constexpr int kPortScl = 14;
constexpr int kPortSda = 15;

constexpr ProtocolFamilyLayout kLayout{kBlockSize, 2, kSclWord, kConditions, 18, kEntries, 8 * kEntrySize};
static_assert(kLayout.PackedSize() == kBlockSize, "I2C block size");

// The simple conditions and the port choice the dialog edits.
struct Options
{
    bool start = false;
    bool repeatedStart = false;
    bool stop = false;
    bool ack = false;
    bool nack = false;
    bool i2cPort = false;
};

// Writes the conditions at 337 (its other bits kept but bit 6), clears
// bits 5-7 of 338 and writes the port flag at 328, as a save does.
void WriteOptions(TrigRecord &record, const Options &options);
Options ReadOptions(const TrigRecord &record);

qint32 SclChannel(const TrigRecord &record);
qint32 SdaChannel(const TrigRecord &record);
void SetSclChannel(TrigRecord &record, qint32 channel);
void SetSdaChannel(TrigRecord &record, qint32 channel);
bool UsesPort(const TrigRecord &record);

// The I2C defaults: the record cleared (its sample rate too), the head
// word, start as the simple condition, SCL 0, SDA 1, the port choice.
void MakeRateDefaultRecord(TrigRecord &record, bool i2cPort);
// A record from a protocol-analyzer setup: the defaults, the second rate
// 200,000,000, SCL and SDA the setup's first two channels (0 and 1 for a
// list too short; the list counts also with the port chosen).
void FillFromProtocolSetting(TrigRecord &record, const ProtocolTriggerRecord::Setup &setup);
// The block from the record alone.
QByteArray BuildDeviceBlock(const TrigRecord &record, bool highRate);
// The channel the port feeds SCL into, and the labels of the port's two
// channels.
int GetTrigChannel();
QStringList GetChannelLabels();
// The port's two labels for a bus on I2C's wire: "<clock> (CH 14)" and
// "<data> (CH 15)".
QStringList PortChannelLabels(const QString &clock, const QString &data);

// The data of an event entry (18 bytes, at 355 + 18 i) as every bus on
// I2C's wire stores it: data fields 1-4 with their care bytes, the count of
// the fields up to the last cared one (DataCount), right-aligned in entry
// bytes 9-12 and 13-16 when fewer than four, entry byte 8 = count + offset
// and bit 7 of byte 0 = fixed. The offset is held at kMaxOffset so that the
// byte never wraps; PackEntryData answers the offset it kept.
int DataCount(const quint8 care[4]);
quint8 PackEntryData(quint8 *entry, const quint8 data[4], const quint8 care[4], bool fixed, int offset);
// Entry bytes 9-16 back into fields 1-4 for an event whose stored offset
// is `offset`: the count is (byte 8 − offset) modulo 256, so that an offset
// an older program stored above 251 (its byte wrapped) still reads right.
void UnpackEntryData(const quint8 *entry, int offset, quint8 data[4], quint8 care[4]);

} // namespace I2CTriggerRecord
