#pragma once

#include "waveform/core/WaveformStore.h"
#include "waveform/core/vXDataStream.h"

#include <QCoreApplication>
#include <QString>

#include <atomic>

// The record blocks shared by the waveform section and the swap file:
// timestamps (unsigned 64-bit little-endian) then sample rows, each moved in
// raw pieces of 1 MiB, never value by value.
class WaveformRecordIO
{
    Q_DECLARE_TR_FUNCTIONS(WaveformRecordIO)
public:
    static constexpr int PieceBytes = 1 << 20;
    // Records of a version-105-or-older section: timestamp and 8 row bytes.
    static constexpr int OldRecordBytes = 16;

    // Progress on the page's scale (0..10,000): the record blocks add
    // DataShare in all, half for the timestamps and half for the rows.
    static constexpr int DataShare = 3000;

    // Writes the timestamps and rows of records first .. first+count-1.
    // With unfilteredRowsPath the rows come from that file (one row per
    // record in record order) instead of the store. False with error when
    // the file cannot be read or the stream fails.
    static bool WriteRecords(vXDataStream &out, WaveformStore &store, qint64 first, qint64 count,
                             const QString &unfilteredRowsPath, int *progress, QString *error);

    // Appends count records read from the stream, whose rows are stored
    // storedBytesPerRow bytes each; rows narrower than the store's are
    // widened with zero bytes. Refuses missing data and decreasing
    // timestamps. aborted is set when abort stopped the read.
    static bool ReadRecords(vXDataStream &in, WaveformStore &store, qint64 count, int storedBytesPerRow,
                            const std::atomic<bool> *abort, int *progress, QString *error, bool *aborted);
    // The same for count 16-byte records of an old section (store geometry:
    // 8 bytes per row).
    static bool ReadOldRecords(vXDataStream &in, WaveformStore &store, qint64 count,
                               const std::atomic<bool> *abort, int *progress, QString *error, bool *aborted);

    // Adds to the page's progress value when there is one.
    static void AddProgress(int *progress, int amount)
    {
        if (progress)
            *progress += amount;
    }

    // Reads up to count raw bytes across block ends; returns the bytes read.
    static qint64 ReadFully(vXDataStream &in, char *data, qint64 count);
};
