#pragma once

#include "protocol/uhsii/core/UHSIITrigCond.h"
#include "protocol/uhsii/ui/UHSIITrigDialog.h"

// The CM-TRAN DCMD condition: read, write or either, the 4-bit transfer
// mode and, when its box is checked, the 32-bit data address.
class cUHSII_CM_DCMDTrig : public UHSIITrigDialog
{
    Q_OBJECT
public:
    // Edits a copy of `record`, brought to its fields' widths.
    explicit cUHSII_CM_DCMDTrig(const cUHSII_CM_DCMDTrigData &record, QWidget *parent = nullptr);

    const cUHSII_CM_DCMDTrigData &Record() const { return m_record; }

protected:
    void LoadControls() override;
    void StoreControls() override;
    void ResetRecord() override;
    void Retranslate() override;

private:
    cUHSII_CM_DCMDTrigData m_record;
    RwChoice m_rw;
    PatternRows m_rows; // transfer mode; data address
};
