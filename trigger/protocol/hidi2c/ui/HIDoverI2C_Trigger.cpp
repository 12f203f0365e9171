/*
 * Connects the shared I2C wire dialog to a clause program of HID events. The constructor installs
 * the clause program and then loads the record; afterwards ExchangeData moves the settings in
 * either direction, and the default button resets wire settings and events. Each path that loads
 * or resets the wire settings ends by enabling both channel boxes again.
 */
#include "trigger/protocol/hidi2c/ui/HIDoverI2C_Trigger.h"

#include "app/kit/VxSpinBox.h"
#include "trigger/protocol/hidi2c/core/HIDTriggerRecord.h"
#include "trigger/protocol/hidi2c/ui/HIDoverI2C_ClauseStruct.h"

HIDoverI2C_Trigger::HIDoverI2C_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent)
    : I2CWireDialog(record, channelCount, parent, tr("SCL"), tr("SDA"))
{
    Q_UNUSED(ignored);
    setObjectName(QStringLiteral("HIDoverI2C_Trigger"));
    // The clause program has to be in place before the record is loaded, since ExchangeData works
    // through it. The record is dereferenced here and must not be null.
    FinishWire(new HIDoverI2C_ClauseStruct(*record));
    LoadRecord();
}

HIDoverI2C_ClauseStruct *HIDoverI2C_Trigger::HIDClause() const
{
    return static_cast<HIDoverI2C_ClauseStruct *>(Clause());
}

bool HIDoverI2C_Trigger::ExchangeData(bool save)
{
    HIDoverI2C_ClauseStruct *clause = HIDClause();
    if (save) {
        // Layout and wire options are gathered before StoreClauseRecord is called with HID's own
        // code word.
        ExchangeStateLayout(true);
        StoreWire(clause->options);
        StoreClauseRecord(HIDTriggerRecord::kCodeWord);
        return true;
    }
    clause->ExchangeProtocolBits(false);
    ExchangeStateLayout(false);
    LoadWire(clause->options);
    // Runs after LoadWire, so the boxes end up enabled whatever state the loading left them in.
    KeepChannelBoxesEnabled();
    return true;
}

void HIDoverI2C_Trigger::on_bnDefault_clicked()
{
    DefaultWire();
    KeepChannelBoxesEnabled();
    ResetClauseProgram();
}

void HIDoverI2C_Trigger::KeepChannelBoxesEnabled()
{
    SclBox()->setEnabled(true);
    SdaBox()->setEnabled(true);
}

QStringList HIDoverI2C_Trigger::GetChannelLabels()
{
    return I2CTriggerRecord::GetChannelLabels();
}
