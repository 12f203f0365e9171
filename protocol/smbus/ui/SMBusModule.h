#pragma once

#include "protocol/core/ProtocolModuleEntry.h"

// The SMBus module's row of the protocol module table.
ProtocolModuleEntry SMBusModuleEntry();
