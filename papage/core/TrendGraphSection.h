#pragma once

#include <QString>

class vXDataStream;

// A trend graph as a page body sees it: it writes its section into a
// page-file stream, or reads one and keeps it pending until the page turns
// it into live views. The body composes the section without knowing the
// widgets behind it.
class TrendGraphSection
{
public:
    virtual ~TrendGraphSection() = default;

    // False when the section cannot be written, or a read one is refused
    // (the graph is then unchanged); SectionError() says why.
    virtual bool Serialize(vXDataStream &stream, bool save) = 0;
    virtual QString SectionError() const = 0;
};
