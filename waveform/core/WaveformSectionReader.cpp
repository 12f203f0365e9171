/*
 * Loads a waveform section from a stream in one pass, in the fixed order of its parts: header,
 * labels, channel lists, cursors, records, decoder settings and notes. Everything goes into a
 * local section and a fresh store, and the caller's objects are replaced only at the very end, so
 * a failed or stopped load leaves them as they were. Counts and sizes are checked before anything
 * is allocated from them. Fail and StreamFailed keep the message for the first problem that ends
 * the load.
 */
#include "waveform/core/WaveformSectionReader.h"

#include "waveform/core/WaveformRecordIO.h"

#include <QtEndian>

#include <cstring>
#include <vector>

// Always returns false, so that a caller can store the message and leave in one statement.
bool WaveformSectionReader::Fail(const QString &message)
{
    m_error = message;
    return false;
}

// True means failure, the opposite of Fail. It has to be asked before values just read are used,
// since a stream that ran out does not deliver them.
bool WaveformSectionReader::StreamFailed(vXDataStream &in)
{
    if (!in.hasError())
        return false;
    Fail(in.status() == QDataStream::ReadPastEnd
             ? tr("The waveform section is truncated")
             : tr("The waveform section is damaged: %1").arg(in.errorString()));
    return true;
}

