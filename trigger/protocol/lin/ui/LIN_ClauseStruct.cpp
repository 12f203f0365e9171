/*
 * Holds the objects of the LIN clause program and moves them, the channel word and the options
 * between memory and the record. ExchangeProtocolBits carries both directions, and its load
 * mirrors the save.
 */
#include "trigger/protocol/lin/ui/LIN_ClauseStruct.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/lin/core/LINTriggerLayout.h"
#include "trigger/protocol/lin/ui/LIN_TrigObj.h"
#include "trigger/ui/cCounterObj.h"
#include "trigger/ui/cTimerObj.h"

using namespace ClauseArea;

// The order of appending fixes the object numbers: events 0-7, counters 8-9, timers 10-11. Event()
// casts by that number, so the events must stay first.
LIN_ClauseStruct::LIN_ClauseStruct(const TrigRecord &record) : cClauseTrig_Virtual(record, 12, 8, 12)
{
    for (int i = 0; i < LINTriggerLayout::kEvents; ++i)
        m_objects.append(new LIN_TrigObj(i, i));
    for (int k = 0; k < 2; ++k)
        m_objects.append(new cCounterObj(8 + k, 8 + k));
    for (int k = 0; k < 2; ++k)
        m_objects.append(new cTimerObj(-1, 10 + k));
}

LIN_ClauseStruct::~LIN_ClauseStruct()
{
    qDeleteAll(m_objects);
}

LIN_TrigObj *LIN_ClauseStruct::Event(int i) const
{
    return i >= 0 && i < LINTriggerLayout::kEvents ? static_cast<LIN_TrigObj *>(GetTrigObj(i)) : nullptr;
}

// Resource 0, the channel, is the only one; other indexes are ignored here and read back as -1.
void LIN_ClauseStruct::SetResourceValue(int index, int value)
{
    if (index == 0)
        WriteU32(Bytes(Record()) + LINTriggerLayout::kChannel, quint32(value));
}

int LIN_ClauseStruct::GetResourceValue(int index)
{
    return index == 0 ? int(ReadU32(Bytes(Record()) + LINTriggerLayout::kChannel)) : -1;
}

bool LIN_ClauseStruct::ExchangeProtocolBits(bool save)
{
    TrigRecord &record = Record();
    if (save) {
        ExchangeRecord(true, record);
        record.CodeWord = HeaderCode();
        // WriteOptions uses the sample rate held by this same record for its bit-time counts.
        LINTriggerRecord::WriteOptions(record, options);
        ResolveStateLinks(record);
        record.Flags |= TrigRecord::kFilled;
        filled = true;
    } else {
        ExchangeRecord(false, record);
        SetHeaderCode(record.CodeWord);
        options = LINTriggerRecord::ReadOptions(record);
        filled = record.Flags & TrigRecord::kFilled;
    }
    return true;
}
