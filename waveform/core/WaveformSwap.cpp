/*
 * Moves a store's records out to a swap file and back. SwapOut and SwapIn wrap the record block
 * and an optional extra part in one callback, which WriteSwapFile or ReadSwapFile runs on an open
 * stream. The block is a record count, the bytes per row and then the records; the extra part
 * follows it, so both directions must handle the two in that order. Each function reports through
 * error, which must not be null.
 */
#include "waveform/core/WaveformSwap.h"

#include "platform/SaveFileCommit.h"
#include "waveform/core/WaveformRecordIO.h"

#include <QFile>
#include <QSaveFile>

#include <limits>

bool WaveformSwap::SaveSwapData(vXDataStream &out, WaveformStore &store, const QString &unfilteredRowsPath,
                                int *progress, QString *error)
{
    const qint64 records = store.RecordCount();
    if (records > std::numeric_limits<qint32>::max()) {
        *error = tr("%1 records do not fit a swap file").arg(records);
        return false;
    }
    out << qint32(records) << qint32(store.BytesPerRow());
    if (!WaveformRecordIO::WriteRecords(out, store, 0, records, unfilteredRowsPath, progress, error))
        return false;
    if (progress)
        *progress += 1000;
    return true;
}

bool WaveformSwap::LoadSwapData(vXDataStream &in, WaveformStore &store,
                                const StoreModeCallback &updateStoreMode, int *progress, QString *error)
{
    qint32 records = 0;
    qint32 bytesPerRow = 0;
    in >> records >> bytesPerRow;
    if (in.hasError()) {
        *error = tr("The swap file is truncated");
        return false;
    }
    if (records < 0) {
        *error = tr("The swap file claims %1 records").arg(records);
        return false;
    }
    // Everything is read into a separate store, so a failure in this function leaves the caller's
    // store as it was.
    WaveformStore fresh;
    if (!fresh.SetGeometryFromStoredBytesPerRow(bytesPerRow)) {
        *error = tr("The swap file's rows of %1 bytes are not a capture's").arg(bytesPerRow);
        return false;
    }
    // Runs before any record arrives, because switching the list kind replaces the lists by empty
    // ones.
    if (updateStoreMode)
        updateStoreMode(fresh, records);
    bool aborted = false;
    // Takes the row size as stored, which can be smaller than that of fresh: 3 bytes in the file
    // become rows of 4 in the store.
    if (!WaveformRecordIO::ReadRecords(in, fresh, records, bytesPerRow, nullptr, progress, error, &aborted))
        return false;
    if (!fresh.MapForReading()) {
        *error = fresh.ErrorString();
        return false;
    }
    // The old lists move into fresh and are released when it goes out of scope.
    store.Swap(fresh);
    return true;
}

bool WaveformSwap::WriteSwapFile(const QString &path, const ImagePart &write, QString *error)
{
    error->clear();
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) {
        vXDataStream out(&file);
        ok = write(out, error);
        // Finish can still report a stream error, so it has to come before the commit that puts
        // the file in place.
        if (ok && !out.Finish()) {
            *error = out.errorString();
            ok = false;
        }
    }
    if (ok)
        ok = platform::commitSaveFile(file);
    else
        file.cancelWriting();
    if (!ok) {
        // Keeps a more specific message from the callback; the general one covers a callback that
        // returned false without a text, as a failing extra part does.
        if (error->isEmpty())
            *error = tr("Cannot write the swap file %1: %2").arg(path, file.errorString());
        // QSaveFile leaves an earlier file at path when nothing is committed; removing it keeps a
        // stale image from being swapped in later.
        QFile::remove(path);
    }
    return ok;
}

bool WaveformSwap::ReadSwapFile(const QString &path, const ImagePart &read, QString *error)
{
    error->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = tr("Cannot read the swap file %1: %2").arg(path, file.errorString());
        return false;
    }
    vXDataStream in(&file);
    if (read(in, error))
        return true;
    if (error->isEmpty())
        *error = tr("The swap file %1 is damaged").arg(path);
    return false;
}

bool WaveformSwap::SwapOut(const QString &path, WaveformStore &store, bool clearAfter,
                           const QString &unfilteredRowsPath, int *progress, const ExtraPart &extra,
                           QString *error)
{
    const bool ok = WriteSwapFile(
        path,
        [&](vXDataStream &out, QString *why) {
            return SaveSwapData(out, store, unfilteredRowsPath, progress, why) && (!extra || extra(out));
        },
        error);
    // The records are dropped only after the file was committed; until then the store may hold
    // their only copy.
    if (ok && clearAfter)
        store.Clear();
    return ok;
}

bool WaveformSwap::SwapIn(const QString &path, WaveformStore &store, const StoreModeCallback &updateStoreMode,
                          int *progress, const ExtraPart &extra, QString *error)
{
    const bool ok = ReadSwapFile(
        path,
        [&](vXDataStream &in, QString *why) {
            return LoadSwapData(in, store, updateStoreMode, progress, why) && (!extra || extra(in));
        },
        error);
    // The extra part can fail after LoadSwapData has already replaced the records, so the store is
    // emptied rather than left with records that lack it. A file that cannot be opened empties it
    // too.
    if (!ok)
        store.Clear();
    return ok;
}
