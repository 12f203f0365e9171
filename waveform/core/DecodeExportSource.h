#pragma once

#include <QByteArray>
#include <QtGlobal>

// One row of a decoder's results as the text exports walk them: the text of
// a group of results and the time span it holds for.
struct DecodeExportRow
{
    quint64 startPs = 0;
    quint64 endPs = 0;
    QByteArray text; // at most 63 characters
};

// The export side of a decode label's decoder: the text exports rewind it
// and then take its rows in time order.
class DecodeExportSource
{
public:
    virtual ~DecodeExportSource() = default;
    virtual bool HasResults() const = 0;
    virtual quint64 FirstResultTime() const = 0;
    virtual void RewindExport() = 0;
    // False after the last row.
    virtual bool NextExportRow(DecodeExportRow &row) = 0;
};
