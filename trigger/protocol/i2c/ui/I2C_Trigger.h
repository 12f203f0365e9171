#pragma once

#include "trigger/protocol/i2c/ui/I2CWireDialog.h"

class I2C_ClauseStruct;

// The I2C trigger dialog: SCL and SDA channels, the simple conditions
// (start, repeated start, stop, ACK, NACK) and the clause program of up to
// eight I2C events.
class I2C_Trigger : public I2CWireDialog
{
    Q_OBJECT

public:
    I2C_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent = nullptr);

    bool ExchangeData(bool save) override;
    QStringList GetChannelLabels() override;

    I2C_ClauseStruct *I2CClause() const;

protected slots:
    void on_bnDefault_clicked() override;
};
