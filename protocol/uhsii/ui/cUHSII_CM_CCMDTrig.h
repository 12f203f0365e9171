#pragma once

#include "protocol/uhsii/core/UHSIITrigCond.h"
#include "protocol/uhsii/ui/UHSIITrigDialog.h"

// The CM-TRAN CCMD condition: read, write or either, the 12-bit I/O
// address and, when its box is checked, the 32-bit payload.
class cUHSII_CM_CCMDTrig : public UHSIICommandTrigDialog<cUHSII_CM_CCMDTrigData>
{
    Q_OBJECT
public:
    // Edits a copy of `record`, brought to its fields' widths.
    explicit cUHSII_CM_CCMDTrig(const cUHSII_CM_CCMDTrigData &record, QWidget *parent = nullptr);

protected:
    void Retranslate() override;
};
