#pragma once

#include "protocol/uhsii/core/UHSIITrigCond.h"
#include "protocol/uhsii/ui/UHSIITrigDialog.h"

// The MSG condition: one message kind of the kind table and the direction
// it is sent in.
class cUHSII_MSGTrig : public UHSIIRecordDialog<cUHSII_MSGTrigData>
{
    Q_OBJECT
public:
    static constexpr int kDirections = 3;

    // Edits a copy of `record` (a stored kind or direction out of range
    // reads as the first).
    explicit cUHSII_MSGTrig(const cUHSII_MSGTrigData &record, QWidget *parent = nullptr);

protected:
    void LoadControls() override;
    void StoreControls() override;
    void Retranslate() override;

private:
    QGroupBox *m_directionGroup;
    // The kinds in ErrorKind order, then the directions in Direction order.
    QRadioButton *m_buttons[cUHSII_MSGTrigData::kKindCount + kDirections];
};
