/*
 * Parses a tagged trend-graph stream into a TrendRestoredSection. After the magic and version it
 * loops over tags; the header has to come first, because its counts size the view list and bound
 * the lines, series and view indices. A read that fails inside an item just ends the loop, while a
 * broken rule returns through the refuse lambda with a message. Items gather in a local section
 * that is moved to the caller at the very end, which is what leaves the caller's section untouched
 * on refusal.
 */
#include "papage/core/TrendSectionReader.h"

#include "papage/core/TrendSectionFormat.h"
#include "papage/core/TrendViewMode.h"
#include "waveform/core/WaveformRecordIO.h"
#include "waveform/core/vXDataStream.h"

#include <QCoreApplication>

#include <array>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("TrendSectionReader", text);
}

// A stream that ran out is an early end; any other failure is damage.
bool damaged(const vXDataStream &in)
{
    return in.hasError() && in.status() != QDataStream::ReadPastEnd;
}

template <typename Record> bool readRecord(vXDataStream &in, Record *record)
{
    // The bytes land straight in the object, so Record must be a plain struct with exactly the
    // file's layout. After a short read the object may be partly filled, and the callers drop it.
    return WaveformRecordIO::ReadFully(in, reinterpret_cast<char *>(record), qint64(sizeof(Record))) ==
           qint64(sizeof(Record));
}

} // namespace

bool TrendSectionReader::Read(vXDataStream &in, TrendRestoredSection &out, QString *error)
{
    using namespace TrendSectionFormat;
    auto refuse = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };

    qint64 magic = 0;
    qint64 version = 0;
    in >> magic >> version;
    if (damaged(in))
        return refuse(in.errorString());
    // A stream too short for these two numbers is not damage, yet it is refused: without them
    // there is no section to return in part.
    if (in.hasError() || magic != Magic)
        return refuse(tr("This is not a trend graph section."));
    if (version != Version)
        return refuse(tr("The trend graph section has the unknown version %1.").arg(version));

    TrendRestoredSection section;
    std::array<int, MaxViews> perView{};
    bool ended = false;
    while (!ended && !in.atEnd()) {
        qint32 tag = 0;
        in >> tag;
        // Running out inside a tag, say with two of its four bytes left, ends the section quietly;
        // damage is told apart after the loop.
        if (in.hasError())
            break;
        switch (tag) {
        case HeaderTag: {
            if (section.hasHeader)
                return refuse(tr("The trend graph section has a second header."));
            TrendSectionHeader header;
            if (!readRecord(in, &header)) {
                // The break leaves only the switch, so this flag is what stops the loop. The other
                // cut-short items below end the same way.
                ended = true;
                break;
            }
            // Checked before the count is stored, because the ViewsTag case uses it as a vector
            // size.
            if (header.viewCount > quint32(MaxViews))
                return refuse(tr("The trend graph section has %1 views; at most %2 are possible.")
                                  .arg(header.viewCount)
                                  .arg(MaxViews));
            if (header.seriesCount > quint32(MaxViews * MaxSeriesPerView))
                return refuse(tr("The trend graph section has %1 series; at most %2 are possible.")
                                  .arg(header.seriesCount)
                                  .arg(MaxViews * MaxSeriesPerView));
            section.header = header;
            section.hasHeader = true;
            break;
        }
        case ViewsTag: {
            if (!section.hasHeader)
                return refuse(tr("The trend graph section has view records before its header."));
            // Views are read aside and moved in as a complete list. With a viewCount of 3 and two
            // records present, neither is kept and hasViews is not set here.
            std::vector<TrendViewRecord> views(section.header.viewCount);
            bool whole = true;
            for (TrendViewRecord &view : views) {
                if (!readRecord(in, &view)) {
                    whole = false;
                    break;
                }
                if (view.mode < 0 || view.mode >= TrendViewModeCount)
                    return refuse(tr("A trend view of the section has the unknown mode %1.").arg(view.mode));
            }
            if (!whole) {
                ended = true;
                break;
            }
            section.views = std::move(views);
            section.hasViews = true;
            break;
        }
        case LineTag: {
            if (!section.hasHeader)
                return refuse(tr("The trend graph section has a line record before its header."));
            // Tested before reading: with a seriesCount of 2, a third line record is refused even
            // if its bytes are cut short.
            if (section.lines.size() >= section.header.seriesCount)
                return refuse(tr("The trend graph section has more line records than its %1 series.")
                                  .arg(section.header.seriesCount));
            TrendLineRecord line;
            if (!readRecord(in, &line)) {
                ended = true;
                break;
            }
            section.lines.push_back(line);
            break;
        }
        case SeriesTag: {
            if (!section.hasHeader)
                return refuse(tr("The trend graph section has a series before its header."));
            qint32 view = -1;
            in >> view;
            if (in.hasError()) {
                ended = true;
                break;
            }
            // viewCount is at most MaxViews, so an index that passes this test also fits perView,
            // which is indexed next.
            if (view < 0 || quint32(view) >= section.header.viewCount)
                return refuse(tr("A series of the trend graph section belongs to view %1, which the section "
                                 "does not have.")
                                  .arg(view));
            if (perView[size_t(view)] >= MaxSeriesPerView)
                return refuse(tr("View %1 of the trend graph section has more than %2 series.")
                                  .arg(view)
                                  .arg(MaxSeriesPerView));
            if (section.series.size() >= section.header.seriesCount)
                return refuse(tr("The trend graph section has more series than its header's %1.")
                                  .arg(section.header.seriesCount));
            auto series = std::make_unique<TrendSeries>(QStringLiteral("TMP"));
            if (!series->Serialize(in, false)) {
                // A failed series is an early end only when its record was cut short; any other
                // failure refuses the whole section with the series' own message.
                if (series->RecordCutShort()) {
                    ended = true;
                    break;
                }
                return refuse(series->ErrorString());
            }
            ++perView[size_t(view)];
            section.series.push_back({view, std::move(series)});
            break;
        }
        case EndTag:
            ended = true;
            break;
        default:
            break; // a later version's item: it carries nothing we must skip
        }
    }
    // The failed reads above ended the loop without asking why. An error other than running out is
    // refused here, even when whole items came before it.
    if (damaged(in))
        return refuse(in.errorString());
    out = std::move(section);
    return true;
}
