#pragma once

#include "protocol/core/ProtocolModuleEntry.h"

// The HID over I2C module's row of the protocol module table (id 660,
// reported 1660).
ProtocolModuleEntry HIDOverI2CModuleEntry();
