#pragma once

#include "protocol/uhsii/core/UHSIILayout.h"
#include "protocol/ui/cCommonSetDlg.h"

#include <QByteArray>

class KDN_ChannelWidget;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class cProtocolModule;
class cUHSIIParam;

// The UHS-II settings page: the probe, channel and rate choice (the storage
// channel widget), the log filter the instrument applies while it records,
// the data-length filter, the six packet trigger conditions, the CRC16 and
// packet-type error triggers, the three busy-period checks and the two
// supply-voltage checks. The conditions are edited on working copies that
// reach the block in SettingOK with every check state; an accepted
// busy-period or voltage-range dialog writes its values into the block at
// once.
class cUHSIISetDlg : public cCommonSetDlg
{
    Q_OBJECT
public:
    // The module's settings, whose block the page edits; they outlive the
    // page.
    explicit cUHSIISetDlg(cUHSIIParam *settings, QWidget *parent = nullptr);
    ~cUHSIISetDlg() override;

    KDN_ChannelWidget *ProbeChannels() const { return m_probe; }
    // The working copy of a condition record (UHSIILayout::Condition).
    QByteArray WorkingCondition(int condition) const { return m_conditions[condition]; }

public slots:
    void SettingOK() override;
    void SettingDefault() override;

    void on_m_Filter_SetAll_clicked();
    void on_m_Filter_ClearAll_clicked();
    void on_m_TrigCM_CCMD_clicked(bool checked);
    void on_m_TrigCM_DCMD_clicked(bool checked);
    void on_m_TrigCM_MSG_clicked(bool checked);
    void on_m_TrigCM_RES_clicked(bool checked);
    void on_m_TrigSD_CMD_clicked(bool checked);
    void on_m_TrigCM_CCMD_Set_clicked();
    void on_m_TrigCM_DCMD_Set_clicked();
    void on_m_TrigCM_MSG_Set_clicked();
    void on_m_TrigCM_RES_Set_clicked();
    void on_m_TrigSD_CMD_Set_clicked();
    void on_m_TrigSD_RES_Set_clicked();
    void on_m_TrigSD_RES_NACK_0_clicked();
    void on_m_TrigSD_RES_NACK_1_clicked();
    void on_m_TrigSD_RES_NACK_No_clicked();
    void on_m_chk_BusyTimeBtn_clicked();
    void on_m_chk_ReadTimeBtn_clicked();
    void on_m_chk_EraseTimeBtn_clicked();
    void on_m_chk_BusyTime_clicked(bool checked);
    void on_m_chk_ReadTime_clicked(bool checked);
    void on_m_chk_EraseTime_clicked(bool checked);
    void on_m_chk_VDD1_Range_clicked();
    void on_m_chk_VDD2_Range_clicked();
    void on_m_chk_VDD1_clicked(bool checked);
    void on_m_chk_VDD2_clicked(bool checked);

private:
    enum BusyKind
    {
        EraseBusy = 0, // CMD38, drawing 0
        ReadBusy = 1,  // CMD18, drawing 1
        WriteBusy = 2, // CMD25, drawing 2
    };

    void BuildForm();
    QWidget *BuildLogFilter();
    QWidget *BuildTriggerGroup();
    void LoadChannelWidget();
    void LoadLengthFilter();
    // The caption of a condition's button while its box is `checked`.
    void ConditionCaption(int condition, bool checked);
    // The condition's summary, read from its working copy.
    QString ConditionText(int condition);
    quint8 *Working(int condition);
    // Runs the legacy SD editor on a condition's 12-byte setting; true
    // when it was accepted and the setting taken.
    bool EditSdCondition(int condition);
    void EditBusyPeriod(int kind);
    void BusyCaption(int kind, bool checked);
    void EditVddRange(int rail);
    void VddCaption(int rail, bool checked);
    quint32 Field(int offset) const;
    void SetField(int offset, quint32 value);

    cUHSIIParam *m_settings;
    quint8 *m_block;
    KDN_ChannelWidget *m_probe = nullptr;
    QByteArray m_conditions[UHSIILayout::kConditionCount];
    qint32 m_responseChoice = 0;

    QGridLayout *m_ChannelGridLayout = nullptr;
    QGroupBox *m_Log_Filter = nullptr;
    QCheckBox *m_logBoxes[UHSIILayout::kLogFilterCount] = {};
    QCheckBox *m_Filter_Unchanged = nullptr;
    QCheckBox *m_FilterPacketLenTxt = nullptr;
    QComboBox *m_FilterPacketLen = nullptr;
    QLabel *m_FilterPacketLen_Bytes = nullptr;
    QGroupBox *m_TrigOn = nullptr;
    // By condition (UHSIILayout::Condition); the SD response has no box.
    QCheckBox *m_condBoxes[UHSIILayout::kConditionCount] = {};
    QPushButton *m_condButtons[UHSIILayout::kConditionCount] = {};
    // "No RES", "NACK=0", "NACK=1".
    QRadioButton *m_responseRadios[3] = {};
    // In block order, offsets 406 to 412.
    QCheckBox *m_checkBoxes[7] = {};
    // By BusyKind and by rail.
    QPushButton *m_busyButtons[3] = {};
    QPushButton *m_vddButtons[2] = {};
};

// The module's settings page (slot 5) on its parameters.
cCommonSetDlg *CreateUHSIISetDlg(cProtocolModule *module);
