#pragma once

#include <QtGlobal>

// The memory budget of the decode host in KiB: 90 % of the available physical
// memory, in the 32-bit build also of the available address space when that
// is smaller. A copy below budget x 1024 bytes is kept in RAM, a larger one
// in a mapped file.
quint64 DecodeMemoryBudgetKiB();

// Tests: a fixed budget instead of the measured one; 0 restores the
// measurement.
void SetDecodeMemoryBudgetOverride(quint64 kib);
