#pragma once

#include "protocol/core/ProtocolModuleEntry.h"

// The PWM module's row of the protocol module table.
ProtocolModuleEntry PWMModuleEntry();
