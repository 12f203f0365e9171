#include "trigger/protocol/profibus/ui/ProfiBus_ClauseStruct.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/profibus/ui/ProfiBus_TrigObj.h"
#include "trigger/ui/cCounterObj.h"
#include "trigger/ui/cTimerObj.h"

ProfiBus_ClauseStruct::ProfiBus_ClauseStruct(const TrigRecord &record)
    : cClauseTrig_Virtual(record, 12, 8, 12)
{
    for (int i = 0; i < ProfiBusTriggerRecord::kEvents; ++i)
        m_objects.append(new ProfiBus_TrigObj(i, i));
    for (int k = 0; k < 2; ++k)
        m_objects.append(new cCounterObj(8 + k, 8 + k));
    for (int k = 0; k < 2; ++k)
        m_objects.append(new cTimerObj(-1, 10 + k));
}

ProfiBus_ClauseStruct::~ProfiBus_ClauseStruct()
{
    qDeleteAll(m_objects);
}

ProfiBus_TrigObj *ProfiBus_ClauseStruct::Event(int i) const
{
    return i >= 0 && i < ProfiBusTriggerRecord::kEvents ? static_cast<ProfiBus_TrigObj *>(GetTrigObj(i))
                                                        : nullptr;
}

void ProfiBus_ClauseStruct::SetResourceValue(int index, int value)
{
    SetProtocolChannelWord(Record(), ProfiBusTriggerRecord::kLayout, index, value);
}

int ProfiBus_ClauseStruct::GetResourceValue(int index)
{
    return ProtocolChannelWord(Record(), ProfiBusTriggerRecord::kLayout, index);
}

bool ProfiBus_ClauseStruct::ExchangeProtocolBits(bool save)
{
    TrigRecord &record = Record();
    if (save) {
        ExchangeRecord(true, record);
        record.CodeWord = HeaderCode();
        ProfiBusTriggerRecord::WriteOptions(record, options);
        ResolveStateLinks(record);
        record.Flags |= TrigRecord::kFilled;
        filled = true;
    } else {
        ExchangeRecord(false, record);
        SetHeaderCode(record.CodeWord);
        options = ProfiBusTriggerRecord::ReadOptions(record);
        filled = record.Flags & TrigRecord::kFilled;
    }
    return true;
}
