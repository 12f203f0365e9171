#pragma once

#include "protocol/core/ProtocolModuleEntry.h"

// The eSPI module's row of the protocol module table (770, reported 1770).
ProtocolModuleEntry ESPIModuleEntry();
