/*
 * Writes a page body as a row of tagged pieces and reads it back. Write picks the pieces by the
 * form in its options; Read loops over the tags and hands records, statistics, cursors, graph and
 * waveform to their own readers. Both switch the stream to little-endian while they run. Read
 * fills the caller's Parts piece by piece, so after a failure they hold whatever came before the
 * damage. Records are read against the columns in Parts, so a page body has its column piece
 * first.
 */
#include "papage/core/PAPageBody.h"

#include "papage/core/PAStatisticsPiece.h"
#include "papage/core/TrendGraphSection.h"
#include "protocol/core/cProtocolSettingStore.h"
#include "waveform/core/vXDataStream.h"

#include <QDataStream>
#include <QtEndian>

namespace
{
// Puts the caller's byte order back however the body ends.
class LittleEndianScope
{
public:
    // The old order is taken in the initializer list, before the constructor's body changes it.
    // Only a reference is kept, so the stream must outlive the scope.
    explicit LittleEndianScope(vXDataStream &stream) : m_stream(stream), m_order(stream.ByteOrder())
    {
        m_stream.SetByteOrder(QDataStream::LittleEndian);
    }
    ~LittleEndianScope() { m_stream.SetByteOrder(m_order); }

private:
    vXDataStream &m_stream;
    QDataStream::ByteOrder m_order;
};

void Advance(int *progress, int by)
{
    // A null pointer means that no progress is wanted. The sum is capped: 9,800 plus 500 gives
    // 10,000.
    if (progress)
        *progress = std::min(10000, *progress + by);
}

QString Hex(qint32 tag)
{
    // Eight digits padded with zeros, in lower case: a tag of 26 reads 0000001a.
    return QStringLiteral("%1").arg(quint32(tag), 8, 16, QLatin1Char('0'));
}
} // namespace

QString PAPageBody::DamagedText(const QString &reason)
{
    const QString head = tr("The page in the file is damaged and cannot be opened.");
    return reason.isEmpty() ? head : head + QLatin1Char('\n') + reason;
}

bool PAPageBody::WriteWindow(vXDataStream &out, const Window &window)
{
    // The count goes before the docks because ReadWindow has no other way to tell where the list
    // ends. The order of the fields is the format, so a change here needs the same change there.
    out << kWindowTag << window.geometry << window.state << qint32(window.docks.size());
    for (const Dock &dock : window.docks)
        out << dock.width << dock.height << dock.x << dock.y;
    return !out.hasError();
}

bool PAPageBody::ReadWindow(vXDataStream &in, Window *window, QString *error)
{
    qint32 tag = 0;
    in >> tag;
    // The stream is asked first, so that a failed read is not taken for a wrong tag; the check
    // after the state then reports the piece as cut short. The error pointer must not be null
    // here.
    if (!in.hasError() && tag != kWindowTag && tag != kWindowTagOld) {
        *error = tr("The window piece has the tag %1.").arg(Hex(tag));
        return false;
    }
    // Filled apart and copied out at the end, so the caller's window keeps its values when the
    // piece is damaged.
    Window read;
    in >> read.geometry >> read.state;
    qint32 count = 0;
    // A piece with the old tag has no dock count: count stays 0 and the loop below does nothing.
    if (tag == kWindowTag)
        in >> count;
    if (in.hasError()) {
        *error = tr("The window piece is cut short.");
        return false;
    }
    if (count < 0) {
        *error = tr("The window piece counts %1 docks.").arg(count);
        return false;
    }
    for (qint32 i = 0; i < count; ++i) {
        Dock dock;
        in >> dock.width >> dock.height >> dock.x >> dock.y;
        // A count larger than the data ends at the first dock that cannot be read, not after the
        // whole count.
        if (in.hasError()) {
            *error = tr("The window piece is cut short.");
            return false;
        }
        // Docks past the sixteenth are read but not kept. With 20 in the file, the last four must
        // still be consumed, or the next tag would be taken out of dock data.
        if (i < kMaxDocks)
            read.docks.append(dock);
    }
    *window = read;
    return true;
}

