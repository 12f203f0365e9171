#pragma once

#include "trigger/storage/sd/core/SDProbeSetting.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;
class VxSpinBox;

// The probe and channel dialog of the SD / eMMC data trigger ("Probe
// Select"): the SD 4.0 probe or the MMC probe on its SD 3.0 adapter (fixed
// wiring, SD only), the MMC probe (a signal per probe channel, eMMC only) or
// the LA probe (any channel per signal). After an accepted exec() Setting()
// holds the choice; nothing leaves the dialog otherwise.
class SD_ChSetting : public QDialog
{
    Q_OBJECT

public:
    SD_ChSetting(int channelCount, bool highRate, bool emmc, const SDProbeSetting &setting,
                 QWidget *parent = nullptr);

    SDProbeSetting Setting() const { return m_setting; }

    // What tests drive.
    QRadioButton *ProbeButton(int kind) const;
    VxSpinBox *LaBox(int signal) const { return m_la[size_t(signal)]; }
    QComboBox *MmcList(int list) const { return m_mmc[size_t(list)]; }
    VxSpinBox *FixedBox(int signal) const { return m_fixed[size_t(signal)]; }
    QWidget *LaRows() const { return wdChSetting; }
    QWidget *FixedRows() const { return wdChSettingSD; }
    QWidget *MmcRows() const { return wdChSettingMMC; }
    QLabel *Picture(int kind) const;

public slots:
    void on_bnDefault_clicked();
    void on_ProbeTypeChanged();
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void on_MMCChSelChanged(int index);

private:
    void ApplySetting(const SDProbeSetting &setting);
    void UpdateProbeView();
    void SetMmcChoices(const std::array<int, SDProbeSetting::kMmcChannels> &choices);
    int CheckedKind() const;

    bool m_highRate;
    bool m_emmc;
    SDProbeSetting m_setting;
    QRadioButton *raSDTip = nullptr;
    QRadioButton *raSD30Tip = nullptr;
    QRadioButton *raMMCTip = nullptr;
    QRadioButton *raLATip = nullptr;
    QLabel *lbSD = nullptr;
    QLabel *lbSD30 = nullptr;
    QLabel *lbMMC = nullptr;
    QLabel *lbLA = nullptr;
    QWidget *wdChSetting = nullptr;
    QWidget *wdChSettingSD = nullptr;
    QWidget *wdChSettingMMC = nullptr;
    std::array<VxSpinBox *, SDProbeSetting::kSignals> m_la{};
    std::array<QWidget *, SDProbeSetting::kSignals> m_laRows{};
    std::array<VxSpinBox *, SDProbeSetting::kFixedSignals> m_fixed{};
    std::array<QComboBox *, SDProbeSetting::kMmcChannels> m_mmc{};
    std::array<int, SDProbeSetting::kMmcChannels> m_remembered{};
    bool m_swapping = false;
};
