#pragma once

#include "protocol/core/ProtocolModuleEntry.h"

// The eMMC module's row of the protocol module table (310).
ProtocolModuleEntry EMMCModuleEntry();
