#pragma once

#include "trigger/protocol/ui/ProtocolTriggerDialog.h"

class SVID_ClauseStruct;
class QCheckBox;
class QGroupBox;
class VxSpinBox;

// The SVID trigger dialog: the SCLK, SDATA, ALERT and AUX channels, whether
// ALERT and AUX are used, the parity-error trigger and the clause program
// of up to eight transaction events.
class SVID_Trigger : public ProtocolTriggerDialog
{
    Q_OBJECT

public:
    SVID_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent = nullptr);

    bool ExchangeData(bool save) override;
    // A converted record stays as the converter made it.
    void MakeRateDefaultRecord(TrigRecord *, int) override {}
    void MakeDefaultRecord(TrigRecord *record, const QVector<int> &channels, int count) override;
    void FillFromProtocolSetting(TrigRecord *, const ProtocolTriggerRecord::Setup &) override {}
    // SVID has no port of the instrument's own; its fixed channel is 0.
    int GetTrigChannel() override { return 0; }

    SVID_ClauseStruct *SvidClause() const { return m_svid; }
    // Signal k: 0 SCLK, 1 SDATA, 2 ALERT, 3 AUX.
    VxSpinBox *ChannelBox(int k) const { return k >= 0 && k < 4 ? m_channels[k] : nullptr; }
    QCheckBox *AlertBox() const { return ckAlert; }
    QCheckBox *AuxBox() const { return ckAUX; }
    QCheckBox *ParityBox() const { return ckParity; }

protected slots:
    void on_bnDefault_clicked() override;
    void on_ckAlert_clicked();
    void on_ckAUX_clicked(bool checked);

private:
    SVID_ClauseStruct *m_svid = nullptr;
    VxSpinBox *m_channels[4] = {};
    QGroupBox *gbChannel;
    QGroupBox *gbSimpleTrig;
    QCheckBox *ckAlert;
    QCheckBox *ckAUX;
    QCheckBox *ckParity;
};
