#pragma once

// TestBus as a row of the protocol module table, and its bare twin (no field
// table, no statistics, no filter, a trend graph slot), which answers as a
// module without statistics must.

#include "protocol/core/ProtocolModuleEntry.h"

ProtocolModuleEntry TestBusModuleEntry();
ProtocolModuleEntry TestBusBareModuleEntry();
// The same module under another base id (a fixture of the table's tests).
ProtocolModuleEntry TestBusModuleEntryAt(int baseId);
// Registers both; false when either is refused.
bool RegisterTestBusModules();
