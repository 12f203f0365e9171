#pragma once

#include "protocol/core/ProtocolModuleEntry.h"

// The SD 3.0 / SDIO module's row of the protocol module table (340).
ProtocolModuleEntry SD30ModuleEntry();
