#pragma once

#include "trend/core/TrendBlockSummary.h"
#include "trend/core/TrendPoint.h"

#include <QFile>
#include <QMutex>
#include <QPoint>
#include <QString>
#include <QVector>

#include <atomic>
#include <memory>
#include <vector>

class QPainter;
class vXDataStream;

// One curve of a trend graph: an append-only store of time-ordered points
// that may grow without bound during a capture.
//
// The newest points live in a 4096-point buffer; every full buffer goes as
// one 64 KiB block to a temporary file ("GraphicStore.tmp" plus a unique
// suffix in the process's temporary folder) and leaves a 40-byte summary
// behind, so that the view can find a window, compute ranges and draw a
// decimated curve reading at most the blocks it cannot skip.
//
// Threads: Append runs on one feeding thread at a time (the capture's reader
// thread, or the GUI thread while a page file loads); every other call may
// run on another thread meanwhile (the GUI thread). One mutex covers every
// field Append changes. Readers copy the counts, the summary chunk table and
// the buffered points under it and read written blocks without it: a block
// in the file never changes once its summary is published.
//
// When the temporary file cannot be created, reopened or written, the series
// goes on without it: it keeps its buffer and its summaries, so ranges and a
// coarse curve still work, and drops the detail of the blocks it could not
// write. StorageError() then says why, and TakeStorageWarning() hands the
// text out once so that the GUI thread can tell the user.
class TrendSeries
{
public:
    static constexpr int BlockPoints = 4096;
    static constexpr qint64 BlockBytes = BlockPoints * qint64(sizeof(TrendPoint));
    // The series record of a page file: a 64-byte Latin-1 name (63
    // characters at most, zero-terminated), a little-endian u64 point count
    // N, then N raw points.
    static constexpr int NameBytes = 64;
    static constexpr int RecordHeaderBytes = 72;

    // What the view reads of a series, taken together under the lock.
    struct Stats
    {
        quint64 total = 0;
        quint64 firstTime = 0;
        quint64 lastTime = 0;
        double valueMin = 1e20;
        double valueMax = -1e20;
    };

    explicit TrendSeries(const QString &name);
    ~TrendSeries();

    TrendSeries(const TrendSeries &) = delete;
    TrendSeries &operator=(const TrendSeries &) = delete;

    // Adds a point. A point earlier than the one before it is dropped and
    // counted (every search relies on the order): false then.
    bool Append(const TrendPoint &point);
    // Points in time order under one lock, each as Append takes it; the
    // number taken.
    int Append(const TrendPoint *points, int count);

    QString Name() const;

    Stats GetStats() const;
    quint64 TotalCount() const { return GetStats().total; }
    quint64 FirstTime() const { return GetStats().firstTime; }
    quint64 LastTime() const { return GetStats().lastTime; }
    double ValueMin() const { return GetStats().valueMin; }
    double ValueMax() const { return GetStats().valueMax; }
    int BufferedCount() const;
    quint64 BlockCount() const;
    quint64 DroppedCount() const;
    // Set by every append, never cleared.
    bool Changed() const { return m_changed.load(std::memory_order_relaxed); }

    QString FilePath() const { return m_path; }
    bool IsFileOpen() const;
    // Empty while the backing file works.
    QString StorageError() const;
    // True, with the text, the first time it is called after the file failed.
    bool TakeStorageWarning(QString *text);

    // The window the next Draw maps onto its rectangle. Equal value limits
    // are widened by 1 each way. False when firstTime is not before lastTime.
    bool SetWindow(quint64 firstTime, quint64 lastTime, double valueMin, double valueMax);

    // Time span and value range of the newest n points (n of 0 counts as 1);
    // the whole series when it holds fewer. Reads at most one block.
    bool GetLastPoints(quint64 n, quint64 &lastTime, quint64 &firstTime, double &max, double &min) const;
    // Value range of the points of the last `period` picoseconds: the
    // buffered points back to the first at or before the period's start,
    // the blocks after that start by their summaries, and the points of the
    // block holding the start back to the first at or before it (so the
    // newest block's last point counts when the buffer already reached the
    // start). The whole series when it spans less than the period. Reads at
    // most one block.
    bool GetPeriodRange(quint64 period, double &max, double &min) const;

