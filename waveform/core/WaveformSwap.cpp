#include "waveform/core/WaveformSwap.h"

#include "waveform/core/WaveformRecordIO.h"

#include <QFile>
#include <QSaveFile>

#include <limits>

bool WaveformSwap::SaveSwapData(vXDataStream &out, WaveformStore &store, const QString &unfilteredRowsPath,
                                int *progress, QString *error)
{
    const qint64 records = store.RecordCount();
    if (records > std::numeric_limits<qint32>::max()) {
        *error = QStringLiteral("%1 records do not fit a swap file").arg(records);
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
        *error = QStringLiteral("The swap file is truncated");
        return false;
    }
    if (records < 0) {
        *error = QStringLiteral("The swap file claims %1 records").arg(records);
        return false;
    }
    WaveformStore fresh;
    if (!fresh.SetGeometryFromStoredBytesPerRow(bytesPerRow)) {
        *error = QStringLiteral("The swap file's rows of %1 bytes are not a capture's").arg(bytesPerRow);
        return false;
    }
    if (updateStoreMode)
        updateStoreMode(fresh, records);
    bool aborted = false;
    if (!WaveformRecordIO::ReadRecords(in, fresh, records, bytesPerRow, nullptr, progress, error, &aborted))
        return false;
    if (!fresh.MapForReading()) {
        *error = fresh.ErrorString();
        return false;
    }
    store.Swap(fresh);
    return true;
}

bool WaveformSwap::SwapOut(const QString &path, WaveformStore &store, bool clearAfter,
                           const QString &unfilteredRowsPath, int *progress, const ExtraPart &extra,
                           QString *error)
{
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    if (!ok)
        *error = QStringLiteral("Cannot write the swap file %1: %2").arg(path, file.errorString());
    if (ok) {
        vXDataStream out(&file);
        ok = SaveSwapData(out, store, unfilteredRowsPath, progress, error) && (!extra || extra(out));
        if (ok && !out.Finish()) {
            *error = out.errorString();
            ok = false;
        }
    }
    if (ok && !file.commit()) {
        *error = QStringLiteral("Cannot write the swap file %1: %2").arg(path, file.errorString());
        ok = false;
    }
    if (!ok) {
        file.cancelWriting();
        QFile::remove(path);
        return false;
    }
    if (clearAfter)
        store.Clear();
    return true;
}

bool WaveformSwap::SwapIn(const QString &path, WaveformStore &store, const StoreModeCallback &updateStoreMode,
                          int *progress, const ExtraPart &extra, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read the swap file %1: %2").arg(path, file.errorString());
        store.Clear();
        return false;
    }
    vXDataStream in(&file);
    if (!LoadSwapData(in, store, updateStoreMode, progress, error) || (extra && !extra(in))) {
        store.Clear();
        return false;
    }
    return true;
}
