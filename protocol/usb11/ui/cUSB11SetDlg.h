#pragma once

#include "protocol/ui/cCommonSetDlg.h"

class QGridLayout;
class cUSB11Param;

// The USB 1.1 settings page: the D+ and D- channels (or the instrument's
// own port), the data rate (full or low speed) and the threshold.
class cUSB11SetDlg : public cCommonSetDlg
{
    Q_OBJECT
public:
    explicit cUSB11SetDlg(cUSB11Param *param, QWidget *parent = nullptr);

public slots:
    void SettingOK() override;
    void SettingDefault() override;

private:
    cUSB11Param *m_param;
    QGridLayout *m_ChannelGridLayout;
    QGridLayout *m_ThresGridLayout;
};