bool PAPageBody::Write(vXDataStream &out, Parts &parts, const SaveOptions &options, QString *error)
{
    LittleEndianScope order(out);
    // Returns false so that a caller can return it directly; in the closing "no error or failed"
    // lines it runs only when the stream has an error. An empty reason falls back on the stream's
    // own error text.
    auto failed = [&](const QString &why) {
        if (error)
            *error = why.isEmpty() ? out.errorString() : why;
        return false;
    };
    out << kVersion;
    if (options.progress)
        *options.progress = 0;
    QString why;
    // The whole list, whatever record range the options give: only the page form uses theirs. The
    // current row travels with the range and comes back from the record piece.
    const PARecordPiece::Range all{0, -1, parts.currentRow};
    // Settled before the settings are looked at, so a swap body has neither settings nor columns.
    // Reading it back relies on the columns already in the reader's Parts.
    if (options.form == Form::Swap) {
        out << qint32(TagRecords);
        if (!PARecordPiece::WriteRecords(out, parts.columns, parts.hasDataModel ? parts.records : nullptr,
                                         parts.recordMutex, all, options.progress))
            return failed(QString());
        out << qint32(TagStatistics) << kStatisticsTag;
        if (!PAStatisticsPiece::Write(out, parts.statistics))
            return failed(QString());
        if (parts.writeWaveform) {
            out << qint32(TagWaveform);
            if (!parts.writeWaveform(out, &why))
                return failed(why);
        }
        out << qint32(TagEnd);
        if (options.progress)
            *options.progress = 9500;
        return !out.hasError() || failed(QString());
    }
    // The body then ends after its version word, without an end mark. Read accepts this because it
    // finds the stream at its end.
    if (!parts.settings)
        return !out.hasError() || failed(QString());
    if (!parts.settings->Write(out))
        return failed(QString());
    out << qint32(TagColumns);
    if (!PARecordPiece::WriteColumns(out, parts.columns, parts.hasDataModel))
        return failed(QString());
    Advance(options.progress, 500);
    if (options.form == Form::Page) {
        out << qint32(TagRecords);
        const PARecordPiece::Range range{options.firstRecord, options.lastRecord, parts.currentRow};
        if (!PARecordPiece::WriteRecords(out, parts.columns, parts.hasDataModel ? parts.records : nullptr,
                                         parts.recordMutex, range, options.progress))
            return failed(QString());
        Advance(options.progress, 500);
        // The flag is 1 only when the graph is both shown and present, because Read expects a
        // section after a 1. With 0 the piece ends at the flag.
        const bool graph = parts.graphShown && parts.graph;
        out << qint32(TagGraph) << kGraphTag << qint8(graph ? 1 : 0);
        if (graph && !parts.graph->Serialize(out, true))
            return failed(parts.graph->SectionError());
        out << qint32(TagStatistics) << kStatisticsTag;
        if (!PAStatisticsPiece::Write(out, parts.statistics))
            return failed(QString());
        Advance(options.progress, 500);
        if (parts.writeWaveform) {
            out << qint32(TagWaveform);
            if (!parts.writeWaveform(out, &why))
                return failed(why);
            Advance(options.progress, 500);
        }
    }
    out << qint32(TagWindow);
    if (!WriteWindow(out, parts.window))
        return failed(QString());
    if (options.form == Form::Page) {
        out << qint32(TagTexts) << kTextsTag << parts.legacy << parts.elapsedText << parts.searchText
            << parts.searchField;
    }
    out << qint32(TagCursors) << kCursorsTag;
    if (!parts.cursors.Write(out))
        return failed(QString());
    out << qint32(TagEnd);
    if (options.progress)
        *options.progress = 9500;
    return !out.hasError() || failed(QString());
}

