#pragma once

#include "waveform/core/WaveformStore.h"
#include "waveform/core/vXDataStream.h"

#include <QCoreApplication>
#include <QString>

#include <functional>

// The swap data of a page: all records of its store, written to the page's
// swap file when the page loses focus and read back when it regains it.
// Layout (uncompressed stream): qint32 record count, qint32 bytes per row,
// the timestamps, the rows; the capture controller's own part follows.
class WaveformSwap
{
    Q_DECLARE_TR_FUNCTIONS(WaveformSwap)
public:
    using StoreModeCallback = std::function<void(WaveformStore &fresh, qint64 recordCount)>;
    using ExtraPart = std::function<bool(vXDataStream &stream)>;
    // Writes or reads a whole swap image; false with *error (when it has
    // something to say) on failure.
    using ImagePart = std::function<bool(vXDataStream &stream, QString *error)>;

    // The file side of a swap-out, for any page: write fills an uncompressed
    // stream on a temporary name beside path, which replaces path only once
    // write succeeded and every byte is on disk. On failure no file is left
    // at path (an older image there would be read back as the page's data)
    // and error says why.
    static bool WriteSwapFile(const QString &path, const ImagePart &write, QString *error);
    // The file side of a swap-in: hands read a stream on path; false with
    // error when the file cannot be opened or read fails.
    static bool ReadSwapFile(const QString &path, const ImagePart &read, QString *error);

    // The record part alone. False with error when the stream failed, the
    // unfiltered rows file cannot be read or the store is too large.
    static bool SaveSwapData(vXDataStream &out, WaveformStore &store, const QString &unfilteredRowsPath,
                             int *progress, QString *error);
    // Parses into a new store and commits it into store only when complete;
    // on failure store is unchanged.
    static bool LoadSwapData(vXDataStream &in, WaveformStore &store, const StoreModeCallback &updateStoreMode,
                             int *progress, QString *error);

    // Writes the swap file through a temporary name. Only when it is
    // complete on disk does clearAfter empty the store; a failed swap-out
    // keeps the data in memory and leaves no swap file behind.
    static bool SwapOut(const QString &path, WaveformStore &store, bool clearAfter,
                        const QString &unfilteredRowsPath, int *progress, const ExtraPart &extra,
                        QString *error);
    // Reads the swap file back. The swap file is the only copy of the page's
    // data: when it cannot be read whole the store is left empty and the
    // error returned, never a part of the records.
    static bool SwapIn(const QString &path, WaveformStore &store, const StoreModeCallback &updateStoreMode,
                       int *progress, const ExtraPart &extra, QString *error);
};
