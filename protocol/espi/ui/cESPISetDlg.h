#pragma once

#include "protocol/ui/cCommonSetDlg.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class VxSpinBox;
class cProtocolParam;

// The eSPI settings page: the start-up I/O and Alert modes, tSHSL and tCLQV,
// the analyzer channel of every signal of up to four buses (the first bus
// whole, the others CS#, Alert# and Reset#), the error triggers and the
// packet trigger, the sample rate and the threshold. Only SettingOK writes
// the parameter block.
class cESPISetDlg : public cCommonSetDlg
{
    Q_OBJECT
public:
    // One spin box per channel-map entry; entry 7 has none.
    static constexpr int kChannelEntries = 18;
    static constexpr int kUnusedEntry = 7;

    explicit cESPISetDlg(cProtocolParam *param, QWidget *parent = nullptr);

    VxSpinBox *ChannelBox(int entry) const;

public slots:
    void SettingOK() override;
    void SettingDefault() override;
    void onChannelEnableChange();
    void on_ckAutoTiming_clicked();
    void on_cbSampleRate_currentIndexChanged(int index);
    void on_bnCustTrigger_clicked();
    void on_ckCustTrigger_clicked();

private:
    void BuildForm();
    void ShowBlock();
    void ShowChannels(const int *entries);
    void ApplyEnablingRules();
    void OpenPacketTrigger();

    cProtocolParam *m_param;
    QComboBox *m_cbIOMode = nullptr;
    QComboBox *m_cbAlertMode = nullptr;
    QSpinBox *m_spTSHSL = nullptr;
    QCheckBox *m_ckAutoTiming = nullptr;
    QLabel *m_lbTCLQV = nullptr;
    QSpinBox *m_spTCLQV = nullptr;
    QCheckBox *m_ckReset[4] = {};
    QGroupBox *m_gbCS[3] = {}; // the 2nd to 4th bus
    QCheckBox *m_ckTrigger[5] = {};
    QCheckBox *m_ckCustTrigger = nullptr;
    QPushButton *m_bnCustTrigger = nullptr;
    QLabel *m_lbPackContent = nullptr;
    QComboBox *m_cbSampleRate = nullptr;
    QGridLayout *m_ThresGridLayout = nullptr;
    VxSpinBox *m_channel[kChannelEntries] = {};
};
