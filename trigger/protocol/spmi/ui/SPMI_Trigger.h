#pragma once

#include "trigger/protocol/ui/ProtocolTriggerDialog.h"

class SPMI_ClauseStruct;
class QCheckBox;
class QLabel;
class QSlider;

// The SPMI trigger dialog: the clock and data channels (the aux channel's
// row hidden), the frame triggers, the error triggers, the bus time-out
// and the clause program of up to eight frame events.
class SPMI_Trigger : public ProtocolTriggerDialog
{
    Q_OBJECT

public:
    SPMI_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent = nullptr);

    bool ExchangeData(bool save) override;
    void MakeRateDefaultRecord(TrigRecord *, int) override {}
    void MakeDefaultRecord(TrigRecord *record, const QVector<int> &channels, int count) override;
    // A converted record stays as the converter made it.
    void FillFromProtocolSetting(TrigRecord *, const ProtocolTriggerRecord::Setup &) override {}
    int GetTrigChannel() override { return 0; }

    // The slider's time in the label; "-" while the record has no rate.
    void UpdateBusTimeoutText();

    SPMI_ClauseStruct *SpmiClause() const { return m_spmi; }
    VxSpinBox *ChannelBox(int k) const { return k >= 0 && k < 3 ? m_channels[k] : nullptr; }
    QSlider *TimeoutSlider() const { return slBusTimeout; }
    QLabel *TimeoutLabel() const { return lbBusTimeout; }
    // The twelve check boxes: option byte A's five, then B's seven.
    enum Box
    {
        ArbOff,
        TrigSof,
        TrigBusTimeout,
        TrigNoResp,
        TrigDataFrame,
        CmdFrame,
        CmdParity,
        AddrParity,
        DataParity,
        BusPark,
        NonAck,
        Arbitration,
        kBoxes
    };
    QCheckBox *Check(int box) const { return box >= 0 && box < kBoxes ? m_boxes[box] : nullptr; }

protected slots:
    void on_bnDefault_clicked() override;
    void on_slBusTimeout_valueChanged(int value);

private:
    SPMI_ClauseStruct *m_spmi = nullptr;
    VxSpinBox *m_channels[3] = {};
    QCheckBox *m_boxes[kBoxes] = {};
    QSlider *slBusTimeout;
    QLabel *lbBusTimeout;
    QLabel *lbAuxCh;
};
