#include "decode/core/LaDecodeThread.h"

#include "decode/core/LaDecodeHandler.h"
#include "waveform/core/WaveformStore.h"

#include <atomic>
#include <cstring>
#include <exception>

// GetSample hands the plug-in a row of 16 bytes; no store row is wider.
static_assert(WaveformStore::MaxBytesPerRow <= LA_ROW_BYTES, "sample rows fit the plug-in's row");

namespace {
// The thread whose Analysis runs; set and cleared under the decode mutex.
std::atomic<LaDecodeThread *> g_current{nullptr};
} // namespace

LaDecodeThread::LaDecodeThread(LaDecodeHandler *handler, LA_DECODE_PARAM *param, LaAnalysisFn analysis,
                               WaveformStore *store, qint64 samplePeriodPs)
    : m_handler(handler), m_param(param), m_analysis(analysis), m_store(store),
      m_periodPs(samplePeriodPs > 0 ? samplePeriodPs : 1)
{
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

QMutex &LaDecodeThread::DecodeMutex()
{
    static QMutex mutex;
    return mutex;
}

qint64 LaDecodeThread::SampleOf(qint64 row) const
{
    return qint64(m_store->TimestampAt(row) / quint64(m_periodPs));
}

qint64 LaDecodeThread::GetSample(qint64 index, quint8 *row)
{
    std::memset(row, 0, LA_ROW_BYTES);
    if (!m_store || m_rowCount == 0 || index < 0 || index >= m_lastRowSample)
        return -1;
    qint64 i = m_lastRow;
    if (i >= m_rowCount || SampleOf(i) > index) {
        i = 0;
    }
    // Rising indexes are served by stepping on from the row found last; a
    // jump falls back to a halving search.
    int steps = 0;
    while (i + 1 < m_rowCount && SampleOf(i + 1) <= index && ++steps < 64)
        ++i;
    if (steps >= 64) {
        qint64 lo = i, hi = m_rowCount - 1;
        while (lo < hi) {
            const qint64 mid = lo + (hi - lo + 1) / 2;
            if (SampleOf(mid) <= index)
                lo = mid;
            else
                hi = mid - 1;
        }
        i = lo;
    }
    m_lastRow = i;
    m_store->GetSampleRow(i, row);
    return i + 1 < m_rowCount ? SampleOf(i + 1) : -1;
}

int64_t LaDecodeThread::CallbackGetSample(int64_t sampleIndex, uint8_t *row)
{
    LaDecodeThread *current = g_current.load();
    if (!current || !row) {
        if (row)
            std::memset(row, 0, 8);
        return -1;
    }
    return current->GetSample(sampleIndex, row);
}

bool LaDecodeThread::CallbackIsEmpty()
{
    LaDecodeThread *current = g_current.load();
    return !current || !current->m_store || current->m_rowCount == 0;
}

bool LaDecodeThread::CallbackRow(const char *bytes, int32_t length)
{
    LaDecodeThread *current = g_current.load();
    if (current)
        current->m_handler->AppendRowText(bytes, length);
    return false;
}

qint32 LaDecodeThread::RunAnalysis(QString *exception)
{
    if (!m_analysis)
        return 0;
    m_rowCount = m_store ? m_store->RecordCount() : 0;
    m_lastRowSample = m_rowCount > 0 ? SampleOf(m_rowCount - 1) : 0;
    m_bytesPerRow = m_store ? m_store->BytesPerRow() : 0;
    m_lastRow = 0;
    g_current.store(this);
    qint32 count = 0;
    try {
        count = m_analysis(m_param);
    } catch (const std::exception &e) {
        *exception = tr("Decoder Exception(%1)").arg(QString::fromLocal8Bit(e.what()));
        count = 0;
    } catch (...) {
        *exception = tr("Decoder Exception(Unknown)");
        count = 0;
    }
    g_current.store(nullptr);
    if (m_store) {
        m_store->Timestamps()->ReleaseCache();
        m_store->Rows()->ReleaseCache();
    }
    m_param->piHostCodes = nullptr;
    m_param->pi64HostPositions = nullptr;
    return count;
}

void LaDecodeThread::run()
{
    if (!m_analysis) {
        return;
    }
    // The results live in the plug-in's stores until they are copied, and the
    // state bytes call its DataConv: the lock covers all of it.
    QMutexLocker lock(&DecodeMutex());
    QString exception;
    const qint32 count = RunAnalysis(&exception);
    if (!exception.isEmpty())
        emit sig_Exception(exception);
    QString refusal;
    const int kept = m_handler->TakeResults(count, &refusal);
    if (!refusal.isEmpty())
        emit sig_Exception(refusal);
    if (*m_param->piAbortFlag) {
        m_handler->m_running.store(false);
        return;
    }
    emit sig_Done(kept);
}
