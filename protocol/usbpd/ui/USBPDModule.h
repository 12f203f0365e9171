#pragma once

#include "protocol/core/ProtocolModuleEntry.h"

// The USB PD module's row of the protocol module table (790, reported 1790).
ProtocolModuleEntry USBPDModuleEntry();
