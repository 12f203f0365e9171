/*
 * Specialises I2CWireDialog for I2C by giving it an I2C_ClauseStruct and the SCK and SDA labels.
 * ExchangeData carries state both ways between controls and record, with the clause's options as
 * the shared store for the wire controls.
 */
#include "trigger/protocol/i2c/ui/I2C_Trigger.h"

#include "trigger/protocol/i2c/core/I2CTriggerRecord.h"
#include "trigger/protocol/i2c/ui/I2C_ClauseStruct.h"

I2C_Trigger::I2C_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent)
    : I2CWireDialog(record, channelCount, parent, tr("SCK"), tr("SDA"))
{
    Q_UNUSED(ignored);
    setObjectName(QStringLiteral("I2C_Trigger"));
    FinishWire(new I2C_ClauseStruct(*record));
    LoadRecord();
}

I2C_ClauseStruct *I2C_Trigger::I2CClause() const
{
    // The unchecked cast relies on the constructor having handed FinishWire an I2C_ClauseStruct.
    return static_cast<I2C_ClauseStruct *>(Clause());
}

bool I2C_Trigger::ExchangeData(bool save)
{
    I2C_ClauseStruct *clause = I2CClause();
    if (save) {
        ExchangeStateLayout(true);
        StoreWire(clause->options);
        StoreClauseRecord(I2CTriggerRecord::kCodeWord);
        return true;
    }
    clause->ExchangeProtocolBits(false);
    ExchangeStateLayout(false);
    LoadWire(clause->options);
    SyncRecordRate(true, Record());
    return true;
}

void I2C_Trigger::on_bnDefault_clicked()
{
    DefaultWire();
    ResetClauseProgram();
}

QStringList I2C_Trigger::GetChannelLabels()
{
    return I2CTriggerRecord::GetChannelLabels();
}
