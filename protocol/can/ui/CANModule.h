#pragma once

#include "protocol/core/ProtocolModuleEntry.h"

// The CAN module's row of the protocol module table.
ProtocolModuleEntry CANModuleEntry();
