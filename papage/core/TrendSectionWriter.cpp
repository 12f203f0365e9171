/*
 * Writes a trend-graph section in an order TrendSectionReader accepts, with the header ahead of
 * the items it bounds. Each series entry gives a line record and then the series itself, so the
 * two stay paired by position. A series that fails to serialize stops the writing before the end
 * tag, whereas the stream's own errors are checked once, after that tag.
 */
#include "papage/core/TrendSectionWriter.h"

#include "papage/core/TrendSectionFormat.h"
#include "trend/core/TrendSeries.h"
#include "waveform/core/vXDataStream.h"

bool TrendSectionWriter::Write(vXDataStream &out, qint32 mainViewFlag, qint32 mainViewIndex,
                               const std::vector<TrendViewRecord> &views, const std::vector<Series> &series,
                               QString *error)
{
    using namespace TrendSectionFormat;
    TrendSectionHeader header;
    header.mainViewFlag = mainViewFlag;
    header.mainViewIndex = mainViewIndex;
    header.viewCount = quint32(views.size());
    header.seriesCount = quint32(series.size());

    out << Magic << Version;
    out << HeaderTag;
    // Raw memory goes out without the byte-order handling that << gives the tags, so the struct
    // layout is the file layout.
    out.writeRawData(reinterpret_cast<const char *>(&header), int(sizeof header));
    out << ViewsTag;
    for (const TrendViewRecord &view : views)
        out.writeRawData(reinterpret_cast<const char *>(&view), int(sizeof view));
    for (const Series &s : series) {
        out << LineTag;
        out.writeRawData(reinterpret_cast<const char *>(&s.line), int(sizeof s.line));
        out << SeriesTag << qint32(s.view);
        if (!s.series->Serialize(out, true)) {
            if (error)
                *error = s.series->ErrorString();
            return false;
        }
    }
    out << EndTag;
    if (out.hasError()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}
