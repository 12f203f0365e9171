#pragma once

#include "trigger/protocol/i2c/ui/I2CWireDialog.h"

class PMBus_ClauseStruct;
class SMBus_TrigObjWidget;
class QRadioButton;

// The PMBus trigger dialog: PMBCLK and PMBDAT, the simple conditions,
// "Check PEC" with the group-command choice, and the clause program of up
// to eight PMBus events.
class PMBus_Trigger : public I2CWireDialog
{
    Q_OBJECT

public:
    PMBus_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent = nullptr);

    bool ExchangeData(bool save) override;
    QStringList GetChannelLabels() override;

    PMBus_ClauseStruct *PMBusClause() const;
    SMBus_TrigObjWidget *EventEditor(int i) const;
    QGroupBox *PecGroup() const { return gbPEC; }
    QRadioButton *GroupCommand() const { return rdGroupCmd; }
    QRadioButton *NoGroupCommand() const { return rdNoneGroupCmd; }

protected slots:
    void on_bnDefault_clicked() override;

private:
    QGroupBox *gbPEC;
    QRadioButton *rdGroupCmd;
    QRadioButton *rdNoneGroupCmd;
};
