#pragma once

#include <QString>

class vXDataStream;

// The cursor block of a page file: the cursor measurement panel's mode and
// the cursor pair of each of its rows. Every value is a big-endian int32:
// mode, row count n, then n pairs (cursor A, cursor B); the writer writes
// three rows.
struct CursorMeasBlock
{
    static constexpr int kRowCount = 3;
    // Rows read beyond the three kept are skipped; a count above this is a
    // damaged block.
    static constexpr int kMaxStoredRows = 256;

    enum Mode
    {
        Frequency = 0,
        Time = 1,
        SampleCount = 2,
    };

    int mode = Time;
    int pairCount = kRowCount; // pairs that carry values (0 to 3)
    int cursorA[kRowCount] = {0, 1, 2};
    int cursorB[kRowCount] = {1, 2, 3};

    // False when the stream failed.
    bool Write(vXDataStream &out) const;
    // Reads one block. Keeps at most three pairs and reads the others past,
    // so that what follows stays readable; a cursor index outside 0 to 25
    // becomes 0. False with `error` (and `out` untouched) for a truncated
    // block, a negative or absurd row count, or an unknown mode.
    static bool Read(vXDataStream &in, CursorMeasBlock *out, QString *error);
};
