#pragma once

#include "trigger/core/TrigRecord.h"
#include "trigger/core/cClauseTrig_Virtual.h"
#include "trigger/protocol/core/ProtocolFamilyBlock.h"
#include "trigger/ui/cCounterObj.h"
#include "trigger/ui/cTimerObj.h"

// The clause program behind a bus family's dialog: eight events of the
// family's object class (objects 0-7), the two counters and two timers,
// the family's options, and the exchange every bus family shares; the
// family names how its options go into the record and back. The channel
// words are the layout's. A family that offers fewer full states hands
// their count; the clause area keeps the layout of eight.
template <typename EventObject, typename Options> class ProtocolClauseStruct : public cClauseTrig_Virtual
{
public:
    using WriteOptions = void (*)(TrigRecord &, const Options &);
    using ReadOptions = Options (*)(const TrigRecord &);

    ProtocolClauseStruct(const TrigRecord &record, const ProtocolFamilyLayout &layout, WriteOptions write,
                         ReadOptions read, int fullStates = 8)
        : cClauseTrig_Virtual(record, 12, fullStates, 12), m_layout(layout), m_write(write), m_read(read)
    {
        for (int i = 0; i < kEvents; ++i)
            m_objects.append(new EventObject(i, i));
        for (int k = 0; k < 2; ++k)
            m_objects.append(new cCounterObj(8 + k, 8 + k));
        for (int k = 0; k < 2; ++k)
            m_objects.append(new cTimerObj(-1, 10 + k));
    }
    ~ProtocolClauseStruct() override { qDeleteAll(m_objects); }

    void SetResourceValue(int index, int value) override { SetProtocolChannelWord(Record(), m_layout, index, value); }
    int GetResourceValue(int index) override { return ProtocolChannelWord(Record(), m_layout, index); }

    bool ExchangeProtocolBits(bool save) override
    {
        TrigRecord &record = Record();
        if (save) {
            ExchangeRecord(true, record);
            record.CodeWord = HeaderCode();
            m_write(record, options);
            ResolveStateLinks(record);
            record.Flags |= TrigRecord::kFilled;
            filled = true;
        } else {
            ExchangeRecord(false, record);
            SetHeaderCode(record.CodeWord);
            options = m_read(record);
            filled = record.Flags & TrigRecord::kFilled;
        }
        return true;
    }

    EventObject *Event(int i) const
    {
        return i >= 0 && i < kEvents ? static_cast<EventObject *>(GetTrigObj(i)) : nullptr;
    }

    bool filled = false;
    Options options;

private:
    static constexpr int kEvents = 8;

    ProtocolFamilyLayout m_layout;
    WriteOptions m_write;
    ReadOptions m_read;
};
