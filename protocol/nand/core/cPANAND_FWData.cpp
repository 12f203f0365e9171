#include "protocol/nand/core/cPANAND_FWData.h"

#include "protocol/nand/core/NANDLayout.h"

cPANAND_FWData::cPANAND_FWData(cProtocolModule *owner, int fieldCount) : cPAFWData(owner, fieldCount)
{
    SetTriggerMarkBit(true);
}

cPANAND_FWData::~cPANAND_FWData() = default;

int cPANAND_FWData::LineBit() const
{
    return NANDLayout::kLineBit;
}

void cPANAND_FWData::ConsumeRecord() {}

void cPANAND_FWData::ClosePacket() {}
