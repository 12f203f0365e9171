#pragma once

#include <QtGlobal>

#include <cstddef>

// One row of the LA page's measurement table, 88 bytes, stored raw
// (little-endian) in the measurement block of the page file.
struct MeasRow
{
    static constexpr int kNameSize = 32;

    qint32 type; // measurement type 0 ("(None)") to 15
    qint32 from; // 0 = buffer start, 1 to 26 = cursor A to Z
    qint32 to;   // 0 = buffer end, 1 to 26 = cursor A to Z
    qint32 bitA; // index into label A's channel list
    qint32 bitB; // index into label B's channel list
    // Label names are zero-terminated when written here; a damaged file may
    // lack the terminator, so read them bounded by kNameSize.
    char labelA[kNameSize]; // zero-terminated label name
    char labelB[kNameSize]; // zero-terminated label name
    quint8 calculated;      // 1: the stored results belong to this content
    quint8 padding[3];
};

static_assert(sizeof(MeasRow) == 88, "measurement row size");
static_assert(offsetof(MeasRow, labelA) == 20, "measurement row layout");
static_assert(offsetof(MeasRow, labelB) == 52, "measurement row layout");
static_assert(offsetof(MeasRow, calculated) == 84, "measurement row layout");
