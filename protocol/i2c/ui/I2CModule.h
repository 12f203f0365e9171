#pragma once

#include "protocol/core/ProtocolModuleEntry.h"

// The I2C module's row of the protocol module table.
ProtocolModuleEntry I2CModuleEntry();
