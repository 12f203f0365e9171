/*
 * Rounds the delay down to whole sample periods, also below zero, and measures the rest in
 * eighths; either output pointer may be null.
 */
#include "trigger/core/SplitPsToSamples.h"

void SplitPsToSamples(quint64 rate, qint64 ps, int *eighths, qint64 *samples)
{
    qint64 whole = 0;
    qint64 parts = 0;
    const qint64 period = rate ? qint64(1000000000000ull / rate) : 0;
    const qint64 eighth = period / 8;
    if (eighth > 0) {
        whole = ps / period;
        if (ps < 0 && ps % period != 0)
            --whole;
        parts = (ps - whole * period) / eighth;
    }
    if (eighths)
        *eighths = int(parts);
    if (samples)
        *samples = whole;
}
