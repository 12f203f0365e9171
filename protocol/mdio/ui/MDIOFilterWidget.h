#pragma once

#include "protocol/ui/cCommonFilterDlg.h"

class QCheckBox;
class QLineEdit;
class cProtocolFilter;

// The MDIO filter panel beside the packet list: PHY address, register (or
// device) address and data conditions, each with its "Not", and the
// operations whose rows are hidden. It edits the module's 92-byte block.
class MDIOFilterWidget : public cCommonFilterDlg
{
    Q_OBJECT
public:
    explicit MDIOFilterWidget(cProtocolFilter *filter, QWidget *parent = nullptr);

public slots:
    void FilterApply() override;
    void FilterClear() override;
    void FilterUpdate2UI() override;

private:
    cProtocolFilter *m_filter;
    QLineEdit *m_edPHYAddr;
    QCheckBox *m_CK_NotPHYAddr;
    QLineEdit *m_edREGAddr;
    QCheckBox *m_CK_NotREGAddr;
    QLineEdit *m_edDataValue;
    QCheckBox *m_CK_NotDataValue;
    QCheckBox *m_CK_Addr;
    QCheckBox *m_CK_Read;
    QCheckBox *m_CK_Write;
    QCheckBox *m_CK_RdInc;
};
