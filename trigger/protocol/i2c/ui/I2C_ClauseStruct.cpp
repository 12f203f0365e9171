#include "trigger/protocol/i2c/ui/I2C_ClauseStruct.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/i2c/core/I2CTriggerRecord.h"
#include "trigger/protocol/i2c/ui/I2C_TrigObj.h"
#include "trigger/ui/cCounterObj.h"
#include "trigger/ui/cTimerObj.h"

using namespace I2CTriggerRecord;

I2C_ClauseStruct::I2C_ClauseStruct(const TrigRecord &record) : cClauseTrig_Virtual(record, 12, 8, 12)
{
    for (int i = 0; i < 8; ++i)
        m_objects.append(new I2C_TrigObj(i, i));
    for (int k = 0; k < 2; ++k)
        m_objects.append(new cCounterObj(8 + k, 8 + k));
    for (int k = 0; k < 2; ++k)
        m_objects.append(new cTimerObj(-1, 10 + k));
}

I2C_ClauseStruct::~I2C_ClauseStruct()
{
    qDeleteAll(m_objects);
}

I2C_TrigObj *I2C_ClauseStruct::Event(int i) const
{
    return i >= 0 && i < 8 ? static_cast<I2C_TrigObj *>(GetTrigObj(i)) : nullptr;
}

void I2C_ClauseStruct::SetResourceValue(int index, int value)
{
    if (index == 0)
        SetSclChannel(Record(), value);
    else if (index == 1)
        SetSdaChannel(Record(), value);
}

int I2C_ClauseStruct::GetResourceValue(int index)
{
    if (index == 0)
        return SclChannel(Record());
    if (index == 1)
        return SdaChannel(Record());
    return -1;
}

bool I2C_ClauseStruct::ExchangeProtocolBits(bool save)
{
    TrigRecord &record = Record();
    quint8 *b = ClauseArea::Bytes(record);
    if (save) {
        ExchangeRecord(true, record);
        record.CodeWord = HeaderCode();
        quint8 conditions = b[kConditions] & quint8(~(kAck | kNack | kRepeatedStart | kStart | kStop | 0x40));
        conditions |= (ack ? kAck : 0) | (nack ? kNack : 0) | (repeatedStart ? kRepeatedStart : 0) |
                      (start ? kStart : 0) | (stop ? kStop : 0);
        b[kConditions] = conditions;
        b[kConditions2] &= 0x1F;
        b[kPortFlag] = i2cPort ? 1 : 0;
        ResolveStateLinks(record);
        record.Flags |= TrigRecord::kFilled;
        filled = true;
    } else {
        ExchangeRecord(false, record);
        SetHeaderCode(record.CodeWord);
        const quint8 conditions = b[kConditions];
        ack = conditions & kAck;
        nack = conditions & kNack;
        repeatedStart = conditions & kRepeatedStart;
        start = conditions & kStart;
        stop = conditions & kStop;
        i2cPort = b[kPortFlag] != 0;
        filled = record.Flags & TrigRecord::kFilled;
    }
    return true;
}
