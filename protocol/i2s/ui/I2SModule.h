#pragma once

#include "protocol/core/ProtocolModuleEntry.h"

// The I2S module's row of the protocol module table.
ProtocolModuleEntry I2SModuleEntry();
