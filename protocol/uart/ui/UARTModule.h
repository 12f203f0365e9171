#pragma once

#include "protocol/core/ProtocolModuleEntry.h"

// The UART / RS-485 module's row of the protocol module table.
ProtocolModuleEntry UARTModuleEntry();
