/*
 * Computes a 1-2-5 step from its index, and from it the time across a view: index 25 gives 2 x
 * 10^8 ps, so 1000 pixels at 100 per division show 2 x 10^9 ps.
 */
#include "waveform/core/TimeDivTable.h"

#include <cmath>

quint64 TimeDivTable::Entry(int index)
{
    if (index < 0 || index >= Count)
        return 0;
    static const quint64 mantissa[3] = {1, 2, 5};
    quint64 value = mantissa[index % 3];
    for (int k = 0; k < index / 3; ++k)
        value *= 10;
    return value;
}

quint64 TimeDivTable::DisplayWidth(int index, int viewPixels, int pixelsPerDivision)
{
    if (viewPixels <= 0 || pixelsPerDivision <= 0)
        return 0;
    const double width =
        std::floor(double(viewPixels) / double(pixelsPerDivision) * double(Entry(index)) + 0.5);
    // Converting a double of 2^64 or more to quint64 is undefined, so such widths saturate.
    if (width >= 18446744073709551615.0)
        return ~quint64(0);
    return quint64(width);
}
