#include "trigger/protocol/can/ui/CAN_ClauseStruct.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/can/core/CANTriggerLayout.h"
#include "trigger/protocol/can/ui/CAN_TrigObj.h"
#include "trigger/ui/cCounterObj.h"
#include "trigger/ui/cTimerObj.h"

using namespace ClauseArea;

CAN_ClauseStruct::CAN_ClauseStruct(const TrigRecord &record) : cClauseTrig_Virtual(record, 12, 8, 12)
{
    for (int i = 0; i < CANTriggerLayout::kEvents; ++i)
        m_objects.append(new CAN_TrigObj(i, i));
    for (int k = 0; k < 2; ++k)
        m_objects.append(new cCounterObj(8 + k, 8 + k));
    for (int k = 0; k < 2; ++k)
        m_objects.append(new cTimerObj(-1, 10 + k));
}

CAN_ClauseStruct::~CAN_ClauseStruct()
{
    qDeleteAll(m_objects);
}

CAN_TrigObj *CAN_ClauseStruct::Event(int i) const
{
    return i >= 0 && i < CANTriggerLayout::kEvents ? static_cast<CAN_TrigObj *>(GetTrigObj(i)) : nullptr;
}

void CAN_ClauseStruct::SetResourceValue(int index, int value)
{
    if (index == 0)
        WriteU32(Bytes(Record()) + CANTriggerLayout::kChannel, quint32(value));
}

int CAN_ClauseStruct::GetResourceValue(int index)
{
    return index == 0 ? int(ReadU32(Bytes(Record()) + CANTriggerLayout::kChannel)) : -1;
}

bool CAN_ClauseStruct::ExchangeProtocolBits(bool save)
{
    TrigRecord &record = Record();
    if (save) {
        ExchangeRecord(true, record);
        record.CodeWord = HeaderCode();
        CANTriggerRecord::WriteOptions(record, options);
        ResolveStateLinks(record);
        record.Flags |= TrigRecord::kFilled;
        filled = true;
    } else {
        ExchangeRecord(false, record);
        SetHeaderCode(record.CodeWord);
        options = CANTriggerRecord::ReadOptions(record);
        filled = record.Flags & TrigRecord::kFilled;
    }
    return true;
}
