#pragma once

#include "protocol/i2c/ui/cI2CFamilySetDlg.h"

class cI2CParam;

// The I2C settings page: the SCL and SDA channels (or the instrument's own
// I2C port), the addressing mode and the threshold.
class cI2CSetDlg : public cI2CFamilySetDlg
{
    Q_OBJECT
public:
    explicit cI2CSetDlg(cI2CParam *param, QWidget *parent = nullptr);

public slots:
    void SettingOK() override;
    void SettingDefault() override;

private:
    cI2CParam *m_param;
};
