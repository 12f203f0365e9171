#pragma once

#include "protocol/ui/cCommonSetDlg.h"

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class cUSBPDParam;

// The USB PD settings page: the analyzer channel of the CC line with its
// live data-rate reading, the data rate in Kbps, "Show 5b value" and the
// threshold. Only SettingOK writes the parameter block; a data rate the
// device block cannot be built from is shown red and not stored.
class cUSBPDSetDlg : public cCommonSetDlg
{
    Q_OBJECT
public:
    explicit cUSBPDSetDlg(cUSBPDParam *param, QWidget *parent = nullptr);

    // Whether the data-rate entry holds a rate that OK stores.
    bool DataRateAccepted() const;

public slots:
    void SettingOK() override;
    void SettingDefault() override;

private slots:
    void MarkDataRate();

private:
    cUSBPDParam *m_param;
    QGridLayout *m_ChannelGridLayout;
    QGridLayout *m_ThresGridLayout;
    QGroupBox *m_options;
    QCheckBox *m_CK_5b;
    QLineEdit *m_rateEdit = nullptr;
};
