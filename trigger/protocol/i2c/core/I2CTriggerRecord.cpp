#include "trigger/protocol/i2c/core/I2CTriggerRecord.h"

#include "trigger/core/ClauseArea.h"

#include <cstring>

namespace I2CTriggerRecord {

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
    return {QStringLiteral("SCL (CH 14)"), QStringLiteral("SDA (CH 15)")};
}

} // namespace I2CTriggerRecord
