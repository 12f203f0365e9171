#include "trigger/protocol/usb11/ui/USB11_ClauseStruct.h"

#include "trigger/protocol/usb11/core/USB11TriggerLayout.h"
#include "trigger/protocol/usb11/ui/USB11_TrigObj.h"

USB11_ClauseStruct::USB11_ClauseStruct(const TrigRecord &record)
    : ProtocolClauseStruct(record, USB11TriggerRecord::Layout())
{
    AddObjects([](int i) { return new USB11_TrigObj(i, i); });
}

USB11_TrigObj *USB11_ClauseStruct::Event(int i) const
{
    return i >= 0 && i < USB11TriggerLayout::kEvents ? static_cast<USB11_TrigObj *>(GetTrigObj(i)) : nullptr;
}

void USB11_ClauseStruct::SaveOptions(TrigRecord &record)
{
    USB11TriggerRecord::WriteOptions(record, options);
}

void USB11_ClauseStruct::LoadOptions(const TrigRecord &record)
{
    options = USB11TriggerRecord::ReadOptions(record);
}
