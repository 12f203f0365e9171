#pragma once

#include "protocol/core/ProtocolModuleEntry.h"

// The DALI module's row of the protocol module table.
ProtocolModuleEntry DALIModuleEntry();
