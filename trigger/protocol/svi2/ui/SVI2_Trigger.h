#pragma once

#include "trigger/protocol/ui/ProtocolTriggerDialog.h"

class SVI2_ClauseStruct;
class QCheckBox;
class QGroupBox;
class VxSpinBox;

// The SVI2 trigger dialog: the SVC, SVD, SVT and AUX channels, whether SVT
// and AUX are used, the SVD and SVT packet-error triggers and the clause
// program of up to eight packet conditions.
class SVI2_Trigger : public ProtocolTriggerDialog
{
    Q_OBJECT

public:
    SVI2_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent = nullptr);

    bool ExchangeData(bool save) override;
    void MakeRateDefaultRecord(TrigRecord *, int) override {}
    void MakeDefaultRecord(TrigRecord *record, const QVector<int> &channels, int count) override;
    void FillFromProtocolSetting(TrigRecord *, const ProtocolTriggerRecord::Setup &) override {}
    int GetTrigChannel() override { return 0; }

    SVI2_ClauseStruct *Svi2Clause() const { return m_svi2; }
    // Signal k: 0 SVC, 1 SVD, 2 SVT, 3 AUX.
    VxSpinBox *ChannelBox(int k) const { return k >= 0 && k < 4 ? m_channels[k] : nullptr; }
    QCheckBox *SvtBox() const { return ckSVT; }
    QCheckBox *AuxBox() const { return ckAUX; }
    QCheckBox *SvdErrorBox() const { return ckTrigSVDErr; }
    QCheckBox *SvtErrorBox() const { return ckTrigSVTErr; }

protected slots:
    void on_bnDefault_clicked() override;
    void on_ckSVT_clicked(bool checked);
    void on_ckAUX_clicked(bool checked);

private:
    SVI2_ClauseStruct *m_svi2 = nullptr;
    VxSpinBox *m_channels[4] = {};
    QGroupBox *gbChannel;
    QGroupBox *gbSimpleTrig;
    QCheckBox *ckSVT;
    QCheckBox *ckAUX;
    QCheckBox *ckTrigSVDErr;
    QCheckBox *ckTrigSVTErr;
};
