#pragma once

#include "protocol/ui/cCommonSetDlg.h"

class QComboBox;
class QGridLayout;
class cI2CParam;

// The I2C settings page: the SCL and SDA channels (or the instrument's own
// I2C port), the addressing mode and the threshold.
class cI2CSetDlg : public cCommonSetDlg
{
    Q_OBJECT
public:
    explicit cI2CSetDlg(cI2CParam *param, QWidget *parent = nullptr);

    QComboBox *AddrModeBox() const { return m_CB_AddrMode; }

public slots:
    void SettingOK() override;
    void SettingDefault() override;

private:
    cI2CParam *m_param;
    QComboBox *m_CB_AddrMode;
    QGridLayout *m_ThresGridLayout;
    QGridLayout *m_ChannelGridLayout;
};
