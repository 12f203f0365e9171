#pragma once

#include <QtGlobal>

#include <cstddef>

// The 26 time cursors A..Z of a waveform area; stored byte for byte in the
// waveform section of a page file (little-endian, 240 bytes in both builds).
struct CURSOR_INFO
{
    static constexpr int CursorCount = 26;
    static constexpr int TriggerCursor = 19; // cursor T

    quint8 fCursorValid[CursorCount]; // 1: shown and in use
    quint8 reserved[6];
    qint64 i64CursorPos[CursorCount]; // ps from the start of the capture

    // A new area shows A..E; cursor k stands at k x 0.5 ms.
    static CURSOR_INFO Initial();
};
typedef CURSOR_INFO *LPCURSOR_INFO;

static_assert(sizeof(CURSOR_INFO) == 240, "cursor record size");
static_assert(offsetof(CURSOR_INFO, i64CursorPos) == 32, "cursor record layout");

inline CURSOR_INFO CURSOR_INFO::Initial()
{
    CURSOR_INFO c{};
    for (int k = 0; k < CursorCount; ++k) {
        c.fCursorValid[k] = k < 5 ? 1 : 0;
        c.i64CursorPos[k] = qint64(k) * 500000000;
    }
    return c;
}
