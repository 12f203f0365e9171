/*
 * Builds a logic-analyzer page file from a PageWriteContext and puts it in place with a single
 * commit. WriteImportedPageFile checks the limits first, then opens a QSaveFile and streams the
 * format word, the page head, the waveform section, the capture settings and the cursor pairs in
 * that fixed order. WriteSection writes the waveform part and reports a record failure through
 * recordsOk and error instead of a return value. Steps after a failed one still run; their results
 * are joined at the end and decide whether the commit is tried.
 */
#include "fileio/core/WriteImportedPageFile.h"

#include "device/core/CaptureSettingsWriter.h"
#include "platform/SaveFileCommit.h"
#include "waveform/core/PageFileHeader.h"
#include "waveform/core/WaveformRecordIO.h"
#include "waveform/core/WaveformStore.h"
#include "waveform/core/vXDataStream.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QtEndian>

#include <cmath>
#include <limits>
#include <vector>

namespace imported_page_writer {

// The values this writer puts where a captured page stores its own state.
constexpr qint32 kImportedFormatWord = 5;
constexpr char kImportedFileType[] = "Linkmaven files01";
constexpr qint32 kLaModeProtocol = 300;
constexpr qint64 kPageBodyDateTag = 20161206;
constexpr qint64 kZoomWindowOff = -1;
constexpr qint32 kImportedSectionVersion = 106;
// QRect counts its bottom-right corner as inside, so this is 100 by 150 and the next one is 75 by
// 150.
const QRect kLabelColumnRect(QPoint(0, 0), QPoint(99, 149));
const QRect kDividerRect(QPoint(0, 0), QPoint(74, 149));

QString WriterText(const char *text)
{
    return QCoreApplication::translate("WriteImportedPageFile", text);
}

// Returns false in every case, so a check can set the message and leave in one statement. error
// may be null.
bool FailWrite(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

void WriteSection(vXDataStream &out, const PageWriteContext &c, int *progress, bool *recordsOk,
                  QString *error)
{
    WaveformStore &store = *c.store;
    const qint64 records = store.RecordCount();
    const qint64 end = records > 0 ? qint64(store.TimestampAt(records - 1)) : 0;
    out << qint32(WaveformSection::Magic) << kImportedSectionVersion << qint8(0) << c.displayStart << end
        << c.displaySpan << c.zoomIndex << qint32(0) << qint32(c.labels.size()) << kLabelColumnRect
        << kDividerRect << c.triggerTime << qint64(0) << qint8(1) << qint32(0);

    char record[ChInfoFileForm::Size];
    // All label records come first and all channel lists after them, in the same label order.
    for (const WaveformSection::Label &label : c.labels) {
        CHINFO info = label.info;
        // The count comes from the list written below and is set on a copy, so record and list
        // agree whatever iChCount the label carried.
        info.iChCount = label.channels.size();
        ChInfoFileForm::Write(info, record);
        out.writeRawData(record, sizeof record);
    }
    for (const WaveformSection::Label &label : c.labels) {
        // writeRawData does no byte-order conversion, so the values are made little-endian first.
        // A label with three channels gives 12 bytes.
        std::vector<qint32> le(size_t(label.channels.size()));
        for (int i = 0; i < label.channels.size(); ++i)
            le[size_t(i)] = qToLittleEndian(label.channels[i]);
        out.writeRawData(reinterpret_cast<const char *>(le.data()), int(le.size() * 4));
    }
    // The struct's memory is the file layout here: changing the fields or packing of CURSOR_INFO
    // changes the file.
    out.writeRawData(reinterpret_cast<const char *>(&c.cursors), sizeof(CURSOR_INFO));
    WaveformRecordIO::AddProgress(progress, 1000);

    out << qint32(records) << qint32(store.BytesPerRow());
    *recordsOk = WaveformRecordIO::WriteRecords(out, store, 0, records, QString(), progress, error);

    out << qint32(0);
    for (const WaveformSection::Label &label : c.labels) {
        // Each label gets a flag byte, and a decoder block follows only a 1. A decode label
        // without settings therefore still takes one byte, a 0.
        const bool decoder = label.info.iLabelType == LABEL_DECODE && label.hasDecoder;
        out << qint8(decoder ? 1 : 0);
        if (decoder)
            label.decoder.Write(out, kImportedSectionVersion);
    }
    out << qint32(0);
    WaveformRecordIO::AddProgress(progress, 1000);
}

} // namespace imported_page_writer

using namespace imported_page_writer;

bool WriteImportedPageFile(const PageWriteContext &context, double *progress, QString *error)
{
    if (!context.store)
        return FailWrite(error, WriterText("The page has no waveform to write."));
    if (context.labels.size() > WaveformSection::MaxLabels)
        return FailWrite(error,
                         WriterText("A page holds at most %1 labels.").arg(WaveformSection::MaxLabels));
    // WriteSection stores the record count as a qint32, so a larger store must be refused before
    // the file is opened.
    if (context.store->RecordCount() > std::numeric_limits<qint32>::max())
        return FailWrite(error,
                         WriterText("%1 samples do not fit a page file.").arg(context.store->RecordCount()));
    if (context.scopeChannels.size() != context.scopeSamples.size())
        return FailWrite(error, WriterText("Every oscilloscope trace needs its samples."));

    QSaveFile file(context.outputPath);
    if (!file.open(QIODevice::WriteOnly))
        return FailWrite(
            error,
            WriterText("Cannot write the page file %1: %2").arg(context.outputPath, file.errorString()));

    int counted = progress ? int(std::lround(*progress)) : 0;
    bool recordsOk = true;
    QString detail;
    bool ok = false;
    {
        vXDataStream out(&file);
        out << kImportedFormatWord;
        // The format word above goes out before compression is switched on; swapping the two lines
        // would change how it is stored.
        out.SetCompressed(true);
        out << QString::fromLatin1(kImportedFileType) << qint32(PageKindLogicAnalyzer) << QString()
            << kLaModeProtocol << qint32(0);
        out << kPageBodyDateTag << kZoomWindowOff;
        WriteSection(out, context, &counted, &recordsOk, &detail);

        // The records point at their samples while they are written.
        const int stored = context.scopeChannels.size() / 2 * 2;
        // Integer division drops an odd last trace: five channels give stored = 4. The vector is a
        // copy, so the context's records keep their own pointers.
        QVector<LA_DSO_CHANNEL> traces = context.scopeChannels.mid(0, stored);
        for (int i = 0; i < stored; ++i) {
            traces[i].SampleBytes = context.scopeSamples[i].size();
            // The pointers lead into the context's byte arrays, which outlive this block.
            traces[i].Samples = const_cast<char *>(context.scopeSamples[i].constData());
        }
        CaptureSettingsWriter settings;
        const bool settingsOk = settings.WriteLegacyBlock(out, quint64(qMax<qint64>(context.sampleRate, 0)),
                                                          traces, context.scopeSamples.mid(0, stored));
        // The first failure keeps its message; a record error is not replaced by a later settings
        // error.
        if (!settingsOk && detail.isEmpty())
            detail = settings.ErrorString();

        // Three cursor pairs and no measurement rows.
        out << qint32(0) << qint32(3) << qint32(0) << qint32(1) << qint32(1) << qint32(2) << qint32(2)
            << qint32(3);
        out << qint32(0);
        // Finish stands first so that the && cannot skip it after an earlier failure.
        ok = out.Finish() && recordsOk && settingsOk;
        if (!ok && detail.isEmpty())
            detail = out.errorString();
    }
    if (progress)
        *progress = counted;
    if (!ok || !platform::commitSaveFile(file)) {
        // Still empty when the stream went well and the commit failed, so the reason is then taken
        // from the file.
        if (detail.isEmpty())
            detail = file.errorString();
        file.cancelWriting();
        return FailWrite(error,
                         WriterText("Cannot write the page file %1: %2").arg(context.outputPath, detail));
    }
    return true;
}