bool WaveformSectionReader::Read(vXDataStream &in, WaveformSection &section, WaveformStore &store,
                                 const Options &options)
{
    m_error.clear();
    m_aborted = false;
    // The steps here add 500 four times and the records add 3000, which makes 5000 of the page's
    // 10,000. A section with settings only adds 1500.
    WaveformRecordIO::AddProgress(options.progress, 500);

    WaveformSection s;
    qint32 magic = 0;
    qint32 labelCount = 0;
    in >> magic >> s.version;
    if (StreamFailed(in))
        return false;
    if (magic != WaveformSection::Magic)
        return Fail(
            tr("This is not a waveform section (magic 0x%1)").arg(quint32(magic), 8, 16, QLatin1Char('0')));
    if (s.version < WaveformSection::OldestVersion || s.version > WaveformSection::CurrentVersion)
        return Fail(tr("Waveform section version %1 is not supported").arg(s.version));
    const int v = s.version;

    in >> s.settingsOnly >> s.displayStart >> s.waveformEnd >> s.displayWidth >> s.timeDivIndex >>
        s.displayValue >> labelCount >> s.labelColumnRect >> s.dividerRect >> s.triggerTime >> s.dsoDelay;
    // Fields added by later versions are read only where the file has them; otherwise the defaults
    // of WaveformSection stay. A version 101 section has triggerValid but keeps a scroll offset of
    // 0 and a reportLabel of -1. A read too many or too few would shift everything after it.
    if (v > 100)
        in >> s.triggerValid;
    if (v > 102)
        in >> s.labelScrollOffset;
    if (v > 106)
        in >> s.reportLabel;
    if (StreamFailed(in))
        return false;
    if (labelCount < 0 || labelCount > WaveformSection::MaxLabels)
        return Fail(tr("The section claims %1 labels; a page holds at most %2")
                        .arg(labelCount)
                        .arg(WaveformSection::MaxLabels));
    // A stray selection is dropped instead of failing the load. With 3 labels only 0 to 2 are
    // kept. This relies on labelCount having been checked above.
    if (s.reportLabel < -1 || s.reportLabel >= labelCount)
        s.reportLabel = -1;

    s.labels.resize(labelCount);
    char record[ChInfoFileForm::Size];
    for (WaveformSection::Label &label : s.labels) {
        if (WaveformRecordIO::ReadFully(in, record, sizeof record) != qint64(sizeof record))
            return Fail(tr("The waveform section is truncated"));
        ChInfoFileForm::Read(record, label.info);
        if (label.info.iChCount < 0 || label.info.iChCount > WaveformSection::MaxChannelsPerLabel)
            return Fail(tr("The label \"%1\" claims %2 channels")
                            .arg(QString::fromLatin1(label.info.szLabelName))
                            .arg(label.info.iChCount));
    }
    // The lists follow after all label records, not after each one, hence the second loop. The
    // checked iChCount gives each list's length.
    for (WaveformSection::Label &label : s.labels) {
        label.channels.resize(label.info.iChCount);
        const qint64 bytes = qint64(label.channels.size()) * 4;
        if (WaveformRecordIO::ReadFully(in, reinterpret_cast<char *>(label.channels.data()), bytes) != bytes)
            return Fail(tr("The waveform section is truncated"));
        for (qint32 &c : label.channels)
            c = qFromLittleEndian(c);
    }
    if (WaveformRecordIO::ReadFully(in, reinterpret_cast<char *>(&s.cursors), sizeof(CURSOR_INFO)) !=
        qint64(sizeof(CURSOR_INFO)))
        return Fail(tr("The waveform section is truncated"));
    // The cursor block is read straight over the structure, so whatever the file held in the
    // reserved bytes is cleared here.
    std::memset(s.cursors.reserved, 0, sizeof s.cursors.reserved);
    WaveformRecordIO::AddProgress(options.progress, 500);

    WaveformStore fresh;
    if (!s.settingsOnly) {
        qint32 records = 0;
        // Sections up to version 105 do not store a row width; theirs is 8 bytes.
        qint32 bytesPerRow = 8;
        in >> records;
        if (v > 105)
            in >> bytesPerRow;
        if (StreamFailed(in))
            return false;
        if (records < 0)
            return Fail(tr("The section claims %1 records").arg(records));
        if (bytesPerRow < WaveformStore::MinBytesPerRow || bytesPerRow > WaveformStore::MaxBytesPerRow)
            return Fail(tr("The section's rows of %1 bytes are not a capture's (1 to %2 bytes)")
                            .arg(bytesPerRow)
                            .arg(WaveformStore::MaxBytesPerRow));
        fresh.SetGeometryFromStoredBytesPerRow(bytesPerRow);
        if (options.updateStoreMode)
            options.updateStoreMode(fresh, records);
        // The callback above may change the geometry of the store. Wider rows are fine, as they
        // are filled up with zero bytes, but narrower ones would lose channels.
        if (fresh.BytesPerRow() < bytesPerRow)
            return Fail(tr("The store cannot take rows of %1 bytes").arg(bytesPerRow));
        const bool ok = v > 105
                            ? WaveformRecordIO::ReadRecords(in, fresh, records, bytesPerRow, options.abort,
                                                            options.progress, &m_error, &m_aborted)
                            : WaveformRecordIO::ReadOldRecords(in, fresh, records, options.abort,
                                                               options.progress, &m_error, &m_aborted);
        if (!ok) {
            // A stop by the user replaces whatever message the record reader left; other failures
            // keep it.
            if (m_aborted)
                m_error = tr("Loading was stopped");
            return false;
        }
        WaveformRecordIO::AddProgress(options.progress, 500);
    }

    // Read only to move past it; the decoder flags come next.
    qint32 reserved = 0;
    in >> reserved;
    for (WaveformSection::Label &label : s.labels) {
        qint8 flag = 0;
        in >> flag;
        if (StreamFailed(in))
            return false;
        label.hasDecoder = flag != 0;
        if (label.hasDecoder && !label.decoder.Read(in, v)) {
            // Read can fail because the data ended or because its content is bad. Asking the
            // stream first gives a cut-off file the truncation message.
            if (StreamFailed(in))
                return false;
            return Fail(tr("The decoder settings of label \"%1\" are damaged")
                            .arg(QString::fromLatin1(label.info.szLabelName)));
        }
    }

    if (v > 103) {
        qint32 commentCount = 0;
        in >> commentCount;
        if (StreamFailed(in))
            return false;
        if (commentCount < 0 || commentCount > WaveformSection::MaxComments)
            return Fail(tr("The section claims %1 notes; a page holds at most %2")
                            .arg(commentCount)
                            .arg(WaveformSection::MaxComments));
        s.comments.resize(commentCount);
        for (WaveformSection::Comment &c : s.comments) {
            // Each build writes its own record; its size comes first.
            char raw[COMMENT_INFO::Size64] = {};
            if (WaveformRecordIO::ReadFully(in, raw, 4) != 4)
                return Fail(tr("The waveform section is truncated"));
            const qint32 size = qFromLittleEndian<qint32>(raw);
            if (size != COMMENT_INFO::Size64 && size != COMMENT_INFO::Size32)
                return Fail(tr("A note record of %1 bytes is not valid").arg(size));
            // The size counts its own 4 bytes, which are already in raw, so only size - 4 remain.
            // The check above limits it to two known sizes, which keeps the read inside the
            // buffer.
            if (WaveformRecordIO::ReadFully(in, raw + 4, size - 4) != size - 4)
                return Fail(tr("The waveform section is truncated"));
            // Offsets up to the payload size are the same in both builds.
            std::memcpy(&c.record, raw, offsetof(COMMENT_INFO, iPayloadSize) + 4);
            // From here on the record describes this build's layout, whichever build wrote it. The
            // payload belongs to c.payload, so the pointer stays null.
            c.record.iRecordSize = sizeof(COMMENT_INFO);
            c.record.pPayload = nullptr;
            // The file need not have ended the title with a zero, and the error message below
            // reads it as a C string.
            c.record.szTitle[sizeof c.record.szTitle - 1] = 0;
            const qint32 payload = c.record.iPayloadSize;
            if (payload < 0 || payload > WaveformSection::MaxCommentPayload)
                return Fail(tr("A note claims a payload of %1 bytes").arg(payload));
            // Grown while reading, so a claimed size beyond the data never
            // allocates more than what is there.
            qint64 done = 0;
            // A payload of 2.5 MiB arrives in pieces of 1, 1 and 0.5 MiB. The target address is
            // taken anew each time because resize may move the buffer.
            while (done < payload) {
                const qint64 piece = std::min<qint64>(payload - done, WaveformRecordIO::PieceBytes);
                c.payload.resize(int(done + piece));
                if (WaveformRecordIO::ReadFully(in, c.payload.data() + done, piece) != piece)
                    return Fail(tr("The payload of note \"%1\" goes beyond the data")
                                    .arg(QString::fromLocal8Bit(c.record.szTitle)));
                done += piece;
            }
        }
    }
    if (StreamFailed(in))
        return false;

    if (!s.settingsOnly) {
        // The last step that can fail, so it comes before the swap. Afterwards fresh holds the
        // caller's former records and releases them on return. With settings only, the caller's
        // store is not touched.
        if (!fresh.MapForReading())
            return Fail(fresh.ErrorString());
        store.Swap(fresh);
    }
    section = std::move(s);
    WaveformRecordIO::AddProgress(options.progress, 500);
    return true;
}
