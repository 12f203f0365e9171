#pragma once

#include "protocol/core/ProtocolModuleEntry.h"

// The Modbus module's row of the protocol module table.
ProtocolModuleEntry MODBUSModuleEntry();
