#pragma once

#include "protocol/core/ProtocolModuleEntry.h"

// The BiSS-C module's row of the protocol module table.
ProtocolModuleEntry BissCModuleEntry();
