#pragma once

#include "trigger/core/TrigRecord.h"
#include "trigger/protocol/i2s/core/I2STriggerRecord.h"
#include "trigger/ui/ClauseTriggerFamily.h"

#include <QTimer>

class cEditValueChecker;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class VxSpinBox;

// The I2S trigger dialog (trigger type 9): one fixed condition on the
// audio words of an I2S bus (a data match, a step, mute, clip) or on its
// timing. It edits a private copy of the caller's record, writes it back
// on OK and builds the 78-byte block from the copy, so a dialog that is
// never shown (the controller's rebuild) builds the block of its record.
class I2S_Trigger : public VirtualI2STrig_UI
{
    Q_OBJECT

public:
    I2S_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent = nullptr);

    int BlockSize() const override { return I2STriggerLayout::kBlockSize; }
    QByteArray BuildTrigBlock() override;
    void FillFromProtocolSetting(TrigRecord *record, const ProtocolTriggerRecord::Setup &setup) override;

    // OK's encoding on the copy.
    void StoreToRecord();
    void LoadFromRecord();
    void ApplyDefaults();
    void UpdateControls();

    const TrigRecord &RecordCopy() const { return m_copy; }
    VxSpinBox *ChannelBox(int signal) const { return m_channelBoxes[signal]; }
    // What the controls hold, as the store reads them.
    I2STrigSettings Settings() const;
    // How often the resize loop has resized the dialog since the last update.
    int ResizeTries() const { return m_resizeTries; }
    bool ResizeLoopRunning() const { return m_resizeTimer.isActive(); }

private slots:
    void on_cbMethod_currentIndexChanged(int index);
    void on_raPUValue_clicked();
    void on_raPUVoltage_clicked();
    void on_raPUdB_clicked();
    void on_cbCompare_currentIndexChanged(int index);
    void on_raCustom_clicked();
    void on_raMaster_clicked();
    void on_raSlave_clicked();
    void onResizeTimer();
    void on_bnDefault_clicked();
    void on_bnOK_clicked();
    void on_bnCancel_clicked();

private:
    void BuildForm();
    void ShowSettings(const I2STrigSettings &settings);
    void ShowPreset(int preset);

    TrigRecord m_copy;
    TrigRecord *m_record;
    QTimer m_resizeTimer;
    int m_resizeTries = 0;
    int m_channelCount;
    cEditValueChecker *m_checker = nullptr;

    VxSpinBox *m_channelBoxes[3] = {};
    QSpinBox *m_formChannels[3] = {};
    QComboBox *m_dataBits = nullptr;
    QLabel *m_fsLabel = nullptr;
    QLineEdit *m_fullScale = nullptr;
    QLabel *m_fsUnit = nullptr;
    QComboBox *m_method = nullptr;
    QGroupBox *m_dataGroup = nullptr;
    QRadioButton *m_both = nullptr;
    QRadioButton *m_left = nullptr;
    QRadioButton *m_right = nullptr;
    QRadioButton *m_value = nullptr;
    QRadioButton *m_voltage = nullptr;
    QRadioButton *m_dB = nullptr;
    QLabel *m_valueTitle = nullptr;
    QComboBox *m_compare = nullptr;
    QLabel *m_equal = nullptr;
    QLabel *m_prefixA = nullptr;
    QLineEdit *m_levelA = nullptr;
    QLabel *m_unitA = nullptr;
    QLabel *m_prefixB = nullptr;
    QLineEdit *m_levelB = nullptr;
    QLabel *m_unitB = nullptr;
    QLabel *m_durationLabel = nullptr;
    QLineEdit *m_duration = nullptr;
    QGroupBox *m_timingGroup = nullptr;
    QRadioButton *m_master = nullptr;
    QRadioButton *m_slave = nullptr;
    QRadioButton *m_custom = nullptr;
    QLineEdit *m_timing[I2STriggerLayout::kTimings] = {};
    QSpinBox *m_passCount = nullptr;
    QLabel *m_passLabel = nullptr;
};