bool PAPageBody::WriteLoggerSettings(vXDataStream &out, Parts &parts, QString *error)
{
    // Checked before the first byte goes out, so a page without settings leaves the stream as it
    // was.
    if (!parts.settings) {
        if (error)
            *error = tr("The page has no protocol settings to log with.");
        return false;
    }
    out << kVersionLogger;
    // Settings and columns follow each other with no tag between them and no end mark after, so
    // Read takes them in this fixed order and returns right after the columns.
    if (!parts.settings->Write(out) || !PARecordPiece::WriteColumns(out, parts.columns, parts.hasDataModel) ||
        out.hasError()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

bool PAPageBody::Read(vXDataStream &in, Parts &parts, const LoadOptions &options, LoadResult *result,
                      QString *error)
{
    LittleEndianScope order(in);
    LoadResult local;
    // Later code can set flags without asking whether the caller wanted a result. It is cleared
    // first, so a reused one carries nothing over from an earlier load.
    LoadResult &got = result ? *result : local;
    got = LoadResult();
    QString why;
    auto damaged = [&](const QString &reason) {
        // A section reader that only saw its stream fail names no reason.
        if (error)
            *error = reason.isEmpty() ? tr("The page body is cut short.") : reason;
        return false;
    };
    if (in.atEnd())
        return damaged(tr("The page body is empty."));
    qint32 version = 0;
    in >> version;
    if (in.hasError())
        return damaged(tr("The page body is cut short."));
    // A logger file's settings are big-endian, as its page-file header.
    if (qbswap(version) == kVersionLogger) {
        // 12337 is 0x3031, so its big-endian bytes 00 00 30 31 arrive here as 0x31300000 and match
        // only when swapped. Settings and columns are then read big-endian, and the scope above
        // still restores the caller's order. A version that matches unswapped stays little-endian.
        version = kVersionLogger;
        in.SetByteOrder(QDataStream::BigEndian);
    }
    if (version != kVersion && version != kVersionOld && version != kVersionLogger)
        return damaged(tr("The page body has the version %1.").arg(version));
    got.version = version;
    if (options.progress)
        *options.progress = 0;

    auto readStatistics = [&]() {
        qint32 tag = 0;
        in >> tag;
        if (!in.hasError() && tag != kStatisticsTag)
            return damaged(tr("The statistics piece has the tag %1.").arg(Hex(tag)));
        if (!PAStatisticsPiece::Read(in, &parts.statistics, &why))
            return damaged(why);
        got.hadStatistics = true;
        return true;
    };
    auto readRecords = [&]() {
        PARecordPiece::ReadResult records;
        if (!PARecordPiece::ReadRecords(in, parts.columns, parts.records, parts.recordMutex, parts.recordLimit,
                                        options.progress, options.abort, &records, &why))
            return damaged(why);
        // A negative count stands for a page without a data model; 0 is a model that has no
        // records.
        parts.hasDataModel = records.count >= 0;
        parts.currentRow = records.currentRow;
        got.hadRecords = true;
        return true;
    };
    auto whole = [&]() {
        if (parts.takeWaveform)
            parts.takeWaveform();
        return true;
    };
    auto readWaveform = [&]() {
        // The section cannot be stepped over, since its length is unknown, so a page without a
        // waveform reader has to refuse the body.
        if (!parts.readWaveform)
            return damaged(tr("The page holds a waveform but has no waveform view to take it."));
        if (!parts.readWaveform(in, &why))
            return damaged(why);
        return true;
    };

    // Handled before the settings, which a swap body does not have. Only records, statistics,
    // waveform and the end mark are known here; a column tag counts as unknown.
    if (options.swap) {
        if (version == kVersionLogger)
            return damaged(tr("A logger file is no swap body."));
        for (int n = 0;; ++n) {
            // The end of the stream also completes a swap body, while a page body that stops
            // before its end mark is damaged.
            if (in.atEnd())
                return whole();
            qint32 tag = 0;
            in >> tag;
            if (in.hasError())
                return damaged(tr("The page body is cut short."));
            if (options.progress && *options.progress < 9500)
                Advance(options.progress, 500);
            bool ok = true;
            switch (tag) {
            case TagEnd:
                return whole();
            case TagRecords:
                ok = readRecords();
                break;
            case TagStatistics:
                ok = readStatistics();
                break;
            case TagWaveform:
                ok = readWaveform();
                break;
            default:
                return damaged(tr("The page body holds the unknown tag %1.").arg(tag));
            }
            if (!ok)
                return false;
        }
    }

    // A page saved without a settings store ends after its version.
    if (!parts.settings || in.atEnd()) {
        // Null tells the caller that no settings were read. The version alone makes a complete
        // page body, but a logger file must go on with settings and columns.
        parts.settings = nullptr;
        return version != kVersionLogger || damaged(tr("The logger file is cut short."));
    }
    if (!parts.settings->Read(in, parts.settingsTakeOtherIds))
        return damaged(parts.settings->ErrorString());
    if (version == kVersionLogger) {
        if (!PARecordPiece::ReadColumns(in, &parts.columns, &why))
            return damaged(why);
        got.hadColumns = true;
        if (parts.columnsRead)
            parts.columnsRead(parts.columns);
        return true;
    }
    for (;;) {
        // Breaking off is not damage: the result is true with broken set, so a caller must check
        // that flag before taking the parts as complete.
        if (options.abort && options.abort->load()) {
            got.broken = true;
            return true;
        }
        if (in.atEnd())
            return damaged(tr("The page body ends before its end mark."));
        qint32 tag = 0;
        in >> tag;
        if (in.hasError())
            return damaged(tr("The page body is cut short."));
        if (options.progress && *options.progress < 9500)
            Advance(options.progress, 900);
        switch (tag) {
        case TagEnd:
            if (options.progress)
                *options.progress = 9500;
            return whole();
        case TagColumns:
            if (!PARecordPiece::ReadColumns(in, &parts.columns, &why))
                return damaged(why);
            // This holds for a body without records, such as the environment's. A record piece
            // further on sets it again from its own count.
            parts.hasDataModel = !parts.columns.isEmpty();
            got.hadColumns = true;
            if (parts.columnsRead)
                parts.columnsRead(parts.columns);
            break;
        case TagRecords:
            if (!readRecords())
                return false;
            if (options.abort && options.abort->load()) {
                got.broken = true;
                return true;
            }
            break;
        case TagStatistics:
            if (!readStatistics())
                return false;
            break;
        case TagWaveform:
            if (!readWaveform())
                return false;
            break;
        case TagWindow:
            if (!ReadWindow(in, &parts.window, &why))
                return damaged(why);
            got.hadWindow = true;
            break;
        case TagTexts: {
            qint32 inner = 0;
            in >> inner;
            if (!in.hasError() && inner != kTextsTag && inner != kTextsTagOld)
                return damaged(tr("The text piece has the tag %1.").arg(Hex(inner)));
            in >> parts.legacy >> parts.elapsedText;
            // The old piece ends after the elapsed text, and reading on would eat into the next
            // tag. The search text and field then keep the values they had in Parts.
            if (inner == kTextsTag)
                in >> parts.searchText >> parts.searchField;
            if (in.hasError())
                return damaged(tr("The text piece is cut short."));
            got.hadTexts = true;
            break;
        }
        case TagCursors: {
            qint32 inner = 0;
            in >> inner;
            if (!in.hasError() && inner != kCursorsTag)
                return damaged(tr("The cursor piece has the tag %1.").arg(Hex(inner)));
            if (!CursorMeasBlock::Read(in, &parts.cursors, &why))
                return damaged(why);
            got.hadCursors = true;
            break;
        }
        case TagGraph: {
            qint32 inner = 0;
            qint8 flag = 0;
            in >> inner;
            if (!in.hasError() && inner != kGraphTag)
                return damaged(tr("The trend graph piece has the tag %1.").arg(Hex(inner)));
            in >> flag;
            if (in.hasError())
                return damaged(tr("The trend graph piece is cut short."));
            // Any flag other than 1 means no graph, and the next tag follows at once.
            parts.graphShown = flag == 1;
            if (flag == 1) {
                if (!parts.graph)
                    return damaged(tr("The page holds a trend graph but has no graph to take it."));
                if (!parts.graph->Serialize(in, false))
                    return damaged(parts.graph->SectionError());
            }
            break;
        }
        default:
            return damaged(tr("The page body holds the unknown tag %1.").arg(tag));
        }
    }
}
