#pragma once

#include "protocol/core/ProtocolModuleEntry.h"

// The UHS-II module's row of the protocol module table (330).
ProtocolModuleEntry UHSIIModuleEntry();
