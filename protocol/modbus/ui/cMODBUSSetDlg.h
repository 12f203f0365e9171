#pragma once

#include "protocol/ui/cSerialLineSetDlg.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class cMODBUSParam;

// The Modbus settings page: the two lines (LA channels or the dedicated
// RS-485 port), the baud rate, the framing mode (RTU, ASCII or RTU with the
// fixed 8N1 format), parity, polarity and threshold.
class cMODBUSSetDlg : public cSerialLineSetDlg
{
    Q_OBJECT
public:
    explicit cMODBUSSetDlg(cMODBUSParam *param, QWidget *parent = nullptr);

    int DialogMode() const { return m_mode; }

public slots:
    void SettingOK() override;
    void SettingDefault() override;
    void on_checkBox_toggled(bool checked);
    void on_m_cb_Mode_currentIndexChanged(int index);

private:
    cMODBUSParam *m_param;
    int m_mode = 0;
    QComboBox *m_cb_Mode;
    QComboBox *m_cb_Parity;
    QComboBox *m_cb_Polarity;
    QCheckBox *m_ckN81;
    QGridLayout *m_ThresGridLayout;
    QGridLayout *m_ChannelGridLayout;
};
