#pragma once

#include "trigger/protocol/i2c/core/I2CTriggerRecord.h"
#include "trigger/protocol/ui/ProtocolTriggerDialog.h"

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QRadioButton;
class QSpinBox;
class QVBoxLayout;

// The dialog part of every bus on I2C's wire (I2C, SMBus, PMBus, HID over
// I2C): the "Simple Trigger" group with its five conditions, the "Channel"
// group with the clock and data boxes (lbSCK, lbSDA and the two channel
// boxes in the places of spSCK and spSDA) and the port choice the record
// keeps (raI2CPort, raLaPort, never shown), the "Clause Trigger" group and
// the buttons; the record's port answers for the external pin, the
// port's labels and channel 14. A bus adds its own groups and its clause
// structure.
class I2CWireDialog : public ProtocolTriggerDialog
{
    Q_OBJECT

public:
    bool UsesExtPin() override { return Clause() && m_port; }
    int GetTrigChannel() override { return I2CTriggerRecord::GetTrigChannel(); }
    void MakeRateDefaultRecord(TrigRecord *record, int i2cPort) override;
    void FillFromProtocolSetting(TrigRecord *record, const ProtocolTriggerRecord::Setup &setup) override;

    VxSpinBox *SclBox() const { return m_scl; }
    VxSpinBox *SdaBox() const { return m_sda; }
    QCheckBox *StartBox() const { return ckStart; }
    QCheckBox *RepeatedStartBox() const { return ckRStart; }
    QCheckBox *StopBox() const { return ckStop; }
    QCheckBox *AckBox() const { return ckACK; }
    QCheckBox *NackBox() const { return ckNACK; }

protected:
    // The groups, named for the bus's clock and data signals ("SCK" and
    // "SDA", "SMBCLK" and "SMBDAT", ...). The bus's own groups go into
    // TopRow() or Column() before FinishWire.
    I2CWireDialog(TrigRecord *record, int channelCount, QWidget *parent, const QString &clock,
                  const QString &data);
    QVBoxLayout *Column() const { return m_column; }
    QHBoxLayout *TopRow() const { return m_top; }
    QGroupBox *SimpleGroup() const { return gbSimpleTrig; }
    // After the bus's groups: the clause group and buttons, the clause
    // structure (set here), the channel boxes in their places, the clause
    // area of eight events.
    void FinishWire(cClauseTrig_Virtual *clause);

    // The port, channels and five conditions into the clause program, and
    // back; the Default of them.
    void StoreWire(I2CTriggerRecord::Options &options);
    void LoadWire(const I2CTriggerRecord::Options &options);
    void DefaultWire();
    // The channel labels and boxes are enabled while the LA port is chosen.
    void UpdatePortEnables();

protected slots:
    void on_raLaPort_clicked();
    void on_raI2CPort_clicked();

private:
    bool m_port = false;
    QVBoxLayout *m_column;
    QHBoxLayout *m_top;
    QGridLayout *m_grid;
    QGroupBox *gbSimpleTrig;
    QGroupBox *gbClauseTrig = nullptr;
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
    VxSpinBox *m_scl = nullptr;
    VxSpinBox *m_sda = nullptr;
};
