#pragma once

#include "trigger/core/TrigRecord.h"
#include "trigger/core/cClauseTrig_Virtual.h"
#include "trigger/protocol/core/ProtocolFamilyBlock.h"
#include "trigger/ui/cCounterObj.h"
#include "trigger/ui/cTimerObj.h"

// The clause program of a bus trigger family that keeps its options in one
// struct: eight events of the family's object class (objects 0-7), two
// counters, two timers, the layout's channel words as resources (index k =
// channel word k; other indexes -1, ignored) and the options, which the
// family's record functions move after the objects and states on a save
// and read back on a load.
template <typename Event, typename Options, const ProtocolFamilyLayout &(*LayoutOf)(),
          void (*WriteOptions)(TrigRecord &, const Options &), Options (*ReadOptions)(const TrigRecord &)>
class ProtocolClauseStruct : public cClauseTrig_Virtual
{
public:
    static constexpr int kEvents = 8;

    explicit ProtocolClauseStruct(const TrigRecord &record) : cClauseTrig_Virtual(record, 12, 8, 12)
    {
        for (int i = 0; i < kEvents; ++i)
            m_objects.append(new Event(i, i));
        for (int k = 0; k < 2; ++k)
            m_objects.append(new cCounterObj(8 + k, 8 + k));
        for (int k = 0; k < 2; ++k)
            m_objects.append(new cTimerObj(-1, 10 + k));
    }
    ~ProtocolClauseStruct() override { qDeleteAll(m_objects); }

    void SetResourceValue(int index, int value) override
    {
        SetProtocolChannelWord(Record(), LayoutOf(), index, value);
    }
    int GetResourceValue(int index) override { return ProtocolChannelWord(Record(), LayoutOf(), index); }

    bool ExchangeProtocolBits(bool save) override
    {
        TrigRecord &record = Record();
        if (save) {
            ExchangeRecord(true, record);
            record.CodeWord = HeaderCode();
            WriteOptions(record, options);
            ResolveStateLinks(record);
            record.Flags |= TrigRecord::kFilled;
            filled = true;
        } else {
            ExchangeRecord(false, record);
            SetHeaderCode(record.CodeWord);
            options = ReadOptions(record);
            filled = record.Flags & TrigRecord::kFilled;
        }
        return true;
    }

    Event *EventObject(int i) const
    {
        return i >= 0 && i < kEvents ? static_cast<Event *>(GetTrigObj(i)) : nullptr;
    }

    bool filled = false;
    Options options;
};
