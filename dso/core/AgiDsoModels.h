#pragma once

#include "dso/core/DsoModelRecord.h"

// The Agilent and Keysight oscilloscopes AgiDso knows, in the order an
// identity answer is matched against them; the row after the last model is
// named "End" and has no channels. The row's Family chooses the command
// dialect (AgiDso's AgiFamily).
const DsoModelRecord *AgiDsoModelTable();
