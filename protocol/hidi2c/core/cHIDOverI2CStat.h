#pragma once

#include "protocol/i2c/core/cI2CStat.h"

// The HID over I2C statistics: I2C's tree (per address, by form and value,
// the address row with its acknowledge and length details and its "Read"
// and "Write" rows) under the root "HIDOverI2C Bus".
class cHIDOverI2CStat : public cI2CStat
{
public:
    explicit cHIDOverI2CStat(cProtocolModule *owner) : cI2CStat(owner, "HIDOverI2C Bus") {}
};
