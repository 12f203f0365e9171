#pragma once

#include <QtGlobal>

#include <cstddef>

// One row of the measurement report, 88 bytes, also its page-file record in
// the measurement block (little-endian, written raw).
struct MeasRow
{
    static constexpr int kNameSize = 32;

    qint32 iType; // measurement type, 0 none ("(None)") to 15
    qint32 iFrom; // 0 buffer start, 1-26 cursor letter - 'A' + 1
    qint32 iTo;   // 0 buffer end, 1-26 as iFrom
    qint32 iBitA; // index into label A's channel list
    qint32 iBitB; // index into label B's channel list
    // Label names are zero-terminated when written here; a damaged file may
    // lack the terminator, so read them bounded by kNameSize.
    char szLabelA[kNameSize];
    char szLabelB[kNameSize];
    quint8 fCalculated; // the stored results belong to the row's content
    quint8 reserved[3];
};
static_assert(sizeof(MeasRow) == 88, "measurement row size");
static_assert(offsetof(MeasRow, szLabelA) == 20 && offsetof(MeasRow, szLabelB) == 52,
              "measurement row layout");
static_assert(offsetof(MeasRow, fCalculated) == 84, "measurement row layout");
