#pragma once

#include "papage/core/TrendRestoredSection.h"

#include <QString>

class vXDataStream;

// Reads a trend-graph section (TrendSectionFormat.h).
//
// A section that ends early, even inside an item, gives what it holds up to
// its last whole item (a series cut inside its points keeps the points that
// are there). A section is refused, and `out` left as it was, for a wrong
// magic or version, a damaged stream, an item before the header, a second
// header, more than 8 views or 64 series, a view index that names no view
// of the section, a ninth series of a view, more line records than the
// header's series count, an unknown view mode, and points out of time order.
class TrendSectionReader
{
public:
    static bool Read(vXDataStream &in, TrendRestoredSection &out, QString *error);
};
