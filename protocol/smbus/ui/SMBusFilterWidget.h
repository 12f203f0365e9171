#pragma once

#include "protocol/ui/cCommonFilterDlg.h"

class QCheckBox;
class QLineEdit;
class cSMBusFilter;

// The SMBus filter panel beside the packet list: address and command
// conditions and the boxes that hide non-SPD devices, valid or invalid PEC,
// ACKed or NACKed addresses, and read or write rows. The PMBus panel is this
// panel over PMBus's block, without the SPD box.
class SMBusFilterWidget : public cCommonFilterDlg
{
    Q_OBJECT
public:
    explicit SMBusFilterWidget(cSMBusFilter *filter, QWidget *parent = nullptr);

public slots:
    void FilterApply() override;
    void FilterClear() override;
    void FilterUpdate2UI() override;

protected:
    SMBusFilterWidget(cSMBusFilter *filter, bool withSpd, QWidget *parent);

private:
    cSMBusFilter *m_filter;
    QLineEdit *m_edAddrValue;
    QCheckBox *m_CK_Not7BitAddr;
    QLineEdit *m_edCmdValue;
    QCheckBox *m_CK_NotCmdValue;
    QCheckBox *m_CK_NotSPD = nullptr;
    QCheckBox *m_CK_VAILDPEC;
    QCheckBox *m_CK_INVAILDPEC;
    QCheckBox *m_CK_ACKADDR;
    QCheckBox *m_CK_NACKADDR;
    QCheckBox *m_CK_Read;
    QCheckBox *m_CK_Write;
};
