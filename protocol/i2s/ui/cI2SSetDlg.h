#pragma once

#include "protocol/ui/cCommonSetDlg.h"

class QComboBox;
class QGridLayout;
class QLabel;
class cI2SParam;

// The I2S settings page: CLK, WS and Data channels, data format, clock edge,
// mode, data bits, frequency range and threshold. It writes the parameters
// only in SettingOK.
class cI2SSetDlg : public cCommonSetDlg
{
    Q_OBJECT
public:
    explicit cI2SSetDlg(cI2SParam *param, QWidget *parent = nullptr);

public slots:
    void SettingOK() override;
    void SettingDefault() override;

private:
    cI2SParam *m_param;
    QComboBox *m_CB_LSB;
    QComboBox *m_CB_CLK;
    QComboBox *m_CB_PCM;
    QComboBox *m_CB_Shift;
    QLabel *m_lbShift;
    QComboBox *m_CB_Bits;
    QComboBox *m_CB_Speed;
    QGridLayout *m_ThresGridLayout;
    QGridLayout *m_ChannelGridLayout;
};
