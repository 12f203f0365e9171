#pragma once

#include "trigger/core/cClauseTrig_Virtual.h"
#include "trigger/protocol/core/ProtocolFamilyBlock.h"

#include <functional>

// The clause program of a bus trigger family: the record copy, the
// family's eight event objects (0-7), the two counters (8, 9) and the two
// timers (10, 11), all owned, and the channel words of the family's layout
// as its resources (index k the layout's word k; other indexes are
// ignored, and read -1). A family adds its events and its options.
class ProtocolClauseStruct : public cClauseTrig_Virtual
{
public:
    ProtocolClauseStruct(const TrigRecord &record, const ProtocolFamilyLayout &layout);
    ~ProtocolClauseStruct() override;

    void SetResourceValue(int index, int value) override;
    int GetResourceValue(int index) override;
    // save: the objects and states into the copy, the code word, the
    // family's options, the state links resolved, the filled flag; load:
    // the objects and states, the code word, the options, filled from the
    // flags.
    bool ExchangeProtocolBits(bool save) override;

    bool filled = false;

protected:
    // The family's option fields into the copy's protocol bytes, and back.
    virtual void SaveOptions(TrigRecord &record) = 0;
    virtual void LoadOptions(const TrigRecord &record) = 0;
    // For the family's constructor: its event objects in index order (8 of
    // them), then the counters and timers every family has.
    void AddObjects(const std::function<cTrigObj *(int index)> &makeEvent);

private:
    ProtocolFamilyLayout m_layout;
};
