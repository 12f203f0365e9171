#pragma once

#include "protocol/core/ProtocolModuleEntry.h"

// The SVID module's row of the protocol module table (780, reported 1780).
ProtocolModuleEntry SVIDModuleEntry();
