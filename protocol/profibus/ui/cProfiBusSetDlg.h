#pragma once

#include "protocol/ui/cCommonSetDlg.h"

class QComboBox;
class QGridLayout;
class QLabel;
class cProfiBusParam;

// The PROFIBUS settings page: the bus line (an LA channel, or the RS-485
// port where the device has one), the baud rate, the start bit's polarity
// and the threshold. A baud rate outside the limits takes the nearest one,
// and the page says so.
class cProfiBusSetDlg : public cCommonSetDlg
{
    Q_OBJECT
public:
    explicit cProfiBusSetDlg(cProfiBusParam *param, QWidget *parent = nullptr);

    // What the last OK said of the baud rate (empty: used as given).
    QString BaudNotice() const;

public slots:
    void SettingOK() override;
    void SettingDefault() override;

private:
    bool PortOffered() const;

    cProfiBusParam *m_param;
    QComboBox *m_CB_Polarity;
    QGridLayout *m_ThresGridLayout;
    QGridLayout *m_ChannelGridLayout;
    QLabel *m_baudNotice;
};
