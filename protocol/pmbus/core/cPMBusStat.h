#pragma once

#include "protocol/smbus/core/cSMBusStat.h"

// The PMBus statistics: SMBus's tree (per 7-bit address the address row with
// its acknowledge and length details, its "Read" and "Write" rows) under the
// root "PMBus Bus".
class cPMBusStat : public cSMBusStat
{
public:
    explicit cPMBusStat(cProtocolModule *owner) : cSMBusStat(owner, "PMBus Bus") {}
};
