/*
 * Adds a Check PEC group to the shared I2C wire dialog and exchanges it, the wire settings and the
 * clause program with the trigger record. The constructor builds the group, passes the clause
 * program to FinishWire and only then loads the record. ExchangeData works through the clause
 * program's options in both directions, so it needs that program in place.
 */
#include "trigger/protocol/pmbus/ui/PMBus_Trigger.h"

#include "trigger/protocol/pmbus/ui/PMBus_ClauseStruct.h"
#include "trigger/protocol/smbus/ui/SMBus_TrigObjWidget.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

PMBus_Trigger::PMBus_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent)
    : I2CWireDialog(record, channelCount, parent, tr("PMBCLK"), tr("PMBDAT"))
{
    Q_UNUSED(ignored);
    setObjectName(QStringLiteral("PMBus_Trigger"));
    gbPEC = new QGroupBox(tr("Check PEC"), this);
    gbPEC->setObjectName(QStringLiteral("gbPEC"));
    // Unchecking the group disables the radio buttons but keeps their choice, which is still
    // stored.
    gbPEC->setCheckable(true);
    QVBoxLayout *pec = new QVBoxLayout(gbPEC);
    rdGroupCmd = new QRadioButton(tr("Group Command"), gbPEC);
    rdGroupCmd->setObjectName(QStringLiteral("rdGroupCmd"));
    rdNoneGroupCmd = new QRadioButton(tr("None Group CMD"), gbPEC);
    rdNoneGroupCmd->setObjectName(QStringLiteral("rdNoneGroupCmd"));
    pec->addWidget(rdGroupCmd);
    pec->addWidget(rdNoneGroupCmd);
    pec->addStretch(1);
    TopRow()->addWidget(gbPEC);

    FinishWire(new PMBus_ClauseStruct(*record));
    LoadRecord();
}

PMBus_ClauseStruct *PMBus_Trigger::PMBusClause() const
{
    return static_cast<PMBus_ClauseStruct *>(Clause());
}

SMBus_TrigObjWidget *PMBus_Trigger::EventEditor(int i) const
{
    // The result is null without a clause program or event object, so callers must test it.
    PMBus_TrigObj *object = PMBusClause() ? PMBusClause()->Event(i) : nullptr;
    return object ? object->Editor() : nullptr;
}

bool PMBus_Trigger::ExchangeData(bool save)
{
    PMBus_ClauseStruct *clause = PMBusClause();
    if (save) {
        ExchangeStateLayout(true);
        StoreWire(clause->options.bus);
        clause->options.checkPec = gbPEC->isChecked();
        clause->options.groupCommand = rdGroupCmd->isChecked();
        StoreClauseRecord(SMBusTriggerRecord::kCodeWord);
        return true;
    }
    clause->ExchangeProtocolBits(false);
    ExchangeStateLayout(false);
    LoadWire(clause->options.bus);
    gbPEC->setChecked(clause->options.checkPec);
    // The group-command choice comes back as stored, so OK without a
    // change keeps it.
    rdGroupCmd->setChecked(clause->options.groupCommand);
    // Needed besides the line above: Qt does not let setChecked(false) clear the checked button of
    // an exclusive pair, so only checking the other one switches it.
    rdNoneGroupCmd->setChecked(!clause->options.groupCommand);
    SyncRecordRate(true, Record());
    return true;
}

void PMBus_Trigger::on_bnDefault_clicked()
{
    DefaultWire();
    gbPEC->setChecked(false);
    rdNoneGroupCmd->setChecked(true);
    ResetClauseProgram();
}

QStringList PMBus_Trigger::GetChannelLabels()
{
    return SMBusTriggerRecord::ChannelLabels(SMBusTriggerRecord::PMBus);
}
