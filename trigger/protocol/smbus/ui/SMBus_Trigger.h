#pragma once

#include "trigger/protocol/i2c/ui/I2CWireDialog.h"

class SMBus_ClauseStruct;
class SMBus_TrigObjWidget;
class QComboBox;

// The SMBus trigger dialog: SMBCLK and SMBDAT, the simple conditions with
// Check PEC, the command list the event editors offer (plain SMBus, Smart
// Battery, SPD with its memory generation) and the clause program of up to
// eight SMBus events.
class SMBus_Trigger : public I2CWireDialog
{
    Q_OBJECT

public:
    SMBus_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent = nullptr);

    bool ExchangeData(bool save) override;
    QStringList GetChannelLabels() override;

    SMBus_ClauseStruct *SMBusClause() const;
    SMBus_TrigObjWidget *EventEditor(int i) const;
    QCheckBox *PecBox() const { return ckPEC; }
    QComboBox *MainProtocols() const { return cbMainProtocols; }
    QComboBox *SubProtocols() const { return cbSubProtocols; }

protected slots:
    void on_bnDefault_clicked() override;
    void on_cbMainProtocols_currentIndexChanged(int index);
    void on_cbSubProtocols_currentIndexChanged(int index);

private:
    void UpdateProtocolEnables();

    QCheckBox *ckPEC;
    QGroupBox *gbSelProtocols;
    QComboBox *cbMainProtocols;
    QComboBox *cbSubProtocols;
};
