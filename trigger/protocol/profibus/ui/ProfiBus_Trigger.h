#pragma once

#include "trigger/protocol/ui/ProtocolTriggerDialog.h"

class ProfiBus_ClauseStruct;
class ProtocolRateCombo;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QSpinBox;
class VxSpinBox;

// The PROFIBUS trigger dialog (trigger type 12): the line's analyzer
// channel, the bit rate, the simple telegram conditions (start, end and
// the errors, with the parity to check) and the clause program of up to
// eight PROFIBUS events.
class ProfiBus_Trigger : public ProtocolTriggerDialog
{
    Q_OBJECT

public:
    ProfiBus_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent = nullptr);
    ~ProfiBus_Trigger() override;

    bool ExchangeData(bool save) override;
    void MakeRateDefaultRecord(TrigRecord *record, int port) override;
    // No port of its own, but its fixed channel is 0.
    int GetTrigChannel() override { return 0; }
    void FillFromProtocolSetting(TrigRecord *record, const ProtocolTriggerRecord::Setup &setup) override;

    ProfiBus_ClauseStruct *ProfiBusClause() const { return m_profibus; }
    ProtocolRateCombo *RateBox() const { return m_rate; }
    VxSpinBox *ChannelBox() const { return m_channelBox; }
    QComboBox *ParityBox() const { return cbParitySel; }
    QGroupBox *ParityGroup() const { return gbParity; }
    // The check boxes: 0-5 record 337 bits 0-5, 6 start and 7 end of frame.
    QCheckBox *Choice(int k) const { return k >= 0 && k < 8 ? m_choices[k] : nullptr; }

protected:
    void AddRateBytes(const TrigRecord &record, QByteArray &block) const override;

protected slots:
    void on_bnDefault_clicked() override;

private slots:
    void on_ckParityErr_clicked();

private:
    ProfiBus_ClauseStruct *m_profibus;
    QCheckBox *m_choices[8];
    QGroupBox *gbParity;
    QComboBox *cbParitySel;
    QSpinBox *spCH;
    VxSpinBox *m_channelBox;
    ProtocolRateCombo *m_rate;
};
