#pragma once

#include <QtGlobal>

// Splits a delay of `ps` picoseconds at `rate` Hz into whole sample periods
// and eighths of a period, as the device's timing bytes take it. Callers pass
// the effective rate (ClauseArea::CounterRate). Divisions truncate; a
// negative delay that is not a whole number of periods takes one period
// less, so its eighths count forwards from there (-7,500 ps at 200 MHz:
// -2 periods and 4 eighths). A rate of 0, or one so high that an eighth of
// a period is below a picosecond, gives 0 and 0.
void SplitPsToSamples(quint64 rate, qint64 ps, int *eighths, qint64 *samples);
