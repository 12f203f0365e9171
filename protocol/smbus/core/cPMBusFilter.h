#pragma once

#include "protocol/smbus/core/cSMBusFilter.h"

// The PMBus display filter: SMBus's row test over the PMBus block (no SPD
// condition) and PMBus's command column.
class cPMBusFilter : public cSMBusFilter
{
public:
    explicit cPMBusFilter(cProtocolModule *owner) : cSMBusFilter(owner, SMBusLayout::kPMBusFilter) {}
};
