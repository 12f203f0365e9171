#pragma once

#include "protocol/core/ProtocolModuleEntry.h"

// The SPI module's row of the protocol module table.
ProtocolModuleEntry SPIModuleEntry();
