#pragma once

#include "dso/core/DsoModelRecord.h"

// The Tektronix models the driver knows, in the order they are matched
// against an identity reply (the first row whose name occurs wins), ended by
// the row "End". Family is the command dialect, 0 to 13 (the series).
extern const DsoModelRecord TekModelTable[];
