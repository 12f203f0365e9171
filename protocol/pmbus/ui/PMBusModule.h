#pragma once

#include "protocol/core/ProtocolModuleEntry.h"

// The PMBus module's row of the protocol module table (id 710, reported 1710).
ProtocolModuleEntry PMBusModuleEntry();
