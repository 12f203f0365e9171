#pragma once

#include "protocol/uhsii/core/UHSIITrigCond.h"
#include "protocol/uhsii/ui/UHSIITrigDialog.h"

// The CM-TRAN CCMD condition: read, write or either, the 12-bit I/O
// address and, when its box is checked, the 32-bit payload.
class cUHSII_CM_CCMDTrig : public UHSIITrigDialog
{
    Q_OBJECT
public:
    // Edits a copy of `record`, brought to its fields' widths.
    explicit cUHSII_CM_CCMDTrig(const cUHSII_CM_CCMDTrigData &record, QWidget *parent = nullptr);

    const cUHSII_CM_CCMDTrigData &Record() const { return m_record; }

protected:
    void LoadControls() override;
    void StoreControls() override;
    void ResetRecord() override;
    void Retranslate() override;

private:
    cUHSII_CM_CCMDTrigData m_record;
    RwChoice m_rw;
    PatternRows m_rows; // I/O address; payload
};
