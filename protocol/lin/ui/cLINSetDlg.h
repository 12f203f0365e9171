#pragma once

#include "protocol/ui/cCommonSetDlg.h"

class QComboBox;
class QGridLayout;
class QLabel;
class cLINParam;

// The LIN settings page: the channel of the bus, the baud rate, polarity,
// checksum model, LIN version and threshold. A baud rate outside 300 to
// 5,000,000 takes the nearest limit and the page says so.
class cLINSetDlg : public cCommonSetDlg
{
    Q_OBJECT
public:
    explicit cLINSetDlg(cLINParam *param, QWidget *parent = nullptr);

    // What the last confirmation said of the baud rate (empty: the rate was
    // used as given).
    QString BaudNotice() const;

public slots:
    void SettingOK() override;
    void SettingDefault() override;

private:
    cLINParam *m_param;
    QComboBox *m_cb_Polarity;
    QComboBox *m_cb_Chksum;
    QComboBox *m_cb_Ver;
    QLabel *m_baudNotice;
    QGridLayout *m_ChannelGridLayout;
    QGridLayout *m_ThresGridLayout;
};
