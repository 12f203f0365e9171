#pragma once

#include "dso/core/DsoModelRecord.h"

// The LeCroy models the driver knows, in matching order (the first row whose
// name occurs in the identity reply wins), ended by the row "End". Family
// (0 to 5) groups the series; the driver does not use it.
extern const DsoModelRecord LeCroyModelTable[];
