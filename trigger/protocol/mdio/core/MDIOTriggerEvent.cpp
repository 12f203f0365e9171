#include "trigger/protocol/mdio/core/MDIOTriggerEvent.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/core/AddressCondition.h"
#include "trigger/protocol/mdio/core/MDIOTriggerLayout.h"

using namespace MDIOTriggerLayout;

void MDIOTriggerEvent::Store(TrigRecord &record, int i) const
{
    if (i < 0 || i >= kEvents)
        return;
    quint8 *b = ClauseArea::Bytes(record);
    quint8 *e = b + Entry(i);
    e[kEntryStOp] = quint8((opBits & kOpBits) | (stValue ? kStValue : 0) | (compareSt ? kCompareSt : 0));
    e[kEntryPhy] = quint8((phy & kAddressBits) | (phyNegate ? kNegate : 0));
    e[kEntryPhy2] = quint8(phy2 & kAddressBits);
    e[kEntryReg] = quint8((reg & kAddressBits) | (regNegate ? kNegate : 0));
    e[kEntryReg2] = quint8(reg2 & kAddressBits);
    e[kEntryData] = quint8(data >> 8);
    e[kEntryData + 1] = quint8(data);
    e[kEntryDataCare] = quint8(dataCare >> 8);
    e[kEntryDataCare + 1] = quint8(dataCare);
    b[kRegModes + i] = regMode;
    b[kPhyModes + i] = phyMode;
}

void MDIOTriggerEvent::Load(const TrigRecord &record, int i)
{
    if (i < 0 || i >= kEvents)
        return;
    const quint8 *b = ClauseArea::Bytes(record);
    const quint8 *e = b + Entry(i);
    opBits = e[kEntryStOp] & kOpBits;
    stValue = e[kEntryStOp] & kStValue;
    compareSt = e[kEntryStOp] & kCompareSt;
    phy = e[kEntryPhy] & kAddressBits;
    phyNegate = e[kEntryPhy] & kNegate;
    phy2 = e[kEntryPhy2] & kAddressBits;
    reg = e[kEntryReg] & kAddressBits;
    regNegate = e[kEntryReg] & kNegate;
    reg2 = e[kEntryReg2] & kAddressBits;
    data = quint16(e[kEntryData] << 8 | e[kEntryData + 1]);
    dataCare = quint16(e[kEntryDataCare] << 8 | e[kEntryDataCare + 1]);
    phyMode = quint8(AddressCompare::ClampMode(b[kPhyModes + i]));
    regMode = quint8(AddressCompare::ClampMode(b[kRegModes + i]));
}
