#include "trigger/protocol/usb11/ui/USB11_ClauseStruct.h"

#include "trigger/protocol/usb11/core/USB11TriggerLayout.h"
#include "trigger/protocol/usb11/ui/USB11_TrigObj.h"
#include "trigger/ui/cCounterObj.h"
#include "trigger/ui/cTimerObj.h"

USB11_ClauseStruct::USB11_ClauseStruct(const TrigRecord &record) : cClauseTrig_Virtual(record, 12, 8, 12)
{
    for (int i = 0; i < USB11TriggerLayout::kEvents; ++i)
        m_objects.append(new USB11_TrigObj(i, i));
    for (int k = 0; k < 2; ++k)
        m_objects.append(new cCounterObj(8 + k, 8 + k));
    for (int k = 0; k < 2; ++k)
        m_objects.append(new cTimerObj(-1, 10 + k));
}

USB11_ClauseStruct::~USB11_ClauseStruct()
{
    qDeleteAll(m_objects);
}

USB11_TrigObj *USB11_ClauseStruct::Event(int i) const
{
    return i >= 0 && i < USB11TriggerLayout::kEvents ? static_cast<USB11_TrigObj *>(GetTrigObj(i)) : nullptr;
}

void USB11_ClauseStruct::SetResourceValue(int index, int value)
{
    SetProtocolChannelWord(Record(), USB11TriggerRecord::Layout(), index, value);
}

int USB11_ClauseStruct::GetResourceValue(int index)
{
    return ProtocolChannelWord(Record(), USB11TriggerRecord::Layout(), index);
}

bool USB11_ClauseStruct::ExchangeProtocolBits(bool save)
{
    TrigRecord &record = Record();
    if (save) {
        ExchangeRecord(true, record);
        record.CodeWord = HeaderCode();
        USB11TriggerRecord::WriteOptions(record, options);
        ResolveStateLinks(record);
        record.Flags |= TrigRecord::kFilled;
        filled = true;
    } else {
        ExchangeRecord(false, record);
        SetHeaderCode(record.CodeWord);
        options = USB11TriggerRecord::ReadOptions(record);
        filled = record.Flags & TrigRecord::kFilled;
    }
    return true;
}
