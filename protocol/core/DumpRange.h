#pragma once

#include <QColor>
#include <QtGlobal>

// One coloured range of a hexadecimal dump; a list may end with a row whose
// first index is negative.
struct DumpRange
{
    qint32 first = -1;
    qint32 last = -1;
    QColor text;       // invalid: none
    QColor background; // invalid: none
};
