#pragma once

#include "protocol/core/ProtocolModuleEntry.h"

// The USB 1.1 module's row of the protocol module table.
ProtocolModuleEntry USB11ModuleEntry();
