#pragma once

#include <QtGlobal>

// One point of a trend curve: capture time in picoseconds (as the feeding
// protocol module stamps it) and the measured value. The series' backing
// file and the series record of the page file hold these as raw memory
// images, which are little-endian on every machine this program builds for.
struct TrendPoint
{
    quint64 time;
    double value;
};

static_assert(sizeof(TrendPoint) == 16, "TrendPoint is a 16-byte file record");
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "trend records are stored as little-endian memory images");
