#pragma once

#include "protocol/i2c/ui/cI2CFamilySetDlg.h"

class cProtocolParam;

// The HID over I2C settings page: the I2C family's page (SCK and SDA on two
// channels or the Extended Port, the addressing mode, the threshold) over
// the module's 424-byte parameter block, which has I2C's layout.
class cHIDOverI2CSetDlg : public cI2CFamilySetDlg
{
    Q_OBJECT
public:
    explicit cHIDOverI2CSetDlg(cProtocolParam *param, QWidget *parent = nullptr);

public slots:
    void SettingOK() override;
    void SettingDefault() override;

private:
    cProtocolParam *m_param;
};
