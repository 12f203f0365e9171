#pragma once

#include "trigger/protocol/i2c/ui/I2CWireDialog.h"

class HIDoverI2C_ClauseStruct;

// The HID over I2C trigger dialog: SCL and SDA channels, I2C's simple
// conditions and the clause program of up to eight HID events (address,
// R/W, acknowledge and a HID descriptor or report-descriptor item).
class HIDoverI2C_Trigger : public I2CWireDialog
{
    Q_OBJECT

public:
    HIDoverI2C_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent = nullptr);

    bool ExchangeData(bool save) override;
    QStringList GetChannelLabels() override;

    HIDoverI2C_ClauseStruct *HIDClause() const;

protected slots:
    void on_bnDefault_clicked() override;

private:
    // Only the labels follow the port choice: the channel boxes stay
    // enabled.
    void KeepChannelBoxesEnabled();
};
