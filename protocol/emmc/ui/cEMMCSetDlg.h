#pragma once

#include "protocol/storage/ui/cStorageSetDlg.h"

#include <memory>

class KDN_ChannelWidget;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class cEMMCParam;
class cProtocolModule;

// The eMMC settings page: the probe and channel widget, the data-length and
// multi-block filters, the trigger choice, the BOOT options, 3-pin mode, bus
// width and DDR, the supply-detect channel and the bus timing tuning. The
// shared storage pieces do the triggers, filter, supply and tuning over the
// eMMC block's offsets; the CMD/DATA group and the error checks reach the
// block when clicked, the rest on OK.
class cEMMCSetDlg : public cStorageSetDlg
{
    Q_OBJECT
public:
    // A page without a module edits parameters of its own.
    explicit cEMMCSetDlg(cEMMCParam *param, QWidget *parent = nullptr);
    ~cEMMCSetDlg() override;

    KDN_ChannelWidget *ProbeChannels() const { return m_probe; }

public slots:
    void SettingOK() override;
    void SettingDefault() override;
    void SetTuningCh() override;

    void on_m_Trig_Err_END_clicked(bool checked);
    void on_m_Trig_Err_CRC7_clicked(bool checked);
    void on_m_Trig_Err_CRC16_clicked(bool checked);
    void on_m_HS400_clicked(bool checked);
    void on_pbCustomCmd_clicked() {}

protected:
    void PrepareTuningRun() override;
    bool OneLineTuning() const override;

private:
    cEMMCSetDlg(std::unique_ptr<cEMMCParam> own, cEMMCParam *param, QWidget *parent);
    void BuildForm();
    void LoadChannelWidget();
    // HS400 is an 8-bit bus with 512-byte blocks.
    bool Hs400() const;
    void ReadMap(quint16 *map) const;
    void WriteMap(const quint16 *map);

    std::unique_ptr<cEMMCParam> m_ownParam;
    cEMMCParam *m_param;
    KDN_ChannelWidget *m_probe = nullptr;
    QGridLayout *m_ChannelGridLayout = nullptr;
    QCheckBox *cbSC = nullptr;
    QCheckBox *m_chk_BootNack = nullptr;
    QCheckBox *m_chk_retainBOOT = nullptr;
    QCheckBox *m_3PinMode = nullptr;
    QPushButton *pbCustomCmd = nullptr;
    QComboBox *m_cbDataPins = nullptr;
    QCheckBox *m_ckDDR = nullptr;
    QComboBox *m_cbDataBlk = nullptr;
    QCheckBox *m_HS400 = nullptr;
    QCheckBox *m_chk_TrigIn = nullptr;
    QLabel *label_2 = nullptr;
    QLabel *label_7 = nullptr;
};

// The module's settings page on its parameters.
cCommonSetDlg *CreateEMMCSetDlg(cProtocolModule *module);
