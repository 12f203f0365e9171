#pragma once

#include "protocol/uhsii/core/UHSIITrigCond.h"
#include "protocol/uhsii/ui/UHSIITrigDialog.h"

// The CM-TRAN DCMD condition: read, write or either, the 4-bit transfer
// mode and, when its box is checked, the 32-bit data address.
class cUHSII_CM_DCMDTrig : public UHSIICommandTrigDialog<cUHSII_CM_DCMDTrigData>
{
    Q_OBJECT
public:
    // Edits a copy of `record`, brought to its fields' widths.
    explicit cUHSII_CM_DCMDTrig(const cUHSII_CM_DCMDTrigData &record, QWidget *parent = nullptr);

protected:
    void Retranslate() override;
};
