#pragma once

#include "protocol/uhsii/core/UHSIITrigCond.h"
#include "protocol/uhsii/ui/UHSIITrigDialog.h"

// The CM-TRAN RES condition: a NACK, or an acknowledged response by its
// 12-bit I/O address and, when its box is checked, its 32-bit payload; the
// address and payload controls can be used only while "NACK = 0" is chosen.
class cUHSII_CM_RESTrig : public UHSIIPatternRowsDialog<cUHSII_CM_RESTrigData>
{
    Q_OBJECT
public:
    // Edits a copy of `record`, brought to its fields' widths.
    explicit cUHSII_CM_RESTrig(const cUHSII_CM_RESTrigData &record, QWidget *parent = nullptr);

protected:
    void LoadControls() override;
    void StoreControls() override;
    void Retranslate() override;

private:
    QRadioButton *m_nack;
    QRadioButton *m_ack;
    QGroupBox *m_ackGroup;
};
