#include "decode/core/LaDecodeThread.h"

#include "decode/core/LaDecodeHandler.h"
#include "waveform/core/StoreRowBatch.h"
#include "waveform/core/WaveformStore.h"

#include <QtEndian>

#include <atomic>
#include <cstring>
#include <exception>

// GetSample hands the plug-in a row of 16 bytes; no store row is wider.
static_assert(WaveformStore::MaxBytesPerRow <= LA_ROW_BYTES, "sample rows fit the plug-in's row");

namespace {
// The thread whose Analysis runs; set and cleared under the decode mutex.
std::atomic<LaDecodeThread *> g_current{nullptr};

// The high 64 bits of a x b; in 32-bit pieces where the compiler has no
// 128-bit product (the 32-bit build).
inline quint64 MulHigh(quint64 a, quint64 b)
{
#ifdef __SIZEOF_INT128__
    return quint64((unsigned __int128)a * b >> 64);
#else
    const quint64 aLo = quint32(a), aHi = a >> 32, bLo = quint32(b), bHi = b >> 32;
    const quint64 p0 = aLo * bLo, p1 = aLo * bHi, p2 = aHi * bLo, p3 = aHi * bHi;
    const quint64 mid = (p0 >> 32) + quint32(p1) + quint32(p2);
    return p3 + (p1 >> 32) + (p2 >> 32) + (mid >> 32);
#endif
}
} // namespace

LaDecodeThread::LaDecodeThread(LaDecodeHandler *handler, LA_DECODE_PARAM *param, LaAnalysisFn analysis,
                               WaveformStore *store, qint64 samplePeriodPs)
    : m_handler(handler), m_param(param), m_analysis(analysis), m_store(store),
      m_periodPs(samplePeriodPs > 0 ? samplePeriodPs : 1)
{
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

LaDecodeThread::~LaDecodeThread() = default;

QMutex &LaDecodeThread::DecodeMutex()
{
    static QMutex mutex;
    return mutex;
}

qint64 LaDecodeThread::SampleOf(qint64 row) const
{
    return qint64(m_store->TimestampAt(row) / quint64(m_periodPs));
}

// Inlined: it runs once for every change a decoder steps to.
Q_ALWAYS_INLINE qint64 LaDecodeThread::WalkSampleOf(qint64 row)
{
    const quint64 time = m_timesInPlace ? m_timesInPlace[row] : m_walk->Time(row);
    // time / period without a division, which would cost more than the rest
    // of a decoder's step: the reciprocal's quotient is at most two short,
    // and the remainder says by how much.
    const quint64 period = quint64(m_periodPs);
    if (period == 1)
        return qint64(time);
    quint64 q = MulHigh(time, m_periodReciprocal);
    quint64 rest = time - q * period;
    while (rest >= period) {
        ++q;
        rest -= period;
    }
    return qint64(q);
}

qint64 LaDecodeThread::FindRow(qint64 from, qint64 index) const
{
    qint64 lo = from, hi = m_rowCount - 1;
    while (lo < hi) {
        const qint64 mid = lo + (hi - lo + 1) / 2;
        if (SampleOf(mid) <= index)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

void LaDecodeThread::MoveTo(qint64 row)
{
    m_lastRow = row;
    m_rowSample = WalkSampleOf(row);
    m_nextRowSample = row + 1 < m_rowCount ? WalkSampleOf(row + 1) : -1;
}

qint64 LaDecodeThread::GetSample(qint64 index, quint8 *row)
{
    if (!m_store || m_rowCount == 0 || index < 0 || index >= m_lastRowSample) {
        std::memset(row, 0, LA_ROW_BYTES);
        return -1;
    }
    // The row found last knows its sample and the next row's, so a call for
    // an index it covers, or for the next change, as a decoder's walk asks,
    // costs no search and one division. Rising indexes step on from it; a
    // jump back starts over at row 0 and a long way forward falls back to a
    // halving search, both as when the row is looked for from scratch.
    if (index < m_rowSample) {
        qint64 i = 0;
        int steps = 0;
        while (i + 1 < m_rowCount && SampleOf(i + 1) <= index && ++steps < 64)
            ++i;
        MoveTo(steps >= 64 ? FindRow(i, index) : i);
    } else if (m_nextRowSample != -1 && m_nextRowSample <= index) {
        for (int steps = 1; m_nextRowSample != -1 && m_nextRowSample <= index; ++steps) {
            if (steps == 64) {
                MoveTo(FindRow(m_lastRow, index));
                break;
            }
            ++m_lastRow;
            m_rowSample = m_nextRowSample;
            m_nextRowSample = m_lastRow + 1 < m_rowCount ? WalkSampleOf(m_lastRow + 1) : -1;
        }
    }
    // The store's bytes per row as a little-endian number, the rest of the
    // 16 bytes zero, written as two whole words: a plug-in that reads the
    // row as words then takes them straight from the stores.
    RowBits bits;
    if (m_rowsInPlace) {
        const quint8 *p = m_rowsInPlace + m_lastRow * m_bytesPerRow;
        switch (m_bytesPerRow) {
        case 1:
            bits = RowBits{p[0], 0};
            break;
        case 2:
            bits = RowBits{qFromLittleEndian<quint16>(p), 0};
            break;
        case 4:
            bits = RowBits{qFromLittleEndian<quint32>(p), 0};
            break;
        case 8:
            bits = RowBits{qFromLittleEndian<quint64>(p), 0};
            break;
        default:
            bits = RowBits{qFromLittleEndian<quint64>(p), qFromLittleEndian<quint64>(p + 8)};
            break;
        }
    } else {
        bits = m_walk->At(m_lastRow);
    }
    qToLittleEndian<quint64>(bits.lo, row);
    qToLittleEndian<quint64>(bits.hi, row + 8);
    return m_nextRowSample;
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
    m_walk = m_rowCount > 0 ? std::make_unique<StoreRowBatch>(*m_store, false) : nullptr;
    m_timesInPlace = m_walk ? m_store->Timestamps()->InPlace(0, m_rowCount) : nullptr;
    m_rowsInPlace = m_walk && (m_bytesPerRow == 1 || m_bytesPerRow == 2 || m_bytesPerRow == 4 ||
                               m_bytesPerRow == 8 || m_bytesPerRow == 16)
                        ? m_store->Rows()->InPlace(0, m_rowCount * m_bytesPerRow)
                        : nullptr;
    m_periodReciprocal = ~quint64(0) / quint64(m_periodPs);
    if (m_walk)
        MoveTo(0);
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
    m_walk.reset();
    m_timesInPlace = nullptr;
    m_rowsInPlace = nullptr;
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
