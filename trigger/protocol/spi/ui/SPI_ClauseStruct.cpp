#include "trigger/protocol/spi/ui/SPI_ClauseStruct.h"

#include "trigger/protocol/spi/ui/SPI_TrigObj.h"
#include "trigger/ui/cCounterObj.h"
#include "trigger/ui/cTimerObj.h"

SPI_ClauseStruct::SPI_ClauseStruct(const TrigRecord &record) : cClauseTrig_Virtual(record, 12, 8, 12)
{
    for (int i = 0; i < 8; ++i)
        m_objects.append(new SPI_TrigObj(i, i));
    for (int k = 0; k < 2; ++k)
        m_objects.append(new cCounterObj(8 + k, 8 + k));
    for (int k = 0; k < 2; ++k)
        m_objects.append(new cTimerObj(-1, 10 + k));
}

SPI_ClauseStruct::~SPI_ClauseStruct()
{
    qDeleteAll(m_objects);
}

SPI_TrigObj *SPI_ClauseStruct::Event(int i) const
{
    return i >= 0 && i < 8 ? static_cast<SPI_TrigObj *>(GetTrigObj(i)) : nullptr;
}

void SPI_ClauseStruct::SetResourceValue(int index, int value)
{
    if (index >= 0 && index < 4)
        SPITriggerRecord::SetChannel(Record(), SPITriggerRecord::Signal(index), value);
}

int SPI_ClauseStruct::GetResourceValue(int index)
{
    if (index >= 0 && index < 4)
        return SPITriggerRecord::Channel(Record(), SPITriggerRecord::Signal(index));
    return -1;
}

bool SPI_ClauseStruct::ExchangeProtocolBits(bool save)
{
    TrigRecord &record = Record();
    if (save) {
        ExchangeRecord(true, record);
        record.CodeWord = HeaderCode();
        options.Store(record);
        ResolveStateLinks(record);
        record.Flags |= TrigRecord::kFilled;
        filled = true;
    } else {
        ExchangeRecord(false, record);
        SetHeaderCode(record.CodeWord);
        options.Load(record);
        filled = !options.preset && (record.Flags & TrigRecord::kFilled);
    }
    return true;
}