    // Draws the part of the series inside the window into the rectangle with
    // the painter's pen: a polyline of at most four vertices per pixel
    // column (first, maximum, minimum and last value of its points).
    bool Draw(QPainter &painter, int left, int top, int width, int height) const;
    // The vertices Draw connects, in order (the first is where the line
    // starts). Coordinates far outside the rectangle are held within
    // DrawMargin pixels of it.
    QVector<QPoint> DrawVertices(int left, int top, int width, int height) const;
    static constexpr int DrawMargin = 1 << 20;

    // Writes the series record, or reads one and appends its points. A read
    // takes what the stream holds when it ends early; it fails on a record
    // header cut short, on a damaged stream and on a point earlier than the
    // one before it. A save fails when the file cannot be read back or the
    // stream fails. ErrorString() says why.
    bool Serialize(vXDataStream &stream, bool save);
    QString ErrorString() const { return m_error; }
    // After a failed read: the stream ended inside the record header (the
    // record is missing rather than wrong).
    bool RecordCutShort() const { return m_cutShort; }

private:
    // Summaries live in fixed chunks that never move, so a reader may use the
    // chunks it copied the pointers of after the lock is released. A chunk
    // and the allocator's header fit 40 pages, so that the memory the
    // summaries take is theirs alone.
    static constexpr int ChunkEntries = int((40 * 4096 - 64) / sizeof(TrendBlockSummary));

    // A reader's copy of the shared state.
    struct View
    {
        Stats stats;
        quint64 blocks = 0;
        quint64 fileBlocks = 0; // blocks 0 .. fileBlocks-1 can be read
        std::vector<const TrendBlockSummary *> chunks;
        std::vector<TrendPoint> tail; // the buffered points

        const TrendBlockSummary &Summary(quint64 k) const { return chunks[k / ChunkEntries][k % ChunkEntries]; }
    };

    Stats StatsLocked() const;
    View TakeView(bool withTail) const;
    // The points of block k: the 4096 read from the file, or, when the file
    // does not hold it, three stand-ins taken from its summary (maximum and
    // minimum at its first time, the last value at its last time; only the
    // last when the block held nothing but NaN).
    int PointsOfBlock(const View &view, quint64 k, TrendPoint *out) const;
    bool ReadBlock(quint64 k, TrendPoint *out) const;
    void FlushLocked();
    void FailStorageLocked(const QString &text);

    bool SaveRecord(vXDataStream &stream);
    bool LoadRecord(vXDataStream &stream);

    mutable QMutex m_mutex; // every field below up to the file handles
    QString m_name;
    std::unique_ptr<TrendPoint[]> m_buffer;
    int m_buffered = 0;
    quint64 m_total = 0;
    std::vector<std::unique_ptr<TrendBlockSummary[]>> m_chunks;
    quint64 m_blocks = 0;
    quint64 m_fileBlocks = 0;
    bool m_fileOpen = false;
    // The series' extremes are those of the written blocks and of the
    // buffered points, kept apart so that a point costs one comparison each.
    double m_blocksMax = -1e20;
    double m_blocksMin = 1e20;
    double m_bufferMax;
    double m_bufferMin;
    quint64 m_first = 0;
    quint64 m_last = 0;
    quint64 m_dropped = 0;
    QString m_storageError;
    bool m_warningPending = false;

    std::atomic<bool> m_changed{false};

    QString m_path;
    QFile m_writeFile; // the feeding thread's handle
    mutable QMutex m_readMutex;
    mutable QFile m_readFile; // the readers' handle, under m_readMutex

    // The drawing window, set and used by the drawing thread.
    quint64 m_t0 = 0;
    quint64 m_t1 = 0;
    double m_vmin = 0;
    double m_vmax = 0;

    QString m_error;
    bool m_cutShort = false;
};
