#pragma once

#include "SDFrameFields.h"

// The table the SD-TRAN trigger editor lays out for the entry at index of
// UhsSdResponseTables (response) or UhsSdCommandTables: an index outside the
// list (below 0, or at or past its null entry) takes UhsUserCommandFields.
const SDFrameFieldEntry *UhsSdTableAt(bool response, int index);
