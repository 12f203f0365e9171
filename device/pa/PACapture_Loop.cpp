// The capture loop of analyzer and logger runs: the device's read queue into
// the work file or the log parts, and the closing of a log part.

#include "device/pa/PACapture.h"

#include "device/core/DeviceLib.h"
#include "device/pa/PACaptureUI.h"
#include "device/pa/PALoggerState.h"
#include "device/pa/paFileShareCommon.h"

#include <QtDebug>

void PACapture::RunCaptureLoop(bool fReadData)
{
    const int slot = m_slot;
    if (!fReadData) {
        DeviceLib::paCloseReadQueue(slot);
        return;
    }
    m_loopActive = true;
    m_pause.Enter();
    QElapsedTimer deviceCheck;
    QElapsedTimer statusCheck;
    bool drainStarted = false;
    bool queuePaused = false;
    for (;;) {
        // The page closes the last log part: no write may follow.
        if (m_loggerClosing) {
            DeviceLib::paStop(slot);
            break;
        }
        m_pause.Point();
        if (m_queuePauseWanted != queuePaused) {
            queuePaused = m_queuePauseWanted;
            DeviceLib::paPauseReadQueue(slot, queuePaused ? 1 : 0);
        }
        if (m_drainStop && !drainStarted) {
            // A drain stop takes nothing new: the device stops and what its
            // buffer holds still comes.
            drainStarted = true;
            DeviceLib::paStop(slot);
        }
        void *block = nullptr;
        qint32 length = 0;
        DeviceLib::paReadQueueData(slot, &block, &length);
        if (length <= 0 || !block) {
            if (length != 0) {
                // A negative length, or a length without a block: nothing
                // of it is taken.
                qWarning("PA run: the device queue gave a block of %d bytes at %p; skipped", int(length), block);
            }
            if (m_stop)
                break;
            bool readerThere = false;
            bool bufferEmpty = false;
            if (drainStarted) {
                readerThere = WithReader([&](PACaptureUI *reader) { bufferEmpty = reader->QueryDeviceBuffer(); });
                if (!readerThere || bufferEmpty)
                    break;
            }
            WithReader([&](PACaptureUI *reader) {
                if (!reader->Pause().Paused() && m_capturePriority != QThread::LowPriority) {
                    SetCapturePriority(QThread::LowPriority);
                    SetReaderPriority(m_busyPriority);
                }
                if (!statusCheck.isValid() || statusCheck.elapsed() >= 100) {
                    statusCheck.start();
                    reader->QueryDeviceBuffer();
                }
            });
            if (!DeviceStillThere(deviceCheck))
                break;
            QThread::msleep(1); // an empty queue is not polled without pause
            continue;
        }

        // Only whole words of at most a block reach the capture file: an odd
        // tail would misalign every later word.
        qint64 n = length;
        if (m_queueBlockBytes > 0 && n > m_queueBlockBytes) {
            qWarning("PA run: a device block of %lld bytes is longer than the queue's %d; %lld bytes dropped",
                     n, int(m_queueBlockBytes), n - m_queueBlockBytes);
            m_dropped += n - m_queueBlockBytes;
            n = m_queueBlockBytes;
        }
        const qint64 whole = n & ~qint64(3);
        if (whole != n) {
            qWarning("PA run: a device block of %lld bytes ends inside a word; its %lld odd bytes dropped", n,
                     n - whole);
            m_dropped += n - whole;
        }
        const bool written = whole > 0 && WithReader([&](PACaptureUI *reader) {
            if (!reader->Pause().Paused() && m_capturePriority != m_busyPriority) {
                SetCapturePriority(m_busyPriority);
                SetReaderPriority(QThread::NormalPriority);
            }
        });
        if (written) {
            QMutexLocker lock(&m_mutex);
            const qint32 put = m_file ? m_file->Write(block, qint32(whole)) : 0;
            if (put > 0)
                m_written += put;
            if (put != whole) {
                qWarning().noquote() << "PA run: a device block was not written whole:"
                                     << (m_file ? m_file->ErrorString() : QString());
                m_dropped += whole - qMax(0, put);
            }
            if (m_mode == LoggerMode && m_file) {
                m_logger->SetFileSize(quint64(m_file->WritePosition()));
                if (m_logger->SplitDue()) {
                    if (!CloseLogPart()) {
                        const QString why = tr("The log file %1 could not be closed: %2")
                                                .arg(m_file->FileName(), m_file->ErrorString());
                        lock.unlock();
                        Fail(why);
                        break;
                    }
                    if (!OpenCaptureFile()) {
                        lock.unlock();
                        Fail(ErrorString());
                        break;
                    }
                }
            }
        }
        // The status (the page's bars) is read here too, with the block
        // written: a queue that always has data is never empty.
        if (!statusCheck.isValid() || statusCheck.elapsed() >= 100) {
            statusCheck.start();
            WithReader([&](PACaptureUI *reader) { reader->QueryDeviceBuffer(); });
        }
        if (m_stop) {
            DeviceLib::paStop(slot);
            break;
        }
    }
    // A drain stop ends the reader only now: everything the device still
    // gave is in the file for its last pass.
    if (m_drainStop)
        WithReader([](PACaptureUI *reader) { reader->RequestStop(); });
    DeviceLib::paCloseReadQueue(slot);
    m_pause.Leave();
    m_loopActive = false;
}

bool PACapture::CloseLogPart()
{
    if (m_mode != LoggerMode || !m_file || m_partClosed)
        return false;
    m_partClosed = true;
    m_file->Seek(0);
    m_logger->StampStop();
    const QByteArray block = m_logger->HeaderBlock();
    m_file->Overwrite(0, block.constData(), block.size());
    m_file->SetReadPos(block.size());
    const QString name = m_logger->NextPartName();
    if (!m_file->FinishAs(name)) {
        qWarning().noquote() << "PA logger:" << m_file->FileName() << "was not closed as" << name
                             << m_file->ErrorString();
        return false;
    }
    return true;
}

bool PACapture::WriteLoggerHeader()
{
    if (m_mode != LoggerMode)
        return false;
    if (QThread::currentThread() != thread()) {
        // The page's call at the stop: the loop ends before the header is
        // written over the part it writes into.
        m_loggerClosing = true;
        m_pause.Lift();
        while (m_loopActive)
            QThread::msleep(2);
    }
    QMutexLocker lock(&m_mutex);
    return CloseLogPart();
}
