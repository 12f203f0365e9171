#include "trigger/protocol/i2c/ui/I2C_ClauseStruct.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/i2c/core/I2CTriggerRecord.h"
#include "trigger/protocol/i2c/ui/I2C_TrigObj.h"

using namespace I2CTriggerRecord;

I2C_ClauseStruct::I2C_ClauseStruct(const TrigRecord &record) : ProtocolClauseStruct(record, kLayout)
{
    AddObjects([](int i) { return new I2C_TrigObj(i, i); });
}

I2C_TrigObj *I2C_ClauseStruct::Event(int i) const
{
    return i >= 0 && i < 8 ? static_cast<I2C_TrigObj *>(GetTrigObj(i)) : nullptr;
}

void I2C_ClauseStruct::SaveOptions(TrigRecord &record)
{
    quint8 *b = ClauseArea::Bytes(record);
    quint8 conditions = b[kConditions] & quint8(~(kAck | kNack | kRepeatedStart | kStart | kStop | 0x40));
    conditions |= (ack ? kAck : 0) | (nack ? kNack : 0) | (repeatedStart ? kRepeatedStart : 0) |
                  (start ? kStart : 0) | (stop ? kStop : 0);
    b[kConditions] = conditions;
    b[kConditions2] &= 0x1F;
    b[kPortFlag] = i2cPort ? 1 : 0;
}

void I2C_ClauseStruct::LoadOptions(const TrigRecord &record)
{
    const quint8 *b = ClauseArea::Bytes(record);
    const quint8 conditions = b[kConditions];
    ack = conditions & kAck;
    nack = conditions & kNack;
    repeatedStart = conditions & kRepeatedStart;
    start = conditions & kStart;
    stop = conditions & kStop;
    i2cPort = b[kPortFlag] != 0;
}
