#pragma once

#include "protocol/core/ProtocolModuleEntry.h"

// The LIN module's row of the protocol module table.
ProtocolModuleEntry LINModuleEntry();
