#include "trigger/protocol/uart/ui/UART_ClauseStruct.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/uart/core/UARTTriggerLayout.h"
#include "trigger/protocol/uart/ui/UART_TrigObj.h"
#include "trigger/ui/cCounterObj.h"
#include "trigger/ui/cTimerObj.h"

using namespace ClauseArea;

namespace {
constexpr int kUartFullStates = 4;
}

UART_ClauseStruct::UART_ClauseStruct(const TrigRecord &record)
    : cClauseTrig_Virtual(record, 12, kUartFullStates, 12)
{
    for (int i = 0; i < UARTTriggerLayout::kEvents; ++i)
        m_objects.append(new UART_TrigObj(i, i));
    for (int k = 0; k < 2; ++k)
        m_objects.append(new cCounterObj(8 + k, 8 + k));
    for (int k = 0; k < 2; ++k)
        m_objects.append(new cTimerObj(-1, 10 + k));
}

UART_ClauseStruct::~UART_ClauseStruct()
{
    qDeleteAll(m_objects);
}

UART_TrigObj *UART_ClauseStruct::Event(int i) const
{
    return i >= 0 && i < UARTTriggerLayout::kEvents ? static_cast<UART_TrigObj *>(GetTrigObj(i)) : nullptr;
}

void UART_ClauseStruct::SetResourceValue(int index, int value)
{
    WriteU32(Bytes(Record()) + (index == 0 ? UARTTriggerLayout::kTxChannel : UARTTriggerLayout::kRxChannel),
             quint32(value));
}

int UART_ClauseStruct::GetResourceValue(int index)
{
    return int(
        ReadU32(Bytes(Record()) + (index == 0 ? UARTTriggerLayout::kTxChannel : UARTTriggerLayout::kRxChannel)));
}

bool UART_ClauseStruct::ExchangeProtocolBits(bool save)
{
    TrigRecord &record = Record();
    if (save) {
        ExchangeRecord(true, record);
        record.CodeWord = HeaderCode();
        UARTTriggerRecord::WriteOptions(record, options);
        ResolveStateLinks(record);
        record.Flags |= TrigRecord::kFilled;
        filled = true;
    } else {
        ExchangeRecord(false, record);
        SetHeaderCode(record.CodeWord);
        options = UARTTriggerRecord::ReadOptions(record);
        filled = record.Flags & TrigRecord::kFilled;
    }
    return true;
}
