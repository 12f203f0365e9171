#pragma once

#include "decode/core/LaPluginAbi.h"

#include <QMutex>
#include <QThread>

class LaDecodeHandler;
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

    LaDecodeHandler *m_handler;
    LA_DECODE_PARAM *m_param;
    LaAnalysisFn m_analysis;
    WaveformStore *m_store;
    qint64 m_periodPs;
    qint64 m_rowCount = 0;
    qint64 m_lastRowSample = 0;
    int m_bytesPerRow = 0;
    qint64 m_lastRow = 0; // the row GetSample found last
};
