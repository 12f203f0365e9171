#pragma once

#include "trigger/protocol/smbus/ui/SMBus_TrigObj.h"

// A PMBus event object: the SMBus object in its PMBus variant (the command
// from the PMBus list, an extended command, no list index).
class PMBus_TrigObj : public SMBus_TrigObj
{
public:
    PMBus_TrigObj(int state, int index) : SMBus_TrigObj(state, index, SMBusTriggerRecord::PMBus) {}
};
