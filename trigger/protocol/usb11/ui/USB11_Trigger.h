#pragma once

#include "trigger/protocol/ui/ProtocolTriggerDialog.h"

class USB11_ClauseStruct;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QSpinBox;
class VxSpinBox;

// The USB 1.1 trigger dialog: D+ and D- channels, the speed, the bus and
// error conditions and the clause program of up to eight packet events.
class USB11_Trigger : public ProtocolTriggerDialog
{
    Q_OBJECT

public:
    USB11_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent = nullptr);

    bool ExchangeData(bool save) override;
    void MakeRateDefaultRecord(TrigRecord *record, int flag) override;
    void FillFromProtocolSetting(TrigRecord *record, const ProtocolTriggerRecord::Setup &setup) override;

    USB11_ClauseStruct *USBClause() const { return m_usb; }
    VxSpinBox *DpBox() const { return m_dp; }
    VxSpinBox *DnBox() const { return m_dn; }
    QComboBox *SpeedBox() const { return cbSpeed; }
    // The speed group's hint that the bit time does not fit at the
    // record's sample rate.
    QLabel *RateHint() const { return lbRateHint; }
    // The check box of a bus condition bit (record 340) or an error bit
    // (341); null for a bit without one.
    QCheckBox *BusBox(int bit) const;
    QCheckBox *ErrorBox(int bit) const;

protected:
    void AddRateBytes(const TrigRecord &record, QByteArray &block) const override;

protected slots:
    void on_bnDefault_clicked() override;

private:
    USB11_ClauseStruct *m_usb = nullptr;
    QGroupBox *gbSimpleTrig;
    QGroupBox *gbClauseTrig;
    QCheckBox *m_bus[8] = {};
    QCheckBox *m_errors[8] = {};
    QComboBox *cbSpeed;
    QLabel *lbRateHint;
    QLabel *lbDp;
    QLabel *lbDn;
    QSpinBox *spDp;
    QSpinBox *spDn;
    VxSpinBox *m_dp;
    VxSpinBox *m_dn;
};
