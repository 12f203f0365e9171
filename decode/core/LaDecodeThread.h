#pragma once

#include "decode/core/LaPluginAbi.h"

#include <QMutex>
#include <QThread>

#include <memory>

class LaDecodeHandler;
class StoreRowBatch;
class WaveformStore;

// Runs one plug-in Analysis for a handler. Only one Analysis runs in the
// whole process at a time (DecodeMutex); the host callbacks in the parameter
// block reach the running decode through the current-thread pointer, so they
// are plain C functions. The thread deletes itself when it has finished.
class LaDecodeThread : public QThread
{
    Q_OBJECT
public:
    LaDecodeThread(LaDecodeHandler *handler, LA_DECODE_PARAM *param, LaAnalysisFn analysis,
                   WaveformStore *store, qint64 samplePeriodPs);
    ~LaDecodeThread() override;

    // A queued thread whose run was replaced ends at once when started.
    void DropAnalysis() { m_analysis = nullptr; }

    // Analysis on the calling thread, which holds DecodeMutex; exceptions are
    // caught: the count, 0 after an exception (whose text is in *exception).
    qint32 RunAnalysis(QString *exception);

    static QMutex &DecodeMutex();

    // The host callbacks.
    static int64_t CallbackGetSample(int64_t sampleIndex, uint8_t *row);
    static bool CallbackIsEmpty();
    static bool CallbackRow(const char *bytes, int32_t length);

signals:
    void sig_Exception(QString text);
    void sig_Done(int count);

protected:
    void run() override;

private:
    qint64 GetSample(qint64 index, quint8 *row);
    qint64 SampleOf(qint64 row) const;
    // The same from the walker of the run, which reads the store's records
    // in batches (or in place) as the decoder steps through them.
    qint64 WalkSampleOf(qint64 row);
    // The last row whose sample is at or before index (row 0 when none is).
    qint64 FindRow(qint64 from, qint64 index) const;
    // Makes row the one found last, with its sample and the next row's.
    void MoveTo(qint64 row);

    LaDecodeHandler *m_handler;
    LA_DECODE_PARAM *m_param;
    LaAnalysisFn m_analysis;
    WaveformStore *m_store;
    qint64 m_periodPs;
    qint64 m_rowCount = 0;
    qint64 m_lastRowSample = 0;
    int m_bytesPerRow = 0;
    qint64 m_lastRow = 0;        // the row GetSample found last
    qint64 m_rowSample = 0;      // its sample
    qint64 m_nextRowSample = -1; // the next row's, -1 after the last row
    std::unique_ptr<StoreRowBatch> m_walk;
    // The records in place where the store's lists hold them so (a mapped
    // store); else the walker reads them.
    const quint64 *m_timesInPlace = nullptr;
    const quint8 *m_rowsInPlace = nullptr;
    quint64 m_periodReciprocal = 0; // floor((2^64 - 1) / period)
};
