#pragma once

#include "protocol/ui/cCommonSetDlg.h"

class QComboBox;
class QGridLayout;
class cDALIParam;

// The DALI settings page: the line's channel or the instrument's RS-485
// port, the bit rate, the threshold and the polarity. It writes the
// parameters only in SettingOK.
class cDALISetDlg : public cCommonSetDlg
{
    Q_OBJECT
public:
    explicit cDALISetDlg(cDALIParam *param, QWidget *parent = nullptr);

    QComboBox *PolarityBox() const { return m_CB_Polarity; }
    // The rate the page opens with: the stored one, or 1200 bit/s in place
    // of the untouched default.
    static quint32 OpeningRate(const cDALIParam *param);

public slots:
    void SettingOK() override;
    void SettingDefault() override;
    void on_ch_widget_la();
    void on_ch_widget_ext();

private:
    cDALIParam *m_param;
    QComboBox *m_CB_Polarity;
    QGridLayout *m_ThresGridLayout;
    QGridLayout *m_ChannelGridLayout;
};
