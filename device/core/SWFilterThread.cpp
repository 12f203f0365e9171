/*
 * Runs the glitch filter by way of the backup file. Filter saves the store's rows there if the job
 * asks for it; Rebuild then reads them back, pairs them with the store's own timestamps, pushes
 * them through the filter pass into a fresh store and swaps that in last. A step that fails
 * reports through Fail and ends the work, and Done is emitted in either case, so listeners must
 * ask Rebuilt for the outcome.
 */
#include "device/core/SWFilterThread.h"

#include "device/core/SwGlitchFilterPass.h"
#include "waveform/core/WaveformStore.h"

#include <QFile>

#include <algorithm>
#include <vector>

namespace {
constexpr qint64 kBlockRows = 65536;
} // namespace

SWFilterThread::SWFilterThread(const Job &job, QObject *parent) : QThread(parent), m_job(job) {}

void SWFilterThread::run()
{
    Filter();
}

void SWFilterThread::Fail(const QString &text)
{
    m_error = text;
    emit sig_Failed(text);
}

void SWFilterThread::Filter()
{
    // A job without a store, rows or row bytes does nothing and reports no error; Rebuilt just
    // stays false.
    if (m_job.store && m_job.rowCount > 0 && m_job.bytesPerRow > 0) {
        // When the backup fails, Rebuild must not run: it would find no file or an incomplete one.
        if (!m_job.saveBackup || WriteBackup())
            m_rebuilt = Rebuild();
    }
    emit Done();
}

bool SWFilterThread::WriteBackup()
{
    WaveformStore &store = *m_job.store;
    const qint64 bpr = m_job.bytesPerRow;
    // The copy below trusts the job's row count and row size, so both must still describe the
    // store.
    if (store.RecordCount() != m_job.rowCount || store.BytesPerRow() != bpr) {
        Fail(tr("The waveform changed before the software filter could save it."));
        return false;
    }
    QFile file(m_job.backupPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        Fail(tr("The software filter cannot save the unfiltered waveform to %1: %2")
                 .arg(m_job.backupPath, file.errorString()));
        return false;
    }
    std::vector<quint8> block(static_cast<size_t>(kBlockRows * bpr));
    for (qint64 first = 0; first < m_job.rowCount; first += kBlockRows) {
        // The last block is shorter: 150000 rows go out as 65536, 65536 and 18928.
        const qint64 n = std::min(kBlockRows, m_job.rowCount - first);
        store.Rows()->CopyOut(first * bpr, block.data(), n * bpr);
        if (file.write(reinterpret_cast<const char *>(block.data()), n * bpr) != n * bpr) {
            // The reason is taken before close and remove, which can reset the file's error text.
            const QString why = file.errorString();
            file.close();
            // A partial backup must never be read as the unfiltered rows.
            file.remove();
            Fail(tr("The software filter cannot save the unfiltered waveform to %1: %2")
                     .arg(m_job.backupPath, why));
            return false;
        }
        emit sig_Save_Processing(double(first + n) / double(m_job.rowCount));
    }
    // Written bytes may still sit in the file's buffer, so a full disk can show up only here.
    if (!file.flush()) {
        file.close();
        file.remove();
        Fail(tr("The software filter cannot save the unfiltered waveform to %1").arg(m_job.backupPath));
        return false;
    }
    m_backupWritten = true;
    return true;
}

bool SWFilterThread::Rebuild()
{
    WaveformStore &store = *m_job.store;
    const qint64 bpr = m_job.bytesPerRow;
    const qint64 rows = m_job.rowCount;
    QFile file(m_job.backupPath);
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(tr("The unfiltered waveform %1 cannot be read: %2").arg(m_job.backupPath, file.errorString()));
        return false;
    }
    // Only the sizes are compared: 1000 rows of 16 bytes need a file of exactly 16000 bytes.
    if (file.size() != rows * bpr || store.RecordCount() != rows || store.BytesPerRow() != bpr) {
        Fail(tr("The unfiltered waveform in %1 does not belong to this waveform (%2 bytes for %3 "
                "rows of %4 bytes); the software filter was not applied.")
                 .arg(m_job.backupPath)
                 .arg(file.size())
                 .arg(rows)
                 .arg(bpr));
        return false;
    }

    // The filtered rows go into a new store that replaces the lists at the
    // end; a heap store that cannot be held twice goes to a file.
    WaveformStore::ListKind kind = store.Kind();
    // A row costs 8 bytes of timestamp plus its data: a million rows of 8 bytes need 16,000,000
    // bytes, and a smaller budget moves the new store to a file.
    if (kind == WaveformStore::ListKind::Ram && m_job.memoryBudget >= 0 &&
        rows * (8 + bpr) > m_job.memoryBudget)
        kind = WaveformStore::FileBackedKind();
    WaveformStore fresh;
    fresh.SetGeometry(store.ChannelCapacity());
    fresh.SetListKind(kind);

    std::vector<int> channels;
    // Bounded by the enable array as well, since channelCount may exceed its 128 entries.
    for (int n = 0; n < m_job.channelCount && n < int(m_job.enables.size()); ++n) {
        if (m_job.enables[size_t(n)])
            channels.push_back(n);
    }
    bool sinkFailed = false;
    SwGlitchFilterPass pass(int(bpr), channels, m_job.widthPs, [&](quint64 t, const quint8 *row) {
        if (!fresh.AppendRecord(t, row)) {
            sinkFailed = true;
            return false;
        }
        return true;
    });
    if (m_job.memoryBudget >= 0)
        pass.SetMaxHeldBytes(m_job.memoryBudget);

    emit sig_Update_Processing(0.0);
    std::vector<quint8> block(static_cast<size_t>(kBlockRows * bpr));
    std::vector<quint64> times(static_cast<size_t>(kBlockRows));
    bool ok = true;
    for (qint64 first = 0; ok && first < rows; first += kBlockRows) {
        const qint64 n = std::min(kBlockRows, rows - first);
        if (file.read(reinterpret_cast<char *>(block.data()), n * bpr) != n * bpr) {
            Fail(tr("The unfiltered waveform %1 ends early").arg(m_job.backupPath));
            return false;
        }
        // The backup holds row data only, so the times come from the store, which must stay
        // unchanged until the swap.
        store.Timestamps()->CopyOut(first, times.data(), n);
        for (qint64 i = 0; ok && i < n; ++i)
            ok = pass.Push(times[size_t(i)], block.data() + i * bpr);
        emit sig_Update_Processing(double(first + n) / double(rows));
    }
    // Finish is called only when each row went through; a refused one skips it and leads to the
    // error below.
    ok = ok && pass.Finish();
    if (!ok || !fresh.MapForReading()) {
        if (pass.HeldTooMuch())
            Fail(tr("The software filter needs more memory than the budget allows for this width; "
                    "the waveform was left unfiltered as it was."));
        else
            Fail(tr("The software filter cannot rebuild the waveform: %1").arg(fresh.ErrorString()));
        return false;
    }
    // The page's store is first changed here, so each earlier return leaves it as it was.
    store.Swap(fresh);
    return true;
}
