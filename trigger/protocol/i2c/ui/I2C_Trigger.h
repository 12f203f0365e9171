#pragma once

#include "trigger/protocol/ui/ProtocolTriggerDialog.h"

class I2C_ClauseStruct;
class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class VxSpinBox;

// The I2C trigger dialog: SCL and SDA channels, the simple conditions
// (start, repeated start, stop, ACK, NACK) and the clause program of up to
// eight I2C events.
class I2C_Trigger : public ProtocolTriggerDialog
{
    Q_OBJECT

public:
    I2C_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent = nullptr);

    bool ExchangeData(bool save) override;
    void MakeRateDefaultRecord(TrigRecord *record, int i2cPort) override;
    bool UsesExtPin() override;
    QStringList GetChannelLabels() override;
    int GetTrigChannel() override;
    void FillFromProtocolSetting(TrigRecord *record, const ProtocolTriggerRecord::Setup &setup) override;

    I2C_ClauseStruct *I2CClause() const;
    VxSpinBox *SclBox() const { return m_scl; }
    VxSpinBox *SdaBox() const { return m_sda; }
    QCheckBox *StartBox() const { return ckStart; }
    QCheckBox *RepeatedStartBox() const { return ckRStart; }
    QCheckBox *StopBox() const { return ckStop; }
    QCheckBox *AckBox() const { return ckACK; }
    QCheckBox *NackBox() const { return ckNACK; }

protected slots:
    void on_bnDefault_clicked() override;
    void on_raLaPort_clicked();
    void on_raI2CPort_clicked();

private:
    void UpdatePortEnables();

    QGroupBox *gbSimpleTrig;
    QGroupBox *gbClauseTrig;
    QCheckBox *ckStart;
    QCheckBox *ckRStart;
    QCheckBox *ckStop;
    QCheckBox *ckACK;
    QCheckBox *ckNACK;
    QRadioButton *raI2CPort;
    QRadioButton *raLaPort;
    QLabel *lbSCK;
    QLabel *lbSDA;
    QSpinBox *spSCK;
    QSpinBox *spSDA;
    VxSpinBox *m_scl;
    VxSpinBox *m_sda;
};
