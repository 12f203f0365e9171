#pragma once

#include "trigger/protocol/ui/ProtocolTriggerDialog.h"

class LIN_ClauseStruct;
class QCheckBox;
class QComboBox;
class QRadioButton;
class QSpinBox;
class ProtocolRateCombo;
class VxSpinBox;

// The LIN trigger dialog (trigger type 10): the analyzer channel, the bit
// rate, the LIN version, the simple frame and error conditions with the
// checksum model, and the clause program of up to eight LIN events.
class LIN_Trigger : public ProtocolTriggerDialog
{
    Q_OBJECT

public:
    LIN_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent = nullptr);
    ~LIN_Trigger() override;

    bool ExchangeData(bool save) override;
    void MakeRateDefaultRecord(TrigRecord *record, int flag) override;
    void FillFromProtocolSetting(TrigRecord *record, const ProtocolTriggerRecord::Setup &setup) override;

    LIN_ClauseStruct *LinClause() const { return m_lin; }
    ProtocolRateCombo *RateBox() const { return cbDataRate; }
    QComboBox *VersionBox() const { return cbLinVersion; }
    VxSpinBox *ChannelBox() const { return m_channelBox; }
    QRadioButton *ClassicRadio() const { return raClassic; }
    QRadioButton *EnhancedRadio() const { return raEnhanced; }
    // The frame (record 332) or error (333) check box of a bit.
    QCheckBox *FrameBox(quint8 bit) const;
    QCheckBox *ErrorBox(quint8 bit) const;

protected:
    void AddRateBytes(const TrigRecord &record, QByteArray &block) const override;

protected slots:
    void on_bnDefault_clicked() override;
    void on_cbLinVersion_currentIndexChanged(int index);

private:
    LIN_ClauseStruct *m_lin;
    QCheckBox *ckStartFrame;
    QCheckBox *ckEndFrame;
    QCheckBox *ckDataFrame;
    QCheckBox *ckWakeUpFrame;
    QCheckBox *ckSyncFrame;
    QCheckBox *ckSyncError;
    QCheckBox *ckParityError;
    QCheckBox *ckStopError;
    QCheckBox *ckChkSumError;
    QRadioButton *raClassic;
    QRadioButton *raEnhanced;
    ProtocolRateCombo *cbDataRate;
    QComboBox *cbLinVersion;
    QSpinBox *spCH;
    VxSpinBox *m_channelBox;
};
