#pragma once

#include "protocol/core/ProtocolModuleEntry.h"

// The NAND flash module's row of the protocol module table (320).
ProtocolModuleEntry NANDModuleEntry();
