#include "trigger/protocol/can/ui/CAN_ClauseStruct.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/can/core/CANTriggerLayout.h"
#include "trigger/protocol/can/ui/CAN_TrigObj.h"

using namespace ClauseArea;

CAN_ClauseStruct::CAN_ClauseStruct(const TrigRecord &record)
    : ProtocolClauseStruct(record, CANTriggerRecord::Layout())
{
    AddObjects([](int i) { return new CAN_TrigObj(i, i); });
}

CAN_TrigObj *CAN_ClauseStruct::Event(int i) const
{
    return i >= 0 && i < CANTriggerLayout::kEvents ? static_cast<CAN_TrigObj *>(GetTrigObj(i)) : nullptr;
}

void CAN_ClauseStruct::SaveOptions(TrigRecord &record)
{
    CANTriggerRecord::WriteOptions(record, options);
}

void CAN_ClauseStruct::LoadOptions(const TrigRecord &record)
{
    options = CANTriggerRecord::ReadOptions(record);
}
