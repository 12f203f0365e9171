#pragma once

#include "protocol/svid/core/cSVIDParam.h"
#include "protocol/ui/cCommonSetDlg.h"

class MultipleVRTableView;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QRadioButton;
class QTableView;
class QToolButton;

// The SVID settings page: the SClk, SData and Alert channels, the threshold,
// the sample rate, the PWM specification and slew rates of one VR or the
// specifications of sixteen VR addresses, and the triggers (parity and stop
// errors, an SVID packet, the VCC drops with their windows). The page edits
// a working copy of the module's parameters; only SettingOK writes them.
class cSVIDSetDlg : public cCommonSetDlg
{
    Q_OBJECT
public:
    explicit cSVIDSetDlg(cSVIDParam *param, QWidget *parent = nullptr);

    MultipleVRTableView *MultipleVRModel() const { return m_multipleModel; }

public slots:
    void SettingOK() override;
    void SettingDefault() override;
    void on_bnSVIDpacket_clicked();
    void on_bnVccRange1_clicked();
    void on_bnVccRange2_clicked();
    void on_cbFastSlewRate_currentIndexChanged(int index);
    void on_ckRangeVCC1_clicked(bool checked);
    void on_ckRangeVCC2_clicked(bool checked);
    void on_ckSVIDpacket_clicked(bool checked);
    void on_cbPWMSpec_currentIndexChanged(int index);
    void on_rdMultipleVR_clicked();
    void on_rdSingleVR_clicked();

private:
    void BuildForm();
    void ShowParam();
    void FillFastSlewRates(int spec);
    void UpdateControls();
    void UpdatePacketButtonText();
    void EditVccRange(int channel);
    void ShowVccRange(int channel, bool checked);

    cSVIDParam *m_param;
    // The page's copy of the parameters: the packet trigger and the VCC
    // windows its dialogs edit wait there for OK.
    cSVIDParam m_working;
    MultipleVRTableView *m_multipleModel = nullptr;

    QGridLayout *m_ThresGridLayout = nullptr;
    QGridLayout *m_ChannelGridLayout = nullptr;
    QGroupBox *gbSingleStartup = nullptr;
    QComboBox *cbFastSlewRate = nullptr;
    QComboBox *cbSlowSlewRate = nullptr;
    QComboBox *cbPWMSpec = nullptr;
    QCheckBox *ckParityError = nullptr;
    QCheckBox *ckStopError = nullptr;
    QCheckBox *ckSVIDpacket = nullptr;
    QToolButton *bnSVIDpacket = nullptr;
    QCheckBox *ckRangeVCC[2] = {};
    QToolButton *bnVccRange[2] = {};
    QRadioButton *rdSingleVR = nullptr;
    QRadioButton *rdMultipleVR = nullptr;
    QGroupBox *gbMultipleStartup = nullptr;
    QTableView *tvMultiple = nullptr;
    QComboBox *cbSampleRate = nullptr;
    QGroupBox *gbVccDetect = nullptr;
    QCheckBox *m_CK_VoltDetect_VDD[2] = {};
};
