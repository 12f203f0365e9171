/*
 * Serialises one waveform section in a fixed order: header with view state, label records, label
 * channels, cursors, the chosen records, decoder settings and notes. Write checks the section
 * against its limits and picks the record range before it emits a byte, so a refusal by those
 * checks leaves the stream untouched. WaveformRecordIO writes the record block and advances the
 * same progress counter, and its error text lands in m_error as well.
 */
#include "waveform/core/WaveformSectionWriter.h"

#include "waveform/core/WaveformRecordIO.h"

#include <QtEndian>

#include <cstring>
#include <limits>
#include <vector>

bool WaveformSectionWriter::Fail(const QString &message)
{
    m_error = message;
    return false;
}

bool WaveformSectionWriter::Write(vXDataStream &out, const WaveformSection &section, WaveformStore &store,
                                  const Options &options)
{
    m_error.clear();
    const int labelCount = section.labels.size();
    if (labelCount > WaveformSection::MaxLabels)
        return Fail(tr("A page holds at most %1 labels").arg(WaveformSection::MaxLabels));
    if (section.comments.size() > WaveformSection::MaxComments)
        return Fail(tr("A page holds at most %1 notes").arg(WaveformSection::MaxComments));
    for (const WaveformSection::Comment &c : section.comments) {
        if (c.payload.size() > WaveformSection::MaxCommentPayload)
            return Fail(tr("The note \"%1\" is too large").arg(QString::fromLocal8Bit(c.record.szTitle)));
    }
    const WaveformStore::Range range = store.RangeOf(options.start, options.end);
    const qint64 records = range.count();
    // The count is stored as a qint32, so 2,147,483,647 records is the most that fits. A
    // settings-only save writes no count and skips the test.
    if (!options.settingsOnly && records > std::numeric_limits<qint32>::max())
        return Fail(tr("%1 records do not fit a page file").arg(records));

    out << qint32(WaveformSection::Magic) << qint32(WaveformSection::CurrentVersion) << options.settingsOnly
        << section.displayStart << section.waveformEnd << section.displayWidth << section.timeDivIndex
        << section.displayValue << qint32(labelCount) << section.labelColumnRect << section.dividerRect
        << section.triggerTime << section.dsoDelay << section.triggerValid << section.labelScrollOffset
        << section.reportLabel;

    char record[ChInfoFileForm::Size];
    for (const WaveformSection::Label &label : section.labels) {
        CHINFO info = label.info;
        // Taken from the channel list, on a copy, so the stored count matches the channels written
        // in the next loop whatever info held before.
        info.iChCount = label.channels.size();
        ChInfoFileForm::Write(info, record);
        out.writeRawData(record, sizeof record);
    }
    for (const WaveformSection::Label &label : section.labels) {
        // Raw writes convert nothing, so the byte order is fixed here; a label with 3 channels
        // adds 12 bytes.
        std::vector<qint32> le(static_cast<size_t>(label.channels.size()));
        for (int i = 0; i < label.channels.size(); ++i)
            le[size_t(i)] = qToLittleEndian(label.channels[i]);
        out.writeRawData(reinterpret_cast<const char *>(le.data()), int(le.size() * 4));
    }
    // Written as a memory image: any change to the layout of CURSOR_INFO changes the file format.
    out.writeRawData(reinterpret_cast<const char *>(&section.cursors), sizeof(CURSOR_INFO));
    WaveformRecordIO::AddProgress(options.progress, 1000);

    if (!options.settingsOnly) {
        out << qint32(records) << qint32(store.BytesPerRow());
        if (!WaveformRecordIO::WriteRecords(out, store, range.first, records, options.unfilteredRowsPath,
                                            options.progress, &m_error))
            return false;
    }

    out << qint32(0);
    for (const WaveformSection::Label &label : section.labels) {
        out << qint8(label.hasDecoder ? 1 : 0);
        if (label.hasDecoder)
            label.decoder.Write(out, WaveformSection::CurrentVersion);
    }
    out << qint32(section.comments.size());
    for (const WaveformSection::Comment &c : section.comments) {
        COMMENT_INFO rec = c.record;
        rec.iRecordSize = sizeof(COMMENT_INFO);
        rec.iPayloadSize = c.payload.size();
        // The record goes out as raw memory, and an address would mean nothing in a file; the
        // payload follows the record, with its length in iPayloadSize.
        rec.pPayload = nullptr;
        out.writeRawData(reinterpret_cast<const char *>(&rec), sizeof rec);
        out.writeRawData(c.payload.constData(), c.payload.size());
    }
    WaveformRecordIO::AddProgress(options.progress, 1000);
    if (out.hasError())
        return Fail(out.errorString());
    return true;
}
