#pragma once

#include "protocol/ui/cCommonSetDlg.h"
#include "storage/core/cCustNANDData.h"

class KDN_ChannelWidget;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QMouseEvent;
class QPushButton;
class cNANDParam;
class cProtocolModule;

// The NAND module's settings page: the chosen part (vendor, start-up mode,
// timings), the probe and channel choice of the storage channel widget, the
// trigger switches (CMD/ADDR/DATA condition, busy-time check, VCC1 and VCC2
// drops), the data-length limit of the packet list and the options (VCC
// detect channels, READ STATUS removal during busy, row addressing). The
// controls reach the settings block in SettingOK; an accepted part, trigger,
// busy-time, voltage or row-addressing dialog writes its fields at once.
class cNANDSetDlg : public cCommonSetDlg
{
    Q_OBJECT
public:
    // The module's settings, whose block the page edits; they outlive the
    // page.
    explicit cNANDSetDlg(cNANDParam *param, QWidget *parent = nullptr);
    ~cNANDSetDlg() override;

    KDN_ChannelWidget *ProbeChannels() const { return m_probe; }

    // The data-length limit stored for a combo index while the limit is on:
    // the entry's bytes ("4096" included); none (32766) for an index past
    // the list.
    static qint32 DataLengthLimit(int index);

    // The row-addressing box's handler under its second name (no control
    // carries it, so it is no slot).
    void on_m_UI_SetRowAddrDetails_clicked(bool on);

public slots:
    void SettingOK() override;
    void SettingDefault() override;
    void CopyPartNANDConfigParam(cCustNANDData data);
    void mouseMoveEvent(QMouseEvent *event) override;
    void on_CustDlgClickOK() override;
    void on_m_BN_Vendors_clicked();
    void on_m_Bn_TriggerOn_clicked();
    void on_m_BN_BusyTimeCheck_clicked();
    void on_m_GP_BusyTimeCheck_clicked(bool on);
    void on_m_CK_Trigger_clicked(bool on);
    void on_m_CK_VDD1RANGE_clicked(bool on);
    void on_m_CK_VDD2RANGE_clicked(bool on);
    void on_m_TrigOn_clicked(bool on);
    void on_m_BN_VDD1RANGE_clicked();
    void on_m_BN_VDD2RANGE_clicked();
    void on_m_FilterPacketLenTxt_clicked(bool on);
    void on_m_CK_RowAddrDetails_clicked(bool on);
    void on_m_BN_SetRowAddrDetails_clicked();

private:
    void BuildForm();
    QWidget *BuildDeviceGroup();
    QWidget *BuildTriggerGroup();
    QWidget *BuildFilterGroup();
    QWidget *BuildOptionGroup();
    void LoadChannelWidget();
    // The part's start-up mode and timings as the description label shows
    // them.
    void ShowPart();
    // The widget's primary block holds a chosen part that ignores R/B# or
    // shares one R/B# line.
    bool ChosenPartWithoutBusy() const;
    void VddCaption(int rail, bool on);
    void EditVddRange(int rail);

    cNANDParam *m_param;
    KDN_ChannelWidget *m_probe = nullptr;

    QGridLayout *m_ChannelGridLayout = nullptr;
    QPushButton *m_BN_Vendors = nullptr;
    QLabel *m_LB_VendorName = nullptr;
    QGroupBox *m_TrigOn = nullptr;
    QCheckBox *m_GP_BusyTimeCheck = nullptr;
    QPushButton *m_BN_BusyTimeCheck = nullptr;
    QCheckBox *m_CK_Trigger = nullptr;
    QPushButton *m_Bn_TriggerOn = nullptr;
    QCheckBox *m_CK_VDD1RANGE = nullptr;
    QPushButton *m_BN_VDD1RANGE = nullptr;
    QCheckBox *m_CK_VDD2RANGE = nullptr;
    QPushButton *m_BN_VDD2RANGE = nullptr;
    QCheckBox *m_FilterPacketLenTxt = nullptr;
    QComboBox *m_FilterPacketLen = nullptr;
    QLabel *m_FilterPacketLen_Bytes = nullptr;
    QCheckBox *m_CK_VoltDetect_VDD1 = nullptr;
    QCheckBox *m_CK_VoltDetect_VDD2 = nullptr;
    QCheckBox *ckReduceReadStatus = nullptr;
    QCheckBox *m_CK_RowAddrDetails = nullptr;
    QPushButton *m_BN_SetRowAddrDetails = nullptr;
};

// The module's settings page (slot 5) on its parameters.
cCommonSetDlg *CreateNANDSetDlg(cProtocolModule *module);
