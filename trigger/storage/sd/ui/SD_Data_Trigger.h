/*
 * Holds the state of one trigger form: a working record, the probe setting, the SD or eMMC flag
 * and pointers to the controls. Overrides of the base class deal with the device block, the data
 * exchange and default records, while the slots take button clicks and slider moves. The getters
 * hand out the controls themselves, so code outside the class can operate the form as a user
 * would.
 */
#pragma once

#include "trigger/core/TrigRecord.h"
#include "trigger/storage/sd/core/SDDataTriggerRecord.h"
#include "trigger/ui/VirtualClauseTrig_UI.h"

// Forward declarations are enough here because only pointers to these classes appear. Code that
// calls into a control returned by a getter has to include that control's own header.
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class SD_DataTrigDetail;

// The SD / eMMC data trigger dialog (type 19): protocol, probe, data bus,
// output delays, the data pattern of the embedded detail form and the two
// DATA0 idle timeouts. The controls work on a copy of the record; OK writes
// the image (240-855) and the dialog block (112-240) back.
class SD_Data_Trigger : public VirtualClauseTrig_UI
{
    Q_OBJECT

public:
    SD_Data_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent = nullptr);

    int GetDeviceBlockSize() override;
    QByteArray BuildDeviceBlock() override;
    bool ExchangeData(bool save) override;
    void MakeRateDefaultRecord(TrigRecord *record, int flag) override;
    // This answer and the next two are constants: they depend on neither the record nor the
    // controls.
    bool UsesExtPin() override { return false; }
    QStringList GetChannelLabels() override { return {}; }
    int GetTrigChannel() override { return 0; }
    void FillFromProtocolSetting(TrigRecord *record, const ProtocolTriggerRecord::Setup &setup) override;
    // The conversion of an eMMC capture sets it before the fill.
    void SetEmmc(bool emmc) { m_emmc = emmc; }

    // What tests drive.
    const TrigRecord &Work() const { return m_work; }
    // The getters are const but return non-const pointers, so a caller holding a const dialog can
    // still change its controls.
    SD_DataTrigDetail *Detail() const { return m_detail; }
    QRadioButton *SdRadio() const { return raProtocolSD; }
    QRadioButton *EmmcRadio() const { return raProtocolMMC; }
    QPushButton *ProbeButton() const { return bnProbeSel; }
    // Takes the bus width in bits, not a position: the form has radios for 8, 4 and 1.
    QRadioButton *WidthRadio(int bits) const;
    QCheckBox *DdrCheck() const { return ckDDRMode; }
    QCheckBox *Hs400Check() const { return ckHS400; }
    QComboBox *LengthBox() const { return cbDataLength; }
    QSlider *HostSlider() const { return slHostODLY; }
    QSlider *DeviceSlider() const { return slDeviceODLY; }
    QLabel *HostDelayLabel() const { return lbHostODLY; }
    QLabel *DeviceDelayLabel() const { return lbDeviceODLY; }
    QTabWidget *Tabs() const { return tabWidget; }
    QGroupBox *CrcIdleGroup() const { return gbTrigCRCIdle; }
    QGroupBox *CmdIdleGroup() const { return gbTrigCmdIdle; }
    QLineEdit *CrcIdleEdit() const { return edCRCIdleTime; }
    QLineEdit *CmdIdleEdit() const { return edCmdIdleTime; }
    QComboBox *CrcIdleUnit() const { return cbCRCIdleTimeUnit; }
    QComboBox *CmdIdleUnit() const { return cbCmdIdleTimeUnit; }
    // The index must be 0 to 3; it is not checked, and a negative value would turn into a huge
    // size_t.
    QComboBox *IdleCommandBox(int i) const { return m_idleCommands[size_t(i)]; }
    QPushButton *OkButton() const { return bnOK; }
    QPushButton *CancelButton() const { return bnCancel; }
    QPushButton *DefaultButton() const { return bnDefault; }
    // Whether an edit shows its text as refused (red).
    static bool EditRefused(const QWidget *edit);

public slots:
    void on_bnProbeSel_clicked();
    void on_bnDefault_clicked();
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void on_ProtocolSelectChanged();
    void on_slHostODLY_valueChanged(int value);
    void on_slDeviceODLY_valueChanged(int value);

private:
    void BuildForm();
    void UpdateControls();
    void CheckEdits();
    void ShowProbe();
    // Being const, it cannot put the choices into m_work itself; the caller has to apply the
    // returned options.
    SDDataTriggerRecord::Options ReadControls() const;

    // Work() returns a reference to this member, so a caller sees later changes and must not use
    // the reference after the dialog is gone.
    TrigRecord m_work;
    // Has no initializer, unlike the members around it, so a constructor must set it.
    int m_channelCount;
    // The setter changes just this flag and moves no radio button, which is why it has to come
    // before the fill that uses it.
    bool m_emmc = false;
    SDProbeSetting m_probe = SDProbeSetting::LaDefault();

    QRadioButton *raProtocolSD = nullptr;
    QRadioButton *raProtocolMMC = nullptr;
    QPushButton *bnProbeSel = nullptr;
    QRadioButton *raDataWidth8 = nullptr;
    QRadioButton *raDataWidth4 = nullptr;
    QRadioButton *raDataWidth1 = nullptr;
    QCheckBox *ckDDRMode = nullptr;
    QCheckBox *ckHS400 = nullptr;
    QComboBox *cbDataLength = nullptr;
    QLabel *lbHostODLY = nullptr;
    QLabel *lbDeviceODLY = nullptr;
    QSlider *slHostODLY = nullptr;
    QSlider *slDeviceODLY = nullptr;
    QTabWidget *tabWidget = nullptr;
    SD_DataTrigDetail *m_detail = nullptr;
    QGroupBox *gbTrigCRCIdle = nullptr;
    QLineEdit *edCRCIdleTime = nullptr;
    QComboBox *cbCRCIdleTimeUnit = nullptr;
    QGroupBox *gbTrigCmdIdle = nullptr;
    QLineEdit *edCmdIdleTime = nullptr;
    QComboBox *cbCmdIdleTimeUnit = nullptr;
    // The empty braces set all four pointers to null, matching the single controls above.
    std::array<QComboBox *, 4> m_idleCommands{};
    QPushButton *bnDefault = nullptr;
    QPushButton *bnOK = nullptr;
    QPushButton *bnCancel = nullptr;
};
