#pragma once

#include "protocol/ui/cCommonSetDlg.h"

class QGridLayout;
class cCANParam;

// The CAN settings page: the signal's channel or the instrument's CAN port,
// the bit rate and the threshold. It writes the parameters only in
// SettingOK (Update).
class cCANSetDlg : public cCommonSetDlg
{
    Q_OBJECT
public:
    explicit cCANSetDlg(cCANParam *param, QWidget *parent = nullptr);

public slots:
    void SettingOK() override;
    void SettingDefault() override;
    void Update(cCANParam *param);

private:
    cCANParam *m_param;
    QGridLayout *m_ThresGridLayout;
    QGridLayout *m_ChannelGridLayout;
};
