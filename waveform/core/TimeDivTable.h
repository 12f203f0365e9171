#pragma once

#include <QtGlobal>

// The times per division of the waveform view: the 1-2-5 sequence from 1 ps
// to 5 x 10^16 ps, at 100 pixels per division. Entry 3k is 10^k ps, 3k + 1 is
// 2 x 10^k and 3k + 2 is 5 x 10^k.
class TimeDivTable
{
public:
    static constexpr int Count = 51;
    static constexpr int InitialIndex = 25; // 200 us per division
    static constexpr int PixelsPerDivision = 100;

    // 0 outside 0..Count - 1.
    static quint64 Entry(int index);
    // The time across a view of viewPixels pixels at the given index:
    // (viewPixels / pixelsPerDivision) x entry, rounded to the nearest ps.
    static quint64 DisplayWidth(int index, int viewPixels, int pixelsPerDivision = PixelsPerDivision);
};
