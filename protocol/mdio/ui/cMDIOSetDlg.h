#pragma once

#include "protocol/ui/cCommonSetDlg.h"

class QCheckBox;
class cProtocolParam;

// The MDIO settings page: MDC and MDIO on two logic channels, whether
// turnaround errors are let through, and the threshold. It edits the
// module's 416-byte parameter block.
class cMDIOSetDlg : public cCommonSetDlg
{
    Q_OBJECT
public:
    explicit cMDIOSetDlg(cProtocolParam *param, QWidget *parent = nullptr);

public slots:
    void SettingOK() override;
    void SettingDefault() override;

private:
    cProtocolParam *m_param;
    QCheckBox *m_ckBypassTAErr;
};
