/*
 * Keeps the twelve objects of a bus family's clause program and moves the program between them and
 * the record copy. The events come from the caller's factory, while the counters and timers are
 * made here. One exchange method serves both directions, and the channel words are reached through
 * the family's layout.
 */
#include "trigger/protocol/ui/ProtocolClauseStruct.h"

#include "trigger/ui/cCounterObj.h"
#include "trigger/ui/cTimerObj.h"

namespace {
constexpr int kFamilyEvents = 8;
constexpr int kFamilyObjects = 12;
constexpr int kFamilyStates = 12;
constexpr int kFamilyFullStates = 8;
} // namespace

ProtocolClauseStruct::ProtocolClauseStruct(const TrigRecord &record, const ProtocolFamilyLayout &layout)
    : cClauseTrig_Virtual(record, kFamilyObjects, kFamilyFullStates, kFamilyStates), m_layout(layout)
{
}

ProtocolClauseStruct::~ProtocolClauseStruct()
{
    // The list owns its objects, including those the factory returned.
    qDeleteAll(m_objects);
}

void ProtocolClauseStruct::AddObjects(const std::function<cTrigObj *(int index)> &makeEvent)
{
    // The order of appending matters: events take positions 0 to 7, counters 8 and 9, timers 10
    // and 11, matching the numbers passed to their constructors.
    for (int i = 0; i < kFamilyEvents; ++i)
        m_objects.append(makeEvent(i));
    for (int k = 0; k < 2; ++k)
        m_objects.append(new cCounterObj(8 + k, 8 + k));
    for (int k = 0; k < 2; ++k)
        m_objects.append(new cTimerObj(-1, 10 + k));
}

void ProtocolClauseStruct::SetResourceValue(int index, int value)
{
    SetProtocolChannelWord(Record(), m_layout, index, value);
}

int ProtocolClauseStruct::GetResourceValue(int index)
{
    return ProtocolChannelWord(Record(), m_layout, index);
}

bool ProtocolClauseStruct::ExchangeProtocolBits(bool save)
{
    TrigRecord &record = Record();
    if (save) {
        ExchangeRecord(true, record);
        record.CodeWord = HeaderCode();
        SaveOptions(record);
        ResolveStateLinks(record);
        // This flag is what a later load reads back into filled.
        record.Flags |= TrigRecord::kFilled;
        filled = true;
    } else {
        ExchangeRecord(false, record);
        SetHeaderCode(record.CodeWord);
        LoadOptions(record);
        filled = record.Flags & TrigRecord::kFilled;
    }
    return true;
}
