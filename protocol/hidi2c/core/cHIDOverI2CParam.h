#pragma once

#include "protocol/i2c/core/cI2CParam.h"

// The HID over I2C module's parameters: I2C's 424-byte layout (option bit,
// clock and data channels, addressing mode) with its own channel mask of the
// Extended Port and its own bus descriptor. Its device block is I2C's
// (cI2CParam::BuildI2CConfigBlock); a stored block repairs as I2C's does.
class cHIDOverI2CParam : public cI2CParam
{
public:
    cHIDOverI2CParam();

    void SetDefaults() override;

protected:
    void FillBusDescriptor(quint8 *descriptor, char *name) const override;
};
