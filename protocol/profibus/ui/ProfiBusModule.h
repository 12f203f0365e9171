#pragma once

#include "protocol/core/ProtocolModuleEntry.h"

// The PROFIBUS DP module's row of the protocol module table (id 720).
ProtocolModuleEntry ProfiBusModuleEntry();
