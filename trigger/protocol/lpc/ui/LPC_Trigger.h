#pragma once

#include "trigger/protocol/ui/ProtocolTriggerDialog.h"

class LPC_ClauseStruct;
class QCheckBox;
class QComboBox;
class QGroupBox;
class VxSpinBox;

// The LPC trigger dialog: the LCLK, LFRAME#, LAD[0-3] and AUX channels,
// whether AUX takes part, the clock edge, the seven error triggers and
// the clause program of up to eight cycle conditions.
class LPC_Trigger : public ProtocolTriggerDialog
{
    Q_OBJECT

public:
    LPC_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent = nullptr);

    bool ExchangeData(bool save) override;
    // The channel boxes learn the flag too.
    void SetHighRateMode(int highRate) override;
    void MakeRateDefaultRecord(TrigRecord *, int) override {}
    void MakeDefaultRecord(TrigRecord *record, const QVector<int> &channels, int count) override;
    void FillFromProtocolSetting(TrigRecord *, const ProtocolTriggerRecord::Setup &) override {}
    int GetTrigChannel() override { return 0; }

    LPC_ClauseStruct *LpcClause() const { return m_lpc; }
    // Signal k: 0 LCLK, 1 LFRAME#, 2-5 LAD[0-3], 6 AUX.
    VxSpinBox *ChannelBox(int k) const { return k >= 0 && k < 7 ? m_channels[k] : nullptr; }
    QCheckBox *AuxBox() const { return ckAUX; }
    QComboBox *EdgeBox() const { return cbClockEdge; }
    // Error k (LPCTriggerLayout::ErrorBit).
    QCheckBox *ErrorBox(int k) const { return k >= 0 && k < 7 ? m_errors[k] : nullptr; }

protected slots:
    void on_bnDefault_clicked() override;
    void on_ckAUX_clicked(bool checked);

private:
    LPC_ClauseStruct *m_lpc = nullptr;
    VxSpinBox *m_channels[7] = {};
    QCheckBox *m_errors[7] = {};
    QGroupBox *gbChannel;
    QGroupBox *gbSimpleTrig;
    QCheckBox *ckAUX;
    QComboBox *cbClockEdge;
};
