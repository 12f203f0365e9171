#pragma once

#include "protocol/core/ProtocolModuleEntry.h"

// The MDIO row of the protocol module table (690, reported as 1690).
ProtocolModuleEntry MDIOModuleEntry();
