#pragma once

#include "protocol/core/PTC_STAT.h"

#include <QCoreApplication>
#include <QString>

class vXDataStream;

// The statistics rows of a page file: a row count, the row size (92), and
// per row its 92 raw bytes (little-endian), its record numbers and, for a
// row with children, a nested piece. Older files carry compact rows of up
// to 80 bytes or longer rows of other sizes; both are read.
class PAStatisticsPiece
{
    Q_DECLARE_TR_FUNCTIONS(PAStatisticsPiece)
public:
    static constexpr qint32 kRowSize = 92;
    static constexpr int kMaxDepth = 8;
    static constexpr qint32 kMaxRows = 1 << 20;

    static bool Write(vXDataStream &out, const StatRowList &rows);
    // False with error for a damaged piece (a negative or absurd count, a
    // row size of 0 or below, a nesting deeper than eight levels, a cut
    // stream); rows is then left as it was.
    static bool Read(vXDataStream &in, StatRowList *rows, QString *error);
};
