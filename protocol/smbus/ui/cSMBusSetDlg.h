#pragma once

#include "protocol/i2c/ui/cI2CFamilySetDlg.h"

class cSMBusParam;

// The SMBus settings page: SCK and SDA on two channels or the Extended Port,
// the addressing mode, PEC checking and the threshold. The PMBus page is
// this page over PMBus's parameters.
class cSMBusSetDlg : public cI2CFamilySetDlg
{
    Q_OBJECT
public:
    explicit cSMBusSetDlg(cSMBusParam *param, QWidget *parent = nullptr);

public slots:
    void SettingOK() override;
    void SettingDefault() override;

protected:
    cSMBusSetDlg(cSMBusParam *param, const QString &pecText, bool channelsFirst, QWidget *parent);

private:
    cSMBusParam *m_param;
};
