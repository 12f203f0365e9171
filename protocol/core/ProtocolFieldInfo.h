#pragma once

#include <QtGlobal>

// One column of a protocol's packet list. Each module holds a static table of
// these rows ended by a row whose value kind is 0. Row 0 describes the time
// column; field i of a packet record is described by row i + 1.
struct ProtocolFieldInfo
{
    qint32 valueKind;   // how the record field is tagged and numbered; 0 ends the table
    qint32 displayKind; // how the value is read and shown (9 and 11 through the code names)
    char name[32];      // 8-bit text, zero-terminated
    qint32 width;       // column width in the packet table
    quint8 detail;      // set on the column whose detail text a row click shows
};
