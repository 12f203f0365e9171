/*
 * Reads and writes the I2C fields of a trigger record in place, at fixed byte offsets of its
 * clause area, and packs the data bytes of an event entry. The functions keep no state of their
 * own: what one writes into the record another reads back. A protocol setup becomes a record by
 * writing the defaults first and the channels after, because the defaults clear everything.
 * PackEntryData and UnpackEntryData are a pair and must agree on the count held in entry byte 8.
 */
#include "trigger/protocol/i2c/core/I2CTriggerRecord.h"

#include "trigger/core/ClauseArea.h"

#include <cstring>

namespace I2CTriggerRecord {

void WriteOptions(TrigRecord &record, const Options &options)
{
    quint8 *b = ClauseArea::Bytes(record);
    // The mask leaves just bits 0 and 7 of the old byte, so a condition no longer chosen is
    // cleared before the chosen ones are set: start and stop together add 0x20 + 0x08 = 0x28.
    quint8 conditions = b[kConditions] & quint8(~(kAck | kNack | kRepeatedStart | kStart | kStop | 0x40));
    conditions |= (options.ack ? kAck : 0) | (options.nack ? kNack : 0) |
                  (options.repeatedStart ? kRepeatedStart : 0) | (options.start ? kStart : 0) |
                  (options.stop ? kStop : 0);
    b[kConditions] = conditions;
    b[kConditions2] &= 0x1F;
    b[kPortFlag] = options.i2cPort ? 1 : 0;
}

Options ReadOptions(const TrigRecord &record)
{
    const quint8 *b = ClauseArea::Bytes(record);
    const quint8 conditions = b[kConditions];
    Options options;
    options.ack = conditions & kAck;
    options.nack = conditions & kNack;
    options.repeatedStart = conditions & kRepeatedStart;
    options.start = conditions & kStart;
    options.stop = conditions & kStop;
    options.i2cPort = b[kPortFlag] != 0;
    return options;
}

qint32 SclChannel(const TrigRecord &record)
{
    return ProtocolChannelWord(record, kLayout, 0);
}

qint32 SdaChannel(const TrigRecord &record)
{
    return ProtocolChannelWord(record, kLayout, 1);
}

void SetSclChannel(TrigRecord &record, qint32 channel)
{
    SetProtocolChannelWord(record, kLayout, 0, channel);
}

void SetSdaChannel(TrigRecord &record, qint32 channel)
{
    SetProtocolChannelWord(record, kLayout, 1, channel);
}

bool UsesPort(const TrigRecord &record)
{
    return ClauseArea::Bytes(record)[kPortFlag] != 0;
}

void MakeRateDefaultRecord(TrigRecord &record, bool i2cPort)
{
    // Must come before the other writes, which it would otherwise wipe out.
    std::memset(&record, 0, sizeof record);
    quint8 *b = ClauseArea::Bytes(record);
    ClauseArea::WriteU32(b, kHeadWord);
    b[kConditions] = kStart;
    SetSclChannel(record, 0);
    SetSdaChannel(record, 1);
    b[kPortFlag] = i2cPort ? 1 : 0;
}

void FillFromProtocolSetting(TrigRecord &record, const ProtocolTriggerRecord::Setup &setup)
{
    MakeRateDefaultRecord(record, setup.port);
    ClauseArea::WriteU64(ClauseArea::Bytes(record) + 232, 200000000ull);
    // A list with one channel is ignored as a whole; SCL and SDA then keep the defaults 0 and 1.
    if (setup.channels.size() >= 2) {
        SetSclChannel(record, setup.channels[0]);
        SetSdaChannel(record, setup.channels[1]);
    }
}

QByteArray BuildDeviceBlock(const TrigRecord &record, bool highRate)
{
    return BuildProtocolDeviceBlock(record, kLayout, highRate);
}

int GetTrigChannel()
{
    return kPortScl;
}

QStringList GetChannelLabels()
{
    return PortChannelLabels(QStringLiteral("SCL"), QStringLiteral("SDA"));
}

QStringList PortChannelLabels(const QString &clock, const QString &data)
{
    return {QStringLiteral("%1 (CH %2)").arg(clock).arg(kPortScl),
            QStringLiteral("%1 (CH %2)").arg(data).arg(kPortSda)};
}

// Scans from the last byte, so an uncared byte in between still counts: care FF 00 F0 00 gives 3,
// and all zero gives 0.
int DataCount(const quint8 care[4])
{
    for (int k = 3; k >= 0; --k) {
        if (care[k] != 0)
            return k + 1;
    }
    return 0;
}

quint8 PackEntryData(quint8 *entry, const quint8 data[4], const quint8 care[4], bool fixed, int offset)
{
    std::memcpy(entry + 9, data, 4);
    std::memcpy(entry + 13, care, 4);
    const int n = DataCount(care);
    // With n = 2, data 50 A1 00 00 becomes 00 00 50 A1. Source and target overlap for n = 3, hence
    // memmove. Counts 0 and 4 need no shift.
    if (n >= 1 && n <= 3) {
        for (quint8 *field : {entry + 9, entry + 13}) {
            std::memmove(field + 4 - n, field, size_t(n));
            std::memset(field, 0, size_t(4 - n));
        }
    }
    // A negative offset is kept as 0 and 300 as 251, so the sum below reaches at most 4 + 251 =
    // 255.
    const quint8 kept = quint8(qBound(0, offset, kMaxOffset));
    entry[0] = quint8((entry[0] & 0x7F) | (fixed ? 0x80 : 0));
    entry[8] = quint8(n + kept);
    return kept;
}

void UnpackEntryData(const quint8 *entry, int offset, quint8 data[4], quint8 care[4])
{
    std::memcpy(data, entry + 9, 4);
    std::memcpy(care, entry + 13, 4);
    // A wrapped byte still gives its count: four bytes at offset 255 were stored as 259 - 256 = 3,
    // and (3 - 255) & 0xFF is 4 again. A result outside 1-3 leaves the bytes as they lie in the
    // entry.
    const int n = (entry[8] - offset) & 0xFF;
    if (n >= 1 && n <= 3) {
        for (quint8 *field : {data, care}) {
            std::memmove(field, field + 4 - n, size_t(n));
            std::memset(field + n, 0, size_t(4 - n));
        }
    }
}

} // namespace I2CTriggerRecord
